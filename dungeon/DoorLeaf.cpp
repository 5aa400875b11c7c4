#include "dungeon/DoorLeaf.h"

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <algorithm>

void DoorLeaf::onCreate() {
    animator_ = gameObject().getComponent<engine::Animator>();
}

float DoorLeaf::openShare(const std::string& state, float normalizedTime) {
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    if (state == "open") return t;
    if (state == "opened") return 1;
    if (state == "close") return 1 - t;
    return 0;
}

void DoorLeaf::lateUpdate() {
    const engine::Animator* animator = animator_.get();
    if (!animator) return;
    const engine::AnimatorStateInfo state = animator->currentStateInfo();
    const float angle = openAngle * openShare(state.name, state.normalizedTime);
    if (angle == angle_) return;
    angle_ = angle;
    for (const engine::Ref<engine::GameObject>& leaf : leaves) {
        engine::GameObject* o = leaf.get();
        if (!o) continue;
        o->transform().setLocalEulerAngles({0, angle, 0});
        // The blocking collider stands still between swings (a still collider does not meet the
        // door's own volume), so it is told when it has been turned.
        for (engine::Collider* c : o->getComponents<engine::Collider>())
            if (c->isStatic) c->syncTransform();
    }
}
