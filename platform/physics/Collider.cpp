/*
 * Ties a component's enabling, disabling and destruction to its world's PhysicsWorld, which does
 * the attaching, syncing and detaching. A collider can exist without having joined, hence the
 * tests of physics_ and object_. Triangles come from worldBox(), whereas bounds() uses the pose
 * last given to Bullet.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <atomic>
#include <btBulletCollisionCommon.h>

namespace engine {

namespace {
// Atomic, so ids stay unique when colliders are constructed on several threads.
std::atomic<std::uint64_t> nextColliderId{1};
} // namespace

Collider::Collider() : id_(nextColliderId++) {}

Collider::~Collider() {
    if (physics_) physics_->detach(*this, false);
}

int Collider::layer() const {
    return gameObject().layer();
}

void Collider::onCreate() {
    if (!enabledOnCreate) setEnabled(false);
}

void Collider::onEnable() {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) {
        Log::warning("object \"", gameObject().name(),
                     "\": a collider is enabled in a world without a PhysicsWorld; it takes no "
                     "part in physics");
        return;
    }
    physics->attach(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->detach(*this, true);
}

Bounds Collider::bounds() const {
    if (!object_ || !shape_) return {};
    btVector3 lo, hi;
    shape_->getAabb(object_->getWorldTransform(), lo, hi);
    return {physics_detail::fromBt(lo), physics_detail::fromBt(hi)};
}

void Collider::syncTransform() {
    if (physics_) physics_->sync(*this, true);
}

void Collider::appendWorldTriangles(std::vector<Vec3>& out) const {
    // An empty worldBox() appends nothing, so such a shape must override this to give a surface.
    if (auto box = worldBox()) appendBoxTriangles(*box, out);
}

void appendBoxTriangles(const OrientedBox& box, std::vector<Vec3>& out) {
    Mat4 toWorld = box.toWorld();
    // toWorld() carries no scale, so the size enters through these half extents: size (2, 4, 6)
    // puts corner 5 (bits 0 and 2) at (1, -2, 3) before the turn.
    Vec3 h = box.size * 0.5f;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = toWorld.transformPoint(
            {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Each face as a quad of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z), counter-clockwise
    // seen from outside.
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                         {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 1, 5, 4}};
    // Each quad is split between its first and third corners: {0, 2, 3, 1} gives 0-2-3 and 0-3-1,
    // both facing local -z.
    for (const auto& f : kFaces)
        out.insert(out.end(), {p[f[0]], p[f[1]], p[f[2]], p[f[0]], p[f[2]], p[f[3]]});
}

} // namespace engine
