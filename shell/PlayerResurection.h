#pragma once
// The hero's two ways back from the end panel, on "player": a resurrection on the spot (full
// health and two seconds in which no blow reaches him) and a restart from the dungeon entrance
// (the run's score lost, the rooms and the dungeon state cleared). It reaches the hero's health,
// animation, effects, bars and sounds through his PlayerManager.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class PlayerManager;

class PlayerResurection : public engine::Component {
public:
    // How long a resurrected hero takes no damage, in seconds of game time.
    static constexpr float kProtectionSeconds = 2.0f;
    // Where a restart puts the hero and the camera rig: the dungeon entrance.
    static constexpr engine::Vec3 kEntrance{2, 0, 10};
    // Of the hero's common effects and common sounds.
    static constexpr int kResurrectionEffect = 0;
    static constexpr int kResurrectionSound = 2;
    // The enemies' disable event.
    static constexpr int kEnemiesLeave = 3;

    // Found when created: the hero's manager on the same object.
    engine::Ref<PlayerManager> playerManager;
    // Authored: the camera rig, moved with the hero on a restart.
    engine::Ref<engine::GameObject> cameras;

    PlayerResurection();

    void onCreate() override;
    void onDisable() override;

    // Back on the spot: the effect and sound, full health, "up", two seconds without damage.
    void Resurection();
    // Back at the entrance: the room emptied, doors and chests closed, the score 0, full health,
    // the dungeon state initialised.
    void NoResurection();

private:
    engine::Routine protection();
    void refillHealth();

    engine::RoutineId protection_{};
    bool protecting_ = false;
};
