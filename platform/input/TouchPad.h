#pragma once
// A screen area that turns finger drags into axis values, like a mouse: the camera pad. Only a
// finger that went down inside the area counts, and a finger that went down on a control lying
// on top of it (the stick, a button) is that control's alone, so steering never turns the
// camera. Each frame the values are the drag of that frame in pixels × unitsPerPixel × the
// sensitivity (right and up positive); 0 when the finger rests or lifts.

#include "platform/input/OnScreenControl.h"
#include "platform/input/ScreenRect.h"

#include <string>

namespace engine {

class TouchPad : public OnScreenControl {
public:
    ScreenRect area;
    float horizontalSensitivity = 1;
    float verticalSensitivity = 1;
    float unitsPerPixel = 0.1f; // the mouse axes' own scale, so a pad drag feels like a mouse drag
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }

    bool containsStart(Vec2 point, Vec2 screenSize) const override;
    int claimPriority() const override { return 0; }
    void inputFrame(Input& input) override;

private:
    void released() override;

    Vec2 value_;
    Vec2 last_;
    bool tracking_ = false;
};

} // namespace engine
