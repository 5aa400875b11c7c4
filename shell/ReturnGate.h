#pragma once
// The way out of the secret room: its button (the operation "Return") or the back key (Esc, the
// gamepad's B) loads the game scene again.
// The hero arrives there at the start point, as on any load of the dungeon.

#include "platform/core/Component.h"

#include <string>
#include <string_view>

class ReturnGate : public engine::Component {
public:
    static constexpr std::string_view kGameScene = "GameScene";

    std::string scene{kGameScene}; // the scene the gate leads back to

    ReturnGate();
    void lateUpdate() override;

    void Return();

private:
    bool leaving_ = false; // one load per visit, however many presses reach the gate
};
