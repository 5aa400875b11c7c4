/*
 * Builds the Bullet capsule from the authored sizes and a world scale, and works out the enclosing
 * box separately from the current transform, so the axis and scale rules of the two functions must
 * stay in step.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vec3 s) {
    // The raw values are stored, even an invalid direction, so shapeOutdated() settles after the
    // build and the error below is not repeated until a rebuild.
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
    // Bullet measures a capsule's height between the centres of its end spheres, so both radii
    // come off: height 2 and radius 0.5 at scale 1 leave 1, while height 0.5 clamps to 0, a
    // sphere.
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

std::optional<OrientedBox> CapsuleCollider::worldBox() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    int axis = direction >= 0 && direction <= 2 ? direction : int(y); // as createShape falls back
    float scale[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    float across = 2 * std::abs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float size[3] = {across, across, across};
    size[axis] = std::max(std::abs(height) * scale[axis], across);
    return OrientedBox{t.transformPoint(center), t.rotation(), {size[0], size[1], size[2]}};
}

} // namespace engine
