/*
 * Derives world poses from local values and turns world-space requests back into local ones. Local
 * values are the ones set; the world matrix, rotation and scale are a cache that refreshWorld
 * rebuilds from the parent's pose. Setters change a local value and then call invalidate, which
 * marks the caches of the whole subtree stale, so a new way to change the pose must do the same.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->world().matrix.transformPoint(localPosition_) : localPosition_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Reading the pose first brings the matrix up to date, so the inverse is never taken of a
    // stale one.
    const Mat4& matrix = world().matrix;
    if (inverseStale_) {
        worldInverse_ = matrix.inverse();
        inverseStale_ = false;
    }
    return worldInverse_;
}

void Transform::refreshWorld() const {
    const Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        const WorldPose& up = p->world();
        world_.matrix = up.matrix * local;
        world_.rotation = (up.rotation * localRotation_).normalized();
        world_.scale = scale(up.scale, localScale_);
    } else {
        world_ = {local, localRotation_, localScale_};
    }
    worldStale_ = false;
}

void Transform::invalidate() {
    if (worldStale_) return;
    worldStale_ = true;
    inverseStale_ = true;
    for (std::size_t i = 0; i < owner_.childCount(); ++i)
        owner_.child(i)->transform().invalidate();
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->worldToLocalMatrix().transformPoint(world) : world;
    invalidate();
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // Undoes the parent's turn: under a parent at 90 degrees of yaw, a world yaw of 120 is stored
    // as 30.
    localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
    invalidate();
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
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
        setLocalRotation(localRotation_ * q);
}

} // namespace engine
