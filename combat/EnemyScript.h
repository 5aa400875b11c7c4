#pragma once
// An enemy's hub: its flags, its statistics record, what its blows need (its projectile
// emitters, its reach, the hero), its reactions to the room's wait and chase channels, and the
// channel on which a slain boss or demon calls for its victory tune; the sound banks listen to it.
// The object switches itself off once created; the room enables it, and every enabling wakes the
// enemy afresh (flags reset, statistics rescaled, half a second before it may act).

#include "combat/EnemyClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class NavMeshAgent;
class ParticleEffect;
class Transform;
} // namespace engine

class AudioManager;
class Bow;
class EnemyAttack;
class EnemyDamage;
class HeroInformation;
class EnemyManager;
class EnemyState;
class PlayerManager;
class RandomEnemy;

class EnemyScript : public engine::Component {
public:
    // The kind of an enemy: picks its base statistics (EnemyClass) and its ways of fighting and
    // dying.
    enum class EnemyType : std::int32_t {
        skelet = 0,
        archer = 1,
        monster = 2,
        lich = 3,
        boss = 4,
        demon = 5,
    };

    // Struck and flinching: no turning, chasing or new attack until back in idle.
    bool hit = false;
    // An attack animation runs.
    bool attack = false;
    // The half-second wake-up delay runs.
    bool delay = false;
    // Told to wait (hero out of the room, game paused).
    bool wait = false;
    // Can be hurt and acts; false once dying.
    bool alive = true;
    // Statistics record, made for `enemyType` when the component is created.
    std::shared_ptr<EnemyClass> enemy;
    // Authored: the kind of enemy.
    EnemyType enemyType = EnemyType::skelet;
    // Authored: which boss this is (None for ordinary enemies); a boss takes its element from it.
    EnemyClass::Boss boss = EnemyClass::Boss::None;
    // Authored: projectile emitters by EnemyMagic value; empty for enemies that do not shoot.
    std::vector<engine::Ref<engine::ParticleEffect>> bow;
    // The Bow components of `bow`, in the same order; taken when the component is created.
    std::vector<engine::Ref<Bow>> bowScript;
    // Authored: the emitter of the enemy's skill projectile.
    engine::Ref<Bow> skillScript;
    // The banks shared by the enemy's group, on its parent.
    engine::Ref<EnemyManager> enemyManager;
    // The sound banks, on "GameManager".
    engine::Ref<AudioManager> audioManager;
    // The hero hub, on "player".
    engine::Ref<PlayerManager> playerManager;
    engine::Ref<EnemyState> enemyState;
    engine::Ref<EnemyAttack> enemyAttack;
    engine::Ref<EnemyDamage> enemyDamage;
    // The game-scene hub, on "GameManager".
    engine::Ref<HeroInformation> heroInformation;
    // The room's enemy group.
    engine::Ref<engine::GameObject> parent;
    // The enemy place on the group, which brings the next enemy of the group.
    engine::Ref<RandomEnemy> randomEnemyScript;
    engine::Ref<engine::Animator> animator;
    // Layer 0's state, as the last decision pass that acted found it.
    engine::AnimatorStateInfo anim;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    // The hero's object, "player".
    engine::Ref<engine::GameObject> target;
    // The enemy stops and strikes once the hero is this close, in world units; taken from the
    // record at every wake.
    float attackDistance = 0;
    // A decision pass may start on the next frame.
    bool cont = false;
    // Last vector from the enemy to the hero.
    engine::Vec3 direction;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Stops where it is (the hero left the room, the game paused).
    void Wait();
    // Chases the hero again.
    void Chase();
    // Faces the hero at once, along the full 3D direction.
    void RotateToPlayer();
    // Measures the straight-line distance to the hero into EnemyState::distance.
    void Distance();
    // Calls for victory tune `i` (1 a boss, 2 the demon).
    void RunWinAudio(int i);
    // Whether this enemy may begin an attack now: no other enemy of the world is in the middle of
    // one, and none, this one included, began one less than kAttackGap seconds ago. A crowd round
    // the hero takes turns, so a new hero, whom every landed blow costs a fifth of his health, can
    // fight it.
    bool AttackSlotFree() const;
    // Notes the game time at which this enemy began an attack.
    void BeginAttack();

    // Seconds between the starts of two enemy attacks on the hero.
    static constexpr double kAttackGap = 3.0;
    // Game time at which this enemy last began an attack.
    double attackBegan = -1e9;

    // Raised with the victory tune's index in the sound banks' winAudio bank.
    static engine::Event<int> WinAudioEvent;

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();

private:
    // The wake-up: faces the hero, takes its scaled statistics, waits half a second.
    engine::Routine Delay();
    // Stops or resumes the agent, when there is one.
    void SetAgentStopped(bool stopped);
    void SetRun(bool run);
};

template <>
struct engine::EnumNames<EnemyScript::EnemyType> {
    static constexpr std::array<std::string_view, 6> names = {"skelet", "archer", "monster",
                                                              "lich",   "boss",   "demon"};
};
