/*
 * Checks the game scene's content against what the services code looks up at run time, and writes
 * each mismatch to a report. Three independent rules cover the offer panel, the welcome panel and
 * the social set-up. A rule returns early when the object it needs is absent, since its later
 * checks would have nothing to look at; otherwise it goes on and reports further problems in the
 * same run.
 */
#include "services/ServicesContentRules.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/social/SocialConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/PlayGames.h"
#include "shell/Traning.h"

#include <string>

namespace {

// Also serves as the place named in a report when there is no object to point at.
constexpr const char* kGameScene = "GameScene";

// Null counts as "does not have it", so a missing object and a missing component give the same
// result.
template <class T>
bool has(const engine::GameObject* o) {
    return o && o->getComponent<T>();
}

// Passes null through, which lets calls be nested: if the outer child is missing, the inner lookup
// gives null too and has() answers false.
engine::GameObject* childOf(const engine::GameObject* o, std::size_t i) {
    return o ? o->child(i) : nullptr;
}

// The manager and its panel are needed before any part can be checked, so either one missing ends
// the rule with a single report.
void offerPanel(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    AdsManager* ads = manager ? manager->getComponent<AdsManager>() : nullptr;
    if (!ads) return report.add(kGameScene, "\"GameManager\" has no AdsManager");
    engine::GameObject* panel = ads->adsInfo.get();
    if (!panel) return report.add(engine::pathOf(*manager), "AdsManager: adsInfo is not set");
    struct Part {
        engine::GameObject* object;
        bool present;
        const char* what;
    };
    using A = AdsManager;
    // The positions come from AdsManager's own constants, so moving a part there moves the check
    // too; the numbers written in the messages must be changed by hand.
    const Part parts[] = {
        {childOf(panel, A::kPicture), has<engine::Image>(childOf(childOf(panel, A::kPicture), 0)),
         "child 1 has no reward picture (an Image) as its first child"},
        {childOf(panel, A::kAccept), has<engine::Button>(childOf(panel, A::kAccept)),
         "child 2, the accept control, has no Button"},
        {childOf(panel, A::kAmount), has<engine::Text>(childOf(childOf(panel, A::kAmount), 0)),
         "child 3 has no amount label as its first child"},
        {childOf(panel, A::kClose), has<engine::Button>(childOf(panel, A::kClose)),
         "child 4, the close control, has no Button"},
        {childOf(panel, A::kTitle), has<engine::Text>(childOf(panel, A::kTitle)),
         "child 5 has no title label"},
        {childOf(panel, A::kCharacteristic),
         has<engine::Image>(childOf(childOf(panel, A::kCharacteristic), 0)) &&
             has<engine::Text>(childOf(childOf(panel, A::kCharacteristic), 1)),
         "child 6 has no characteristic picture and value label"},
    };
    for (const Part& p : parts)
        if (!p.present) report.add(engine::pathOf(*panel), std::string("offer panel: ") + p.what);
}

void welcomePanel(engine::World& world, engine::ContentReport& report) {
    for (const auto& root : world.roots())
        for (Traning* t : root->getComponentsInChildren<Traning>(true)) {
            // An unset bonusObject gives a null panel, which is reported with the same message as
            // a missing label. A scene without a Traning reports nothing.
            engine::GameObject* panel = t->bonusObject.get();
            if (!has<engine::Text>(childOf(panel, Traning::kWelcomeLabel)))
                report.add(engine::pathOf(t->gameObject()),
                           "Traning: the welcome panel has no text label on its fourth child");
        }
}

void social(engine::World& world, engine::ContentReport& report) {
    PlayGames* games = nullptr;
    // Takes the first PlayGames in root order; later copies are not examined.
    for (const auto& root : world.roots())
        if (!games) games = root->getComponentInChildren<PlayGames>(true);
    if (!games) return report.add(kGameScene, "has no PlayGames: nothing signs the player in");
    if (!games->playerScore)
        report.add(engine::pathOf(games->gameObject()), "PlayGames: playerScore is not set");
    // Loaded afresh here, not through the copy PlayGames keeps.
    const std::optional<engine::SocialConfig> config = engine::SocialConfig::load();
    if (!config) return report.add("Social/Services.json", "cannot be read");
    if (config->leaderboard.id.empty())
        report.add("Social/Services.json", "names no score leaderboard");
    if (config->bestScoreLeaderboard.id.empty())
        report.add("Social/Services.json", "names no best-score leaderboard");
    // The table's ten rows use achievements 0 to 9. With nine entries in the settings, number 9
    // has none, and the report says 9 are named and 10 are unlocked.
    if (config->achievements.size() < PlayGames::kUnlockTable.size())
        report.add("Social/Services.json",
                   "names " + std::to_string(config->achievements.size()) + " achievements; " +
                       std::to_string(PlayGames::kUnlockTable.size()) + " are unlocked in play");
}

} // namespace

void addServicesContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "reward offer panel", offerPanel});
    rules.push_back({kGameScene, "welcome panel", welcomePanel});
    rules.push_back({kGameScene, "leaderboard and achievements", social});
}
