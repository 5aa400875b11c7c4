/*
 * Goes through the enemy groups and heroes of the game scene and reports effect banks that are too
 * short or have an empty entry at a position that gets played. The registered rule gathers the
 * owners, then compares each one's banks with a table of required sizes. Those sizes are written
 * by hand, so they must follow the positions used by the combat code.
 */
#include "combat/EffectBankContentRules.h"

#include "combat/EnemyManager.h"
#include "combat/PlayerFXmanager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";

// One past the highest position the code plays from the bank (see the banks' headers), and the
// positions below it that nothing plays, which may stay empty.
template <class Owner, class Bank>
struct BankUse {
    Bank Owner::*bank;
    const char* name;
    std::size_t needed;
    // One bit per position, lowest first, which limits a bank to 32 checked positions.
    std::uint32_t unused = 0;
};

using EnemyBank = BankUse<EnemyManager, EnemyManager::Bank>;
using HeroBank = BankUse<PlayerFXmanager, PlayerFXmanager::Bank>;

// chestBoss is absent because it holds game objects, not effects.
constexpr std::array<EnemyBank, 5> kEnemyBanks = {{
    {&EnemyManager::generalEffects, "generalEffects", 4},
    {&EnemyManager::hitParticle, "hitParticle", 1},
    {&EnemyManager::magicHit, "magicHit", 4},
    {&EnemyManager::spellHit, "spellHit", 2},
    {&EnemyManager::bossExpl, "bossExpl", 4},
}};

// In common, 1u << 1 sets bit 1, so an empty entry 1 passes, yet the bank must still have five
// entries for position 4 to exist.
constexpr std::array<HeroBank, 4> kHeroBanks = {{
    {&PlayerFXmanager::hits, "hits", 15},
    {&PlayerFXmanager::slashes, "slashes", 5},
    {&PlayerFXmanager::skills, "skills", 5},
    {&PlayerFXmanager::common, "common", 5, 1u << 1},
}};

template <class T>
std::vector<T*> everywhere(engine::World& world) {
    std::vector<T*> found;
    for (const auto& root : world.roots())
        for (T* c : root->getComponentsInChildren<T>(true))
            found.push_back(c);
    return found;
}

template <class Owner, class Bank, std::size_t N>
void checkBanks(Owner& owner, const std::array<BankUse<Owner, Bank>, N>& uses, const char* kind,
                engine::ContentReport& report) {
    const std::string where = engine::pathOf(owner.gameObject()) + ", " + kind;
    for (const auto& use : uses) {
        const Bank& bank = owner.*use.bank;
        if (bank.size() < use.needed)
            report.add(where, std::string(use.name) + " holds " + std::to_string(bank.size()) +
                                  " effects; the game plays up to position " +
                                  std::to_string(use.needed - 1));
        // Stops at the shorter length: a bank of 3 where 4 are needed gets the size finding above,
        // and entries 0 to 2 are still checked without reading past the end.
        for (std::size_t i = 0; i < bank.size() && i < use.needed; ++i)
            if (!(use.unused & (1u << i)) && !bank[i].get())
                report.add(where, std::string(use.name) + "[" + std::to_string(i) +
                                      "] names no particle effect in the scene");
    }
}

void effectBanks(engine::World& world, engine::ContentReport& report) {
    const std::vector<EnemyManager*> groups = everywhere<EnemyManager>(world);
    // Without this finding a scene with no groups would pass, as the loop below would have nothing
    // to check.
    if (groups.empty())
        report.add(kGameScene, "has no enemy group with effect banks (EnemyManager)");
    for (EnemyManager* group : groups)
        checkBanks(*group, kEnemyBanks, "EnemyManager", report);
    const std::vector<PlayerFXmanager*> heroes = everywhere<PlayerFXmanager>(world);
    if (heroes.empty()) report.add(kGameScene, "has no hero effect banks (PlayerFXmanager)");
    for (PlayerFXmanager* hero : heroes)
        checkBanks(*hero, kHeroBanks, "PlayerFXmanager", report);
}

} // namespace

void addEffectBankContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "effect banks", effectBanks});
}
