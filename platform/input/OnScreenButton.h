#pragma once
// An on-screen button that holds a named button while a finger that went down on it stays down:
// the attack button holds "Fire1" as the J key does.

#include "platform/input/OnScreenControl.h"
#include "platform/input/ScreenRect.h"

#include <string>

namespace engine {

class OnScreenButton : public OnScreenControl {
public:
    ScreenRect area;
    std::string buttonName = "Fire1";

    bool containsStart(Vec2 point, Vec2 screenSize) const override;
    int claimPriority() const override { return 1; }
    void inputFrame(Input& input) override;
};

} // namespace engine
