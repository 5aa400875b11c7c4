#pragma once
// A capsule (a cylinder with half-sphere ends) around the collider's centre, along one of the
// object's local axes.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum Axis { x = 0, y = 1, z = 2 };

    // Radius of the ends and the body, before the object's scale (the larger of the two scale
    // components across the axis applies).
    float radius = 0.5f;
    // Length from end to end, ends included, before the scale along the axis; a height below
    // twice the radius makes a sphere.
    float height = 2.0f;
    // The local axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction = y;

    // The box around the capsule, long along its axis and turned with the object.
    std::optional<OrientedBox> worldBox() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) override;
    bool shapeOutdated() const override {
        return radius != built_[0] || height != built_[1] || direction != builtDirection_;
    }

private:
    float built_[2] = {-1, -1};
    int builtDirection_ = -1;
};

} // namespace engine
