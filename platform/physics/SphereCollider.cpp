#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vec3 s) {
    builtRadius_ = radius;
    float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * k, 1e-4f));
}

} // namespace engine
