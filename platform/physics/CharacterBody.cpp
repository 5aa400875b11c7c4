#include "platform/physics/CharacterBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

constexpr int kSlides = 4;
constexpr float kMinMove = 1e-5f;
// How far below the feet ground still counts as stood on after a move.
constexpr float kGroundProbe = 0.01f;
// Contacts deeper than this are pushed out before moving.
constexpr btScalar kPenetrationSlop = btScalar(1e-3);
constexpr Vec3 kUp{0, 1, 0};
// The longest snap; "any distance" means this far.
constexpr float kMaxDrop = 10000.0f;

// What blocks a body: other solid colliders on layers its layer meets, not its own object's.
bool blocks(const Collider& self, const PhysicsWorld& physics, const Collider& other) {
    return &other != &self && &other.gameObject() != &self.gameObject() && !other.isTrigger &&
           other.inPhysicsWorld() && physics.layersCollide(self.layer(), other.layer());
}

struct BlockingSweep : btCollisionWorld::ConvexResultCallback {
    const Collider* self;
    const PhysicsWorld* physics;
    btVector3 direction;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = colliderOf(proxy);
        return c && blocks(*self, *physics, *c);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Surfaces met edge-on or moved away from do not stop the body; that is what lets it
        // slide along a wall it touches.
        if (n.dot(direction) >= btScalar(-1e-4)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal; // world space, despite the name
        }
        return m_closestHitFraction;
    }
};

struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    const Collider* self;
    const PhysicsWorld* physics;
    const btCollisionObject* body;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = colliderOf(proxy);
        return c && blocks(*self, *physics, *c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal on B points towards A: out of the other shape when the body is A.
            push = w0->getCollisionObject() == body ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<btCollisionShape> CharacterBody::createShape(Vec3 s) {
    built_[0] = radius;
    built_[1] = height;
    float r = std::max(std::abs(radius) * std::max(std::abs(s.x), std::abs(s.z)), 1e-3f);
    float body = std::max(std::abs(height) * std::abs(s.y) - 2 * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, body);
}

std::optional<OrientedBox> CharacterBody::worldBox() const {
    Vec3 s = transform().lossyScale();
    float across = 2 * std::abs(radius) * std::max(std::abs(s.x), std::abs(s.z));
    float tall = std::max(std::abs(height) * std::abs(s.y), across);
    return OrientedBox{shapePosition(), Quat::identity(), {across, tall, across}};
}

Vec3 CharacterBody::shapePosition() const {
    return transform().transformPoint(center);
}

float CharacterBody::halfExtent() const {
    const auto& capsule = static_cast<const btCapsuleShape&>(*shape_);
    return float(capsule.getHalfHeight() + capsule.getRadius());
}

float CharacterBody::floorCosine() const {
    return std::cos(clamp(slopeLimit, 0.0f, 89.9f) * kDegToRad);
}

CharacterBody::Hit CharacterBody::sweep(Vec3 from, Vec3 to) const {
    Vec3 path = to - from;
    float length = path.length();
    if (length < kMinMove) return {};
    BlockingSweep cb;
    cb.self = this;
    cb.physics = physics_;
    cb.direction = toBt(path / length);
    btTransform a = poseToBt(from, Quat::identity());
    btTransform b = poseToBt(to, Quat::identity());
    physics_->bulletWorld().convexSweepTest(static_cast<const btConvexShape*>(shape_.get()), a, b,
                                            cb);
    if (!cb.hasHit()) return {};
    return {true, float(cb.m_closestHitFraction) * length, fromBt(cb.normal).normalized(),
            fromBt(cb.point)};
}

void CharacterBody::recoverFromPenetration(Vec3& at) {
    for (int i = 0; i < 4; ++i) {
        object_->setWorldTransform(poseToBt(at, Quat::identity()));
        PenetrationProbe cb;
        cb.self = this;
        cb.physics = physics_;
        cb.body = object_.get();
        physics_->bulletWorld().contactTest(object_.get(), cb);
        if (cb.deepest > -kPenetrationSlop) return;
        at += fromBt(cb.push).normalized() * float(-cb.deepest + kPenetrationSlop);
    }
}

void CharacterBody::placeAt(Vec3 at) {
    Transform& t = transform();
    t.setPosition(t.position() + (at - shapePosition()));
    syncedPosition_ = shapePosition();
    syncedRotation_ = Quat::identity();
    object_->setWorldTransform(poseToBt(syncedPosition_, syncedRotation_));
    physics_->bulletWorld().updateSingleAabb(object_.get());
}

unsigned CharacterBody::move(Vec3 displacement) {
    flags_ = none;
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z)) {
        // One bad frame of a caller (a speed over a zero frame time) must not throw the body out
        // of the level or leave a position Bullet cannot place: it stands still instead.
        if (!warnedNotFinite_)
            Log::error("object \"", gameObject().name(), "\": character body asked to move by (",
                       displacement.x, ", ", displacement.y, ", ", displacement.z,
                       "); it stays where it is");
        warnedNotFinite_ = true;
        displacement = {};
    }
    Vec3 start = shapePosition();
    if (!physics_ || !object_) {
        transform().setPosition(transform().position() + displacement);
        lastMotion_ = displacement;
        grounded_ = false;
        return flags_;
    }
    // Edited sizes and poses set by game code since the last step take effect first.
    physics_->sync(*this, true);
    start = shapePosition();
    Vec3 from = start;
    recoverFromPenetration(from);

    Vec3 side{displacement.x, 0, displacement.z};
    bool canStep = grounded_ && stepOffset > 0 && side.length() > kMinMove;
    float ledgeTop = start.y - halfExtent() + std::max(stepOffset, 0.0f) + 1e-3f;
    Attempt result = attempt(from, displacement, canStep ? stepOffset : 0, ledgeTop);
    // A stepped move must end standing on ground no higher than the step: ending on a steep
    // slope, or perched on the edge of a ledge that is too tall (whose rounded contact looks
    // walkable), would let the body climb a wall a little at a time. Such a move is made again
    // without the step.
    if (canStep && (!result.grounded || result.groundHeight > ledgeTop))
        result = attempt(from, displacement, 0, ledgeTop);

    flags_ = result.flags;
    grounded_ = result.grounded;
    placeAt(result.position);
    lastMotion_ = shapePosition() - start;
    return flags_;
}

CharacterBody::Attempt CharacterBody::attempt(Vec3 pos, Vec3 displacement, float lift,
                                              float ledgeTop) const {
    const float cosFloor = floorCosine();
    const float skin = std::max(skinWidth, 1e-4f);
    Attempt out;
    Vec3 side{displacement.x, 0, displacement.z};
    float rise = std::max(displacement.y, 0.0f);
    float fall = std::max(-displacement.y, 0.0f);

    // 1. Up: the upward part of the move plus the step height.
    float raised = 0;
    if (rise + lift > 0) {
        Hit h = sweep(pos, pos + kUp * (rise + lift));
        float moved = h.hit ? std::max(h.distance - skin, 0.0f) : rise + lift;
        if (h.hit && moved < rise) out.flags |= above;
        pos.y += moved;
        raised = std::max(moved - rise, 0.0f);
    }

    // 2. Across, sliding along what is met.
    Vec3 remaining = side;
    for (int i = 0; i < kSlides && remaining.length() > kMinMove; ++i) {
        float length = remaining.length();
        Vec3 dir = remaining / length;
        Hit h = sweep(pos, pos + remaining);
        if (!h.hit) {
            pos += remaining;
            break;
        }
        // Stop short so that the gap to the surface, measured along its normal, is the skin.
        float approach = std::max(-dot(dir, h.normal), 0.1f);
        float advance = clamp(h.distance - skin / approach, 0.0f, length);
        pos += dir * advance;
        Vec3 n = h.normal;
        if (n.y >= cosFloor)
            out.flags |= below;
        else if (n.y <= -cosFloor)
            out.flags |= above;
        else
            out.flags |= sides;
        // Walls and steep slopes push straight back, so sliding along them neither lifts nor
        // sinks the body.
        if (n.y < cosFloor) n = Vec3{n.x, 0, n.z}.normalized();
        if (n.lengthSquared() == 0) break;
        remaining = dir * (length - advance);
        remaining -= n * dot(remaining, n);
        if (dot(remaining, side) <= 0) break;
    }

    // 3. Down: undo the step and make the downward part of the move, finding the ground.
    float drop = raised + fall;
    float probe = 2 * skin + kGroundProbe;
    Hit h = sweep(pos, pos - kUp * (drop + probe));
    if (h.hit) {
        float approach = std::max(h.normal.y, 0.1f);
        float gap = std::max(h.distance - skin / approach, 0.0f);
        pos.y -= std::min(gap, drop);
        if (gap <= drop + probe) {
            if (h.normal.y >= cosFloor || h.point.y <= ledgeTop) {
                out.grounded = true;
                out.groundHeight = h.point.y;
                out.flags |= below;
            } else if (gap <= drop) {
                out.flags |= sides;
            }
        }
    } else {
        pos.y -= drop;
    }
    out.position = pos;
    return out;
}

bool CharacterBody::snapToGround(float maxDrop) {
    if (!physics_ || !object_ || !(maxDrop >= 0)) return false;
    maxDrop = std::min(maxDrop, kMaxDrop);
    physics_->sync(*this, true);
    const float skin = std::max(skinWidth, 1e-4f);
    Vec3 pos = shapePosition();
    recoverFromPenetration(pos);
    Hit h = sweep(pos, pos - kUp * (maxDrop + 2 * skin));
    float gap = h.hit ? std::max(h.distance - skin / std::max(h.normal.y, 0.1f), 0.0f) : 0.0f;
    if (!h.hit || gap > maxDrop) {
        placeAt(pos);
        return false;
    }
    pos.y -= gap;
    placeAt(pos);
    grounded_ = h.normal.y >= floorCosine();
    return true;
}

} // namespace engine
