/*
 * Moves the rig towards its target plus offset, by a jump or an eased step; with no target it
 * stays put.
 */
#include "platform/render/CameraRig.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <cmath>

namespace engine {

void CameraRig::snap() {
    if (GameObject* t = target.get()) transform().setPosition(t->transform().position() + offset);
}

void CameraRig::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 goal = t->transform().position() + offset;
    Vec3 at = transform().position();
    if (followSpeed <= 0 || distance(at, goal) > snapDistance) {
        transform().setPosition(goal);
        return;
    }
    // Exponential easing: the same path whatever the frame rate.
    float k = 1.0f - std::exp(-followSpeed * world().time().deltaTime);
    // With followSpeed 8 and a 0.1 s frame, k is about 0.55, so just over half the gap closes.
    transform().setPosition(lerp(at, goal, k));
}

} // namespace engine
