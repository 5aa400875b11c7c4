#pragma once
// The bat a wooden chest releases instead of its gold: it flies straight up out of the chest for
// three seconds of game time, then goes back to its place and switches itself off, ready for the
// next bad draw.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class Bat : public engine::Component {
public:
    // Units per second of game time along the bat's own up axis.
    static constexpr float kSpeed = 1.8f;
    static constexpr float kFlightSeconds = 3.0f;

    // Where the bat was when it was enabled.
    engine::Vec3 firstPosition{0, 0, 0};

    void onEnable() override;
    void update() override;

    engine::Routine TimerBat();
};
