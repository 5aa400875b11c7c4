#include "platform/anim/StatePose.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float StatePose::weight(PoseCurve curve, float normalizedTime) {
    const float t = normalizedTime - std::floor(normalizedTime);
    switch (curve) {
    case PoseCurve::swing:
        // A one-shot state holds its end pose past 1: the part is back at rest there.
        return normalizedTime >= 1 ? 0.0f : std::sin(kPi * t);
    case PoseCurve::cycle:
        return std::sin(2 * kPi * t);
    case PoseCurve::hold:
        return std::min(normalizedTime * 4, 1.0f);
    case PoseCurve::release: {
        // Eased at both ends, so a part that fell with a held pose rises without a jerk.
        const float u = std::clamp(normalizedTime, 0.0f, 1.0f);
        return 1 - u * u * (3 - 2 * u);
    }
    }
    return 0;
}

void StatePose::start() {
    rest_ = transform().localRotation();
    if (GameObject* above = gameObject().parent())
        animator_ = above->getComponentInParent<Animator>();
}

void StatePose::lateUpdate() {
    const Animator* animator = animator_.get();
    if (!animator) return;
    for (const StatePoseEntry& entry : poses) {
        if (!animator->isName(entry.state)) continue;
        const float w = weight(entry.curve, animator->normalizedTime());
        transform().setLocalRotation(rest_ * Quat::euler(entry.angles * w));
        posed_ = true;
        return;
    }
    // A part at rest is left alone, so a crowd standing about moves no transforms.
    if (!posed_) return;
    transform().setLocalRotation(rest_);
    posed_ = false;
}

} // namespace engine
