#pragma once
// The on-screen stick that turns and runs the hero. Its circle is the largest one that fits in
// `area`; a finger (or the mouse) that goes down inside the circle drags the knob, and the drag
// from the centre, clamped to the radius, gives horizontal and vertical values in -1..1 (right
// and up positive). Lifting the finger puts both back to 0. Fingers that start elsewhere, even
// if they later slide over the stick, do not move it.

#include "platform/input/OnScreenControl.h"
#include "platform/input/ScreenRect.h"

#include <string>

namespace engine {

class OnScreenJoystick : public OnScreenControl {
public:
    ScreenRect area;
    float deadZone = 0;   // drags shorter than this fraction of the radius read 0
    bool feedAxes = true; // also drive the named axes below
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 direction() const { return value_; }
    // Where the knob is drawn, in pixels from the circle's centre (y down, as on the screen).
    Vec2 knobOffset() const { return knob_; }

    bool containsStart(Vec2 point, Vec2 screenSize) const override;
    int claimPriority() const override { return 1; }
    void inputFrame(Input& input) override;

private:
    void released() override;

    Vec2 value_;
    Vec2 knob_;
};

} // namespace engine
