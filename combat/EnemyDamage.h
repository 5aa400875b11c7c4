#pragma once
// An enemy's wounds and death. The hero's blows arrive as the message "Damage"; at 0 health the
// death routine pays the hero, plays the death effects, switches the enemy off and moves the
// room on (kill counters, cleared rooms). Blows on a dying or dead enemy change nothing.

#include "combat/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {
class ParticleEffect;
}

class CharactersClass;
class EnemyClass;
class EnemyScript;
class GamePlayManager;

namespace drop {

// Gold and score an ordinary kill pays the hero.
struct Payment {
    std::int32_t gold = 0;
    std::int32_t score = 0;
    // The drop roll succeeded (the gold burst and its sound play).
    bool dropped = false;
    bool operator==(const Payment&) const = default;
};

// Gold drops on a roll of 1 to 100 at most twice the hero's luck plus 50, and then grows with
// his level, his miner value and his luck; the score grows with his medal value. 32-bit
// integers, division truncating.
Payment rollPayment(const EnemyClass& enemy, const CharactersClass& hero);

// What a kill asks of the dungeon once the counters are moved on.
struct KillOutcome {
    // The teleporter to switch on (-1: none): 0 when the kill wins a boss room.
    int teleport = -1;
    // The kill ended the arena wave.
    bool waveEnded = false;
    // The dead enemy's place brings another: in a demon room until the demon falls, in an arena
    // wave with kills to go and enemies still to place.
    bool replace = false;
    bool operator==(const KillOutcome&) const = default;
};

// What a kill does to the current room's counters, by the room's type. `questCount` is the
// number of finished quests: beyond four a boss room also needs its ten kills.
KillOutcome countKill(std::int32_t questCount);

} // namespace drop

class EnemyDamage : public engine::Component {
public:
    // Seconds of game time from an ordinary death to the skull and bones burst.
    static constexpr float kDeathSeconds = 0.25f;
    // Seconds of game time a boss or demon lies dead before it explodes.
    static constexpr float kBossDeathSeconds = 4.0f;

    // The enemy object's position among its siblings, taken when the component starts.
    std::int32_t number = 0;
    engine::Ref<EnemyScript> enemyScript;
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<GamePlayManager> gamePlayManager;
    // The hit effect chosen last.
    engine::Ref<engine::ParticleEffect> pS;

    EnemyDamage();
    void onCreate() override;
    void start() override;

    // A blow from the hero; ignored unless the enemy is alive.
    void Damage(::Damage d);
    // The death routine, a timed sequence in game time; started once, at the killing blow.
    engine::Routine Death();

private:
    void Hit(const ::Damage& d);
    engine::ParticleEffect* HitEffect(const ::Damage& d);
    void Gold();
    void SkullBoneFX();
    void DemonBonus(int i);
    // Shows entry `i` of the group's chests at the enemy's feet (none in the arena).
    void Chest(int i);
    void DeathAnimation();
    // Plays entry `i` of the group's explosions at the enemy.
    void Explode(int i);
};
