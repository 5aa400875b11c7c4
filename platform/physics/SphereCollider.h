#pragma once
// A sphere around the collider's centre. A non-uniform object scale takes its largest axis.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    // Radius in the object's local space, before its scale.
    float radius = 0.5f;

    // The cube around the sphere, turned with the object.
    std::optional<OrientedBox> worldBox() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) override;
    bool shapeOutdated() const override { return radius != builtRadius_; }

private:
    float builtRadius_ = -1;
};

} // namespace engine
