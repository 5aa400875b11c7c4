#pragma once
// An on-screen control (stick, touch pad, button) that takes the touches starting in its area.
// When a touch or the primary mouse button goes down, the input gives it to the control that
// contains the point and has the highest claim priority (the latest registered on a tie), so a
// stick lying on a full-screen camera pad keeps its finger to itself.

#include "platform/core/Math.h"

namespace engine {

class Input;

class InputControl {
public:
    virtual ~InputControl() = default;
    // Whether a contact going down at `point` (pixels) on a screen of `screenSize` is this one's.
    virtual bool containsStart(Vec2 point, Vec2 screenSize) const = 0;
    virtual int claimPriority() const { return 0; }
    // Once per frame, after the frame's events: read the contacts this control owns and feed
    // its values.
    virtual void inputFrame(Input& input) = 0;
    // The input it registered with is going away.
    virtual void inputDetached() {}
};

} // namespace engine
