#pragma once
// A box around the collider's centre, turned and scaled with its object.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Edge lengths in the object's local space, before its scale.
    Vec3 size = Vec3::one();

    std::optional<OrientedBox> worldBox() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) override;
    bool shapeOutdated() const override { return !(size == builtSize_); }

private:
    Vec3 builtSize_;
};

} // namespace engine
