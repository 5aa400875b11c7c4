#include "platform/input/TouchPad.h"

#include "platform/input/Input.h"

namespace engine {

bool TouchPad::containsStart(Vec2 point, Vec2 screenSize) const {
    return area.contains(point, screenSize);
}

void TouchPad::inputFrame(Input& input) {
    value_ = {};
    if (const Touch* t = follow(input)) {
        // The first frame of a finger only sets where it is; its drag counts from there.
        if (tracking_) {
            const Vec2 drag = t->position - last_;
            value_ = {drag.x * unitsPerPixel * horizontalSensitivity,
                      -drag.y * unitsPerPixel * verticalSensitivity};
        }
        last_ = t->position;
        tracking_ = true;
    }
    input.setVirtualAxis(this, horizontalAxisName, value_.x);
    input.setVirtualAxis(this, verticalAxisName, value_.y);
}

void TouchPad::released() {
    value_ = {};
    tracking_ = false;
}

} // namespace engine
