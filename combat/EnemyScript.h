#pragma once
// An enemy's hub. For now it carries the enemy kinds, the enemy's statistics record and what its
// blows need (its projectile emitters, its reach, the hero), and the channel on which a slain
// boss or demon calls for its victory tune; the sound banks listen to it.

#include "combat/EnemyClass.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class ParticleEffect;
}

class AudioManager;
class Bow;
class EnemyAttack;
class EnemyManager;
class EnemyState;
class PlayerManager;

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
    // The enemy stops and strikes once the hero is this close, in world units.
    float attackDistance = 0;
    // The enemy takes blows and fights; false from the first step of its death routine.
    bool alive = true;
    // The enemy has been struck and is flinching.
    bool hit = false;

    void onCreate() override;
    // Calls for victory tune `i` (1 a boss, 2 the demon).
    void RunWinAudio(int i);

    // Raised with the victory tune's index in the sound banks' winAudio bank.
    static engine::Event<int> WinAudioEvent;

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};

template <>
struct engine::EnumNames<EnemyScript::EnemyType> {
    static constexpr std::array<std::string_view, 6> names = {"skelet", "archer", "monster",
                                                              "lich",   "boss",   "demon"};
};
