#include "platform/physics/BoxCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vec3 s) {
    builtSize_ = size;
    Vec3 half{std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f,
              std::abs(size.z * s.z) * 0.5f};
    half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
    auto box = std::make_unique<btBoxShape>(physics_detail::toBt(half));
    // Bullet rounds a box's corners by its margin; keep the margin within thin boxes so their
    // outer size stays the authored one.
    float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(btScalar(0.04), btScalar(thinnest * 0.5f)));
    return box;
}

std::optional<OrientedBox> BoxCollider::worldBox() const {
    const Transform& t = transform();
    Vec3 s = scale(size, t.lossyScale());
    return OrientedBox{
        t.transformPoint(center), t.rotation(), {std::abs(s.x), std::abs(s.y), std::abs(s.z)}};
}

} // namespace engine
