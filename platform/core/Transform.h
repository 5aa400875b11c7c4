#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are derived
// through the parent chain on first use and kept until this transform or one of its ancestors
// changes, so reading them every frame (particles, drawing, aiming) costs one matrix product per
// object that moved, not one per level of the hierarchy per read.

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        invalidate();
    }
    void setLocalRotation(Quat r) {
        localRotation_ = r.normalized();
        invalidate();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        invalidate();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        invalidate();
    }

    Vec3 position() const;
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(Vec3 worldPosition);
    void setRotation(Quat worldRotation);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat r) {
        setPosition(p);
        setRotation(r);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Turns so that forward points at the target; `up` is kept as close as possible.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());
    void lookAt(const Transform& target, Vec3 up = Vec3::up()) { lookAt(target.position(), up); }
    void translate(Vec3 delta, bool inWorldSpace = false);
    void rotate(Vec3 eulerDegrees, bool inWorldSpace = false);

    Mat4 localToWorldMatrix() const { return world().matrix; }
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const { return world().matrix.transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return worldToLocalMatrix().transformPoint(world);
    }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

private:
    friend class GameObject; // tells the transform when the object changes parent

    // The world pose, worked out from the parent's exactly as an uncached walk up the chain would,
    // so caching changes no result, not even in the last bit.
    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };

    const WorldPose& world() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    // Marks the world pose of this transform and of everything below it out of date. A stale
    // transform only ever has stale descendants (a pose is refreshed after its parent's), so the
    // walk stops at the first one already stale and a run of changes to one object costs one walk.
    void invalidate();
    void parentChanged() { invalidate(); }

    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    mutable WorldPose world_;
    mutable Mat4 worldInverse_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true; // also stale whenever the pose is
};

} // namespace engine
