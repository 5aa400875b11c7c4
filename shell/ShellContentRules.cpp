/*
 * Checks the game scene's content and reports what the shell would miss in play. Three independent
 * rules look at the objects found by name, the menu's pages and the sound banks; each takes the
 * world and adds its findings to the report instead of stopping. addShellContentRules hands them
 * over as entries made of a scene name, a title and a function.
 */
#include "shell/ShellContentRules.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"

#include <array>
#include <string>

namespace {

// Serves both as the scene the rules are listed for and as the place named in findings that have
// no object path.
constexpr const char* kGameScene = "GameScene";

void namedObjects(engine::World& world, engine::ContentReport& report) {
    // The components reach these by name, so a renamed one fails silently in play.
    for (const char* name : {"GameManager", "player", "EndGame", "GameUI", "MenuUi", "Pause"})
        if (!engine::findRoot(world, name))
            report.add(kGameScene, std::string("has no object named \"") + name + "\"");
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    // A missing "GameManager" was reported by the loop above, so only a present one is tested
    // here.
    if (manager && !manager->getComponent<GameController>())
        report.add(kGameScene, "\"GameManager\" has no GameController");
}

void menuPages(engine::World& world, engine::ContentReport& report) {
    std::vector<InfoPanel*> panels;
    for (const auto& root : world.roots())
        for (InfoPanel* p : root->getComponentsInChildren<InfoPanel>(true))
            panels.push_back(p);
    if (panels.empty()) report.add(kGameScene, "has no menu page panel (InfoPanel)");
    // Every panel found is checked, not just the first, and each finding gives that panel's own
    // path.
    for (InfoPanel* panel : panels)
        if (panel->gameObject().childCount() != static_cast<std::size_t>(InfoPanel::kPages))
            report.add(engine::pathOf(panel->gameObject()),
                       "has " + std::to_string(panel->gameObject().childCount()) +
                           " pages; the menu switches " + std::to_string(InfoPanel::kPages));
}

// How many clips each bank must hold: one past the highest index the game plays from it (banks
// played at random need one). A short bank plays nothing for the missing index.
struct BankUse {
    // A pointer to a member of AudioManager, which lets one loop read each bank in turn from the
    // same object.
    AudioManager::Bank AudioManager::*bank;
    const char* name;
    std::size_t needed;
};

// The size is written by hand: a row too many does not compile, and a row too few leaves an entry
// whose bank pointer is null, which soundBanks would then follow.
constexpr std::array<BankUse, 13> kBankUses = {{
    {&AudioManager::commonSceneAudio, "commonSceneAudio", 1},
    {&AudioManager::commonEnemySound, "commonEnemySound", 3},
    {&AudioManager::swordMagicDamage, "swordMagicDamage", 5},
    {&AudioManager::simpleDamage, "simpleDamage", 1},
    {&AudioManager::doorAudio, "doorAudio", 2},
    {&AudioManager::itemAudio, "itemAudio", 3},
    {&AudioManager::menuAudio, "menuAudio", 4},
    {&AudioManager::winAudio, "winAudio", 4},
    {&AudioManager::playerSkills, "playerSkills", 5},
    {&AudioManager::playerSlash, "playerSlash", 5},
    {&AudioManager::playerHits, "playerHits", 1},
    {&AudioManager::playerCommonAudio, "playerCommonAudio", 7},
    {&AudioManager::playerSteps, "playerSteps", 1},
}};

void soundBanks(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    AudioManager* audio = manager ? manager->getComponent<AudioManager>() : nullptr;
    if (!audio) {
        report.add(kGameScene, "\"GameManager\" has no AudioManager: the game plays no sound");
        return;
    }
    const std::string where = engine::pathOf(*manager) + ", AudioManager";
    for (const BankUse& use : kBankUses) {
        const AudioManager::Bank& bank = audio->*use.bank;
        // With three clips in menuAudio, which needs 4, the finding says it holds 3 clips and the
        // game plays up to index 3.
        if (bank.size() < use.needed)
            report.add(where, std::string(use.name) + " holds " + std::to_string(bank.size()) +
                                  " clips; the game plays up to index " +
                                  std::to_string(use.needed - 1));
        // Runs over the whole bank, so an empty entry past the needed count is reported too.
        for (std::size_t i = 0; i < bank.size(); ++i)
            if (!bank[i])
                report.add(where, std::string(use.name) + "[" + std::to_string(i) +
                                      "] has no clip that loads");
    }
}

} // namespace

void addShellContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "objects found by name", namedObjects});
    rules.push_back({kGameScene, "menu pages", menuPages});
    rules.push_back({kGameScene, "sound banks", soundBanks});
}
