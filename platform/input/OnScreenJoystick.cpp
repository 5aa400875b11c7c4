/*
 * Turns the followed contact into a knob offset in pixels and a value pair within the unit circle,
 * then feeds that pair to the named axes. With no contact the rest values set by released() are
 * what gets fed.
 */
#include "platform/input/OnScreenJoystick.h"

#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

namespace {

float radiusOf(const ScreenRect& area, Vec2 screen) {
    ScreenRect r = area.inPixels(screen);
    return std::min(r.size.x, r.size.y) * 0.5f;
}

} // namespace

bool OnScreenJoystick::containsStart(Vec2 point, Vec2 screenSize) const {
    const float radius = radiusOf(area, screenSize);
    return radius > 0 && (point - area.center(screenSize)).length() <= radius;
}

void OnScreenJoystick::inputFrame(Input& input) {
    if (const Touch* t = follow(input)) {
        const Vec2 screen = input.screenSize();
        const float radius = radiusOf(area, screen);
        Vec2 drag = t->position - area.center(screen);
        const float length = drag.length();
        if (radius <= 0) {
            drag = {};
        } else if (length > radius) {
            // Scales both parts alike, keeping the direction while limiting the length to the
            // radius.
            drag = drag * (radius / length);
        }
        knob_ = drag;
        // Flips y: with radius 100, a drag of (0, -200) is clamped to (0, -100) and reads (0, 1).
        value_ = radius > 0 ? Vec2{drag.x / radius, -drag.y / radius} : Vec2{};
        if (value_.length() < deadZone) value_ = {};
    }
    if (feedAxes) {
        input.setVirtualAxis(this, horizontalAxisName, value_.x);
        input.setVirtualAxis(this, verticalAxisName, value_.y);
    } else {
        // Withdraws values fed earlier if feedAxes is turned off mid-drag.
        input.clearVirtual(this);
    }
}

void OnScreenJoystick::released() {
    value_ = {};
    knob_ = {};
}

} // namespace engine
