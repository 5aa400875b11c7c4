#include "platform/physics/CapsuleCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vec3 s) {
    built_[0] = radius;
    built_[1] = height;
    builtDirection_ = direction;
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Log::error("object \"", gameObject().name(), "\": capsule direction ", direction,
                   " is not 0 (x), 1 (y) or 2 (z); using y");
        axis = y;
    }
    float scale[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    float body = std::max(std::abs(height) * scale[axis] - 2 * r, 0.0f);
    switch (axis) {
    case x:
        return std::make_unique<btCapsuleShapeX>(r, body);
    case z:
        return std::make_unique<btCapsuleShapeZ>(r, body);
    default:
        return std::make_unique<btCapsuleShape>(r, body);
    }
}

} // namespace engine
