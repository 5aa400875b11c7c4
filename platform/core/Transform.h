#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are derived
// through the parent chain on demand.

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
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat r) { localRotation_ = r.normalized(); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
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

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return worldToLocalMatrix().transformPoint(world);
    }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

private:
    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

} // namespace engine
