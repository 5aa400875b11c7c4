#pragma once
// The opening of the game scene, on "GameManager": the game resumes (and the hero is saved) on
// the first frame, and the pause control stays hidden for the first 2 s, after which the game
// resumes again and the control appears.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class GameController;

class StartGame : public engine::Component {
public:
    static constexpr float kOpeningSeconds = 2;

    // Authored on the scene.
    engine::Ref<GameController> gameController;
    engine::Ref<engine::GameObject> pauseObject;

    void start() override;

    // The opening; also started by the hub when the player starts over.
    engine::Routine StartBeginGame();
};
