#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->worldToLocalMatrix().transformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, up));
}

void Transform::translate(Vec3 delta, bool inWorldSpace) {
    setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool inWorldSpace) {
    Quat q = Quat::euler(eulerDegrees);
    if (inWorldSpace)
        setRotation(q * rotation());
    else
        localRotation_ = (localRotation_ * q).normalized();
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

} // namespace engine
