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

} // namespace engine
