#pragma once
// Conversions between the engine's value types and Bullet's. Internal to platform/physics.

#include "platform/core/Math.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {
class Collider;
}

namespace engine::physics_detail {

// Every Bullet object of the physics world carries its collider as user pointer.
inline Collider* colliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
inline Collider* colliderOf(const btBroadphaseProxy* p) {
    return p ? colliderOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quat fromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline btTransform poseToBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

} // namespace engine::physics_detail
