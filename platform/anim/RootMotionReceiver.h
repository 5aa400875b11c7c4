#pragma once
// Who moves an object that an animation carries. A component that implements this (the character
// body) gets the displacement of each animation update and moves its object the way it moves
// anything else, sliding along walls; an object without one has its Transform moved directly.

#include "platform/core/Math.h"

namespace engine {

class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    // `worldDisplacement` is the distance the animation covered this frame, in world space.
    virtual void applyRootMotion(Vec3 worldDisplacement) = 0;
};

} // namespace engine
