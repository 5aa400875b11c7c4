/*
 * Builds the Bullet sphere and the turned cube around it, both sized by the scale's largest
 * absolute axis.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vec3 s) {
    // Until this matches radius again, shapeOutdated() stays true.
    builtRadius_ = radius;
    float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero size from making an empty
    // sphere.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * k, 1e-4f));
}

std::optional<OrientedBox> SphereCollider::worldBox() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float side = 2 * std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return OrientedBox{t.transformPoint(center), t.rotation(), {side, side, side}};
}

} // namespace engine
