/*
 * Mirrors the engine's colliders into a Bullet collision world and uses it for trigger messages
 * and queries; no motion is simulated here. Each step copies changed poses, layers and shapes into
 * Bullet, finds the trigger pairs that touch, and merges them with the pairs of the step before to
 * send enter, stay and exit. This relies on pairs_ staying sorted by collider ids and on each Pair
 * remembering which side has heard its enter. Queries probe the same Bullet world without syncing
 * first, so they see the poses of the last sync or attach.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// Slot of a collider that is in no physics world. attach and detach test for it, so a repeated
// call does nothing.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// Contact points closer than this count as touching (Bullet also reports near misses within its
// contact breaking threshold, which are not overlaps).
constexpr btScalar kTouchDistance = btScalar(1e-4);
// Caps casts so that even an infinite distance gives Bullet a finite end point.
constexpr float kMaxCastDistance = 10000.0f;
// Zero and negative query radii are raised to this, so the query shape always has some extent.
constexpr float kMinQueryRadius = 1e-4f;

// Bullet's own pair filter compares group and mask bits both ways; ours asks the layer matrix and
// the trigger rule instead, so nothing depends on how the bits were set.
struct PairFilter : btOverlapFilterCallback {
    // Set by the PhysicsWorld constructor to pairPasses.
    std::function<bool(const Collider&, const Collider&)> passes;
    // Bullet asks this when two bounding boxes begin to overlap and then keeps the pair in its
    // cache. A later change in what `passes` reads therefore takes effect only once an object
    // leaves and rejoins, as sync and refilterAll arrange.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Collider* a = colliderOf(p0);
        Collider* b = colliderOf(p1);
        return a && b && passes(*a, *b);
    }
};

// Collects the colliders a query shape overlaps, with the deepest contact of each. Filtering is
// done here on the target's layer alone: Bullet's default test also wants the query's group in
// the target's mask, which would silently drop hits.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    struct Found {
        Collider* collider;
        btScalar depth; // most negative contact distance
        btVector3 point;
        btVector3 normal; // on the collider, facing the query shape
    };
    // The query's own object; it tells addSingleResult which side of a contact is the target.
    const btCollisionObject* probe;
    std::function<bool(const Collider&)> accepts;
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = colliderOf(proxy);
        return c && accepts(*c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        btScalar d = cp.getDistance();
        // The same limit as in findOverlaps, so queries and triggers agree on what touches.
        if (d > kTouchDistance) return 0;
        // Bullet may hand over the probe as either object of the pair, so point and normal are
        // picked by side.
        bool probeIsA = w0->getCollisionObject() == probe;
        Collider* c = colliderOf(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!c) return 0;
        // m_normalWorldOnB points from B towards A.
        btVector3 point = probeIsA ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
        btVector3 normal = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        for (auto& f : found)
            if (f.collider == c) {
                // Overlap distances are negative, so -0.3 replaces -0.1 as the deeper contact. A
                // mesh or a box can report several points, yet each collider keeps one entry.
                if (d < f.depth) f = {c, d, point, normal};
                return 0;
            }
        found.push_back({c, d, point, normal});
        return 0;
    }
};

// Every collider a swept shape touches, with the first touch of each.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    struct Found {
        Collider* collider;
        btScalar fraction;
        btVector3 point;
        btVector3 normal;
    };
    std::function<bool(const Collider&)> accepts;
    std::vector<Found> found;
    bool closestOnly = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = colliderOf(proxy);
        return c && accepts(*c);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = colliderOf(r.m_hitCollisionObject);
        if (!c) return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, the target's rotation
        // turns it.
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        Found hit{c, r.m_hitFraction, r.m_hitPointLocal, normal};
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const Found& f) { return f.collider == c; });
        if (it == found.end())
            found.push_back(hit);
        else if (hit.fraction < it->fraction)
            *it = hit;
        // Keeping the fraction at 1 makes Bullet report every object along the path; for the
        // closest hit alone it may skip whatever lies beyond.
        if (closestOnly && r.m_hitFraction < m_closestHitFraction)
            m_closestHitFraction = r.m_hitFraction;
        // Bullet takes the returned value as the new limit for hits still to come.
        return m_closestHitFraction;
    }
};

// Keeps Bullet's closest-hit logic and replaces only its group and mask test with `accepts`.
struct RayCollector : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    std::function<bool(const Collider&)> accepts;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = colliderOf(proxy);
        return c && accepts(*c);
    }
};

// Equal distances are common, for instance 0 for everything a cast starts inside. The id breaks
// the tie, so the order does not depend on the order in which Bullet reports contacts.
bool byDistanceThenId(const PhysicsHit& x, const PhysicsHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->id() < y.collider->id();
}

std::vector<Collider*> collidersOf(const std::vector<PhysicsHit>& hits) {
    std::vector<Collider*> out;
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back(h.collider);
    return out;
}

} // namespace

// Member order matters: the dispatcher takes the config, and the world takes the three members
// above it. Destruction runs in reverse, so the world goes before the things it points at.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
    matrix_.fill(kAllLayers);
    // The filter holds `this`, so it depends on the PhysicsWorld staying at its address.
    bullet_->filter.passes = [this](const Collider& a, const Collider& b) {
        return pairPasses(a, b);
    };
    bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Only moved colliders get new bounding boxes (see sync).
    bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave when their world tears down its objects, before its systems go.
    for (Collider* c : colliders_) {
        // No exits are sent here. Clearing the slot makes a later detach of the collider return at
        // once.
        removeFromBullet(*c);
        c->physics_ = nullptr;
        c->slot_ = kNoSlot;
    }
    colliders_.clear();
}

btCollisionWorld& PhysicsWorld::bulletWorld() const {
    return bullet_->world;
}

// --- Layer matrix ---------------------------------------------------------------------------

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::error("physics: layer pair (", a, ", ", b, ") is outside 0-31");
        return;
    }
    std::uint32_t before = matrix_[a];
    std::uint32_t beforeB = matrix_[b];
    // Both rows change together because layersCollide reads only the row of its first argument.
    // Switching off layers 3 and 5 clears bit 5 (32) in row 3 and bit 3 (8) in row 5.
    if (collide) {
        matrix_[a] |= layerBit(b);
        matrix_[b] |= layerBit(a);
    } else {
        matrix_[a] &= ~layerBit(b);
        matrix_[b] &= ~layerBit(a);
    }
    // Only a real change is noted, and Bullet hears of it at the next syncTransforms. Many calls
    // in a row thus cost one refilter.
    if (matrix_[a] != before || matrix_[b] != beforeB) matrixChanged_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer outside the matrix meets nothing.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (matrix_[a] & layerBit(b)) != 0;
}

std::uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? matrix_[layer] : 0;
}

void PhysicsWorld::resetLayerCollisions() {
    for (auto m : matrix_)
        if (m != kAllLayers) matrixChanged_ = true;
    matrix_.fill(kAllLayers);
}

// At least one side must be a trigger, so two solid colliders never form a pair. The synced copies
// are read rather than the live members, which keeps the answer in line with what Bullet was last
// given until sync updates both.
bool PhysicsWorld::pairPasses(const Collider& a, const Collider& b) const {
    if (&a == &b || &a.gameObject() == &b.gameObject()) return false;
    if (!a.syncedTrigger_ && !b.syncedTrigger_) return false;
    if (a.syncedStatic_ && b.syncedStatic_) return false;
    return layersCollide(a.syncedLayer_, b.syncedLayer_);
}

// Unlike pairPasses this reads the live layer and trigger flag, so a change to either shows in
// queries before the next step.
bool PhysicsWorld::queryAccepts(const Collider& c, std::uint32_t mask, bool includeTriggers) {
    if (!c.inPhysicsWorld()) return false;
    if ((mask & layerBit(c.layer())) == 0) return false;
    return includeTriggers || !c.isTrigger;
}

// --- Membership and sync --------------------------------------------------------------------

void PhysicsWorld::attach(Collider& c) {
    // The slot is the collider's index in colliders_, which lets detach find it without a search.
    if (c.slot_ != kNoSlot) return;
    c.physics_ = this;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    addToBullet(c);
}

void PhysicsWorld::addToBullet(Collider& c) {
    const Transform& t = c.transform();
    Vec3 scale = t.lossyScale();
    // The synced fields are filled before the object joins, since Bullet may call the pair filter
    // from within addCollisionObject and pairPasses reads them.
    c.syncedPosition_ = t.transformPoint(c.center);
    c.syncedRotation_ = c.followsRotation() ? t.rotation() : Quat::identity();
    c.syncedScale_ = scale;
    c.syncedLayer_ = c.layer();
    c.syncedTrigger_ = c.isTrigger;
    c.syncedStatic_ = c.isStatic;

    c.shape_ = c.createShape(scale);
    // A collider without a shape still gets an object, one that touches nothing.
    if (!c.shape_) c.shape_ = std::make_unique<btEmptyShape>();
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setWorldTransform(poseToBt(c.syncedPosition_, c.syncedRotation_));
    // Kinematic tells Bullet that code moves the object; neither kind is moved by Bullet itself.
    int flags =
        c.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Bullet skips a pair when both objects sleep, so no collider may fall asleep or its contacts
    // would go missing.
    o.setActivationState(DISABLE_DEACTIVATION);
    // Group and mask mirror the layer matrix for anyone reading them; the pair filter above and
    // the query callbacks decide on their own.
    bullet_->world.addCollisionObject(&o, static_cast<int>(layerBit(c.syncedLayer_)),
                                      static_cast<int>(collisionMask(c.syncedLayer_)));
}

// The object leaves the world before it is freed, and the shape goes last because the object
// points to it.
void PhysicsWorld::removeFromBullet(Collider& c) {
    if (c.object_) bullet_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.shape_.reset();
}

void PhysicsWorld::detach(Collider& c, bool notify) {
    // The last test leaves alone a collider whose slot belongs to some other PhysicsWorld.
    if (c.slot_ == kNoSlot || c.slot_ >= colliders_.size() || colliders_[c.slot_] != &c) return;
    removeFromBullet(c);
    // The last collider moves into the gap, so nothing else shifts, but the order of colliders_ is
    // not kept.
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    // Must follow the swap: when c is itself the last collider, the line that sets last->slot_
    // writes to c.
    c.slot_ = kNoSlot;
    c.physics_ = nullptr;

    std::vector<Pair> ended;
    // remove_if keeps the order of the pairs that stay, so pairs_ remains sorted for the binary
    // searches.
    auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.a != c.id() && p.b != c.id()) return false;
        // A pair found this step whose enter nobody has heard yet ends unheard.
        if (p.firstHeard || p.secondHeard) ended.push_back(p);
        return true;
    });
    pairs_.erase(keep, pairs_.end());
    if (!notify) return;
    // The exits come from a local copy, after the collider has left both lists, because handlers
    // may change pairs_ again.
    for (const Pair& p : ended)
        deliver(Notice::exit, p);
}

void PhysicsWorld::sync(Collider& c, bool readPose) {
    if (!c.object_) return;
    const Transform& t = c.transform();
    // Checked for static colliders too, so editing the shape, layer or flags of one still takes
    // effect although its pose is not followed.
    bool rebuild = c.syncedLayer_ != c.layer() || c.syncedTrigger_ != c.isTrigger ||
                   c.syncedStatic_ != c.isStatic || c.shapeOutdated();
    if (!rebuild && !readPose) return;
    Vec3 scale = readPose || rebuild ? t.lossyScale() : c.syncedScale_;
    // A new scale needs a new shape, because createShape was given the old one.
    if (rebuild || !(scale == c.syncedScale_)) {
        // A new shape or new filtering: Bullet's cached pairs and algorithms belong to the old
        // one, so the object leaves and joins again. Overlaps are tracked by collider ids, so
        // this alone starts or ends no trigger contact.
        removeFromBullet(c);
        addToBullet(c);
        return;
    }
    Vec3 position = t.transformPoint(c.center);
    Quat rotation = c.followsRotation() ? t.rotation() : Quat::identity();
    if (position == c.syncedPosition_ && rotation == c.syncedRotation_) return;
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
    c.object_->setWorldTransform(poseToBt(position, rotation));
    // Automatic box updates are switched off in the constructor. Without this call the broadphase
    // would go on using the box at the old place.
    bullet_->world.updateSingleAabb(c.object_.get());
}

// Bullet keeps the pairs it has already filtered, so a matrix change needs every object to rejoin.
// This also reads every pose afresh, those of static colliders included.
void PhysicsWorld::refilterAll() {
    for (Collider* c : colliders_) {
        removeFromBullet(*c);
        addToBullet(*c);
    }
}

void PhysicsWorld::syncTransforms() {
    if (matrixChanged_) {
        refilterAll();
        matrixChanged_ = false;
    }
    // Static colliders pass false, which skips the pose comparison for them.
    for (Collider* c : colliders_)
        sync(*c, !c->isStatic);
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(World&, float) {
    // The time step is unused, since a step only compares overlaps and moves nothing.
    step();
}

// Appends one Pair for every two colliders that touch now, found by bounding boxes first and exact
// contacts second. The caller must have synced the colliders.
void PhysicsWorld::findOverlaps(std::vector<Pair>& out) {
    Bullet& b = *bullet_;
    b.world.computeOverlappingPairs();
    // Manifolds are emptied so only this step's contacts count: a point kept from an earlier
    // step could report an overlap that has just ended.
    for (int i = 0; i < b.dispatcher.getNumManifolds(); ++i)
        b.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    btOverlappingPairCache* cache = b.broadphase.getOverlappingPairCache();
    b.dispatcher.dispatchAllCollisionPairs(cache, b.world.getDispatchInfo(), &b.dispatcher);

    btManifoldArray manifolds;
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        // Bullet sets no algorithm on a pair it did not test.
        if (!pair.m_algorithm) continue;
        Collider* x = colliderOf(pair.m_pProxy0);
        Collider* y = colliderOf(pair.m_pProxy1);
        // The filter is asked again, so a pair still in the cache counts only if it passes now.
        if (!x || !y || !pairPasses(*x, *y)) continue;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        for (int m = 0; m < manifolds.size() && !touching; ++m)
            for (int p = 0; p < manifolds[m]->getNumContacts() && !touching; ++p)
                touching = manifolds[m]->getContactPoint(p).getDistance() <= kTouchDistance;
        if (!touching) continue;
        // The smaller id comes first, so colliders 9 and 4 always give (4, 9) whichever way round
        // Bullet holds them. Otherwise the same pair would look new in the next step.
        if (y->id() < x->id()) std::swap(x, y);
        out.push_back({x->id(), y->id(), Ref<Collider>(x), Ref<Collider>(y)});
    }
    std::sort(out.begin(), out.end());
}

// Runs in three stages: sync and search, compare with the last step, then deliver. Handlers run
// only in the last stage, when no list is being walked that they could change.
void PhysicsWorld::step() {
    syncTransforms();

    std::vector<Pair> now;
    findOverlaps(now);

    struct Event {
        Notice notice;
        Pair pair;
    };
    std::vector<Event> events;
    // Merges two sorted lists. With old pairs (1,2), (1,5) and new pairs (1,5), (2,3) it yields
    // exit (1,2), stay (1,5), enter (2,3).
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i] < now[j])) {
            events.push_back({Notice::exit, pairs_[i++]});
        } else if (i == pairs_.size() || now[j] < pairs_[i]) {
            events.push_back({Notice::enter, now[j++]});
        } else {
            // The heard marks carry over; without them a continuing pair would get no more stays
            // and no exit.
            now[j].firstHeard = pairs_[i].firstHeard;
            now[j].secondHeard = pairs_[i].secondHeard;
            events.push_back({Notice::stay, now[j++]});
            ++i;
        }
    }
    // Must come before delivery, because deliver and touching look pairs up in pairs_ and new
    // pairs have to be there.
    pairs_ = std::move(now);

    // Handlers may enable, disable or move colliders; a collider leaving the world meanwhile has
    // already sent its exits, so its later enter or stay is dropped.
    for (const Event& e : events)
        deliver(e.notice, e.pair);
}

// Answers from the pairs of the last step, not from current poses. Only pairs that pass pairPasses
// are listed, so two solid colliders are never touching here.
bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    Pair key;
    key.a = std::min(a.id(), b.id());
    key.b = std::max(a.id(), b.id());
    return std::binary_search(pairs_.begin(), pairs_.end(), key);
}

// Expects the smaller id first. The pointer is good only until pairs_ changes.
PhysicsWorld::Pair* PhysicsWorld::findPair(std::uint64_t a, std::uint64_t b) {
    Pair key;
    key.a = a;
    key.b = b;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key);
    return it != pairs_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

// Tells both sides of a pair, the first before the second. What the first side's handlers did is
// taken into account before the second is told.
void PhysicsWorld::deliver(Notice notice, const Pair& pair) {
    // `pair` may be an element of pairs_, which handlers change: what is needed is read first.
    Ref<Collider> ra = pair.first, rb = pair.second;
    const std::uint64_t ida = pair.a, idb = pair.b;
    bool toFirst = pair.firstHeard, toSecond = pair.secondHeard;
    // Whether the pair still stands (exits are sent after it has gone) and is owed to a side.
    auto owed = [&](bool heard, bool Pair::*mark) {
        if (!ra || !rb) return false;
        // Only a side that heard the enter gets the exit, so the two always match up.
        if (notice == Notice::exit) return heard;
        Pair* now = findPair(ida, idb);
        if (!now) return false;
        // Marked before the handler runs. If that handler disables a collider, detach sees the
        // mark and sends this side its exit, while the other side hears neither enter nor exit.
        if (notice == Notice::enter) now->*mark = true;
        return now->*mark;
    };
    if (owed(toFirst, &Pair::firstHeard)) notifyObject(ra->gameObject(), *ra, *rb, notice);
    if (owed(toSecond, &Pair::secondHeard)) notifyObject(rb->gameObject(), *rb, *ra, notice);
}

void PhysicsWorld::notifyObject(GameObject& object, Collider& self, Collider& other,
                                Notice notice) {
    // An inactive object hears nothing, exits included.
    if (object.destroyed() || !object.activeInHierarchy()) return;
    Ref<GameObject> guard = object;
    // Handlers may destroy either collider or the object, and these references show it after each
    // call.
    Ref<Collider> selfRef = self, otherRef = other;
    const auto& components = object.components();
    // Components added by a handler lie beyond n and are not called this time; the second bound
    // covers a list that has shrunk.
    std::size_t n = components.size();
    for (std::size_t k = 0; k < n && k < components.size(); ++k) {
        Component& c = *components[k];
        if (!c.isActiveAndEnabled()) continue;
        switch (notice) {
        case Notice::enter:
            c.onTriggerEnter(other);
            break;
        case Notice::stay:
            c.onTriggerStay(other);
            break;
        case Notice::exit:
            c.onTriggerExit(other);
            break;
        }
        if (!guard || !selfRef || !otherRef) return;
        // A side left the physics world during the call and has already sent its exit.
        if (notice != Notice::exit && !touching(self, other)) return;
    }
}

// --- Queries --------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius,
                                                   std::uint32_t layerMask) const {
    // The overloads without includeTriggers use the world's default, which PhysicsSettings can
    // set.
    return overlapSphere(center, radius, layerMask, queriesHitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius,
                                                   std::uint32_t layerMask,
                                                   bool includeTriggers) const {
    // Equal end points make QueryShape build a sphere.
    return overlapCapsule(center, center, radius, layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(Vec3 p0, Vec3 p1, float radius,
                                                    std::uint32_t layerMask) const {
    return overlapCapsule(p0, p1, radius, layerMask, queriesHitTriggers);
}

namespace {

// The sphere or capsule of a query, as a free-standing Bullet object (never added to the world).
struct QueryShape {
    // Must outlive `object`, which holds only a raw pointer to it.
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject object;

    QueryShape(Vec3 p0, Vec3 p1, float radius) {
        radius = std::max(radius, kMinQueryRadius);
        btVector3 a = toBt(p0), b = toBt(p1);
        btVector3 axis = b - a;
        btScalar length = axis.length();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin((a + b) * btScalar(0.5));
        // Below this length the axis has no usable direction to divide by, so a sphere stands for
        // the capsule.
        if (length > btScalar(1e-6)) {
            // Bullet measures a capsule between the centres of its round ends. Points (0,0,0) and
            // (0,2,0) with radius 0.5 give length 2, centre height 1 and 3 from tip to tip.
            shape = std::make_unique<btCapsuleShape>(radius, length);
            btVector3 up(0, 1, 0), along = axis / length;
            // Bullet's capsule lies along y, so it is turned from there onto the query's axis.
            pose.setRotation(shortestArcQuatNormalize2(up, along));
        } else {
            shape = std::make_unique<btSphereShape>(radius);
        }
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
    }
};

} // namespace

std::vector<Collider*> PhysicsWorld::overlapCapsule(Vec3 p0, Vec3 p1, float radius,
                                                    std::uint32_t layerMask,
                                                    bool includeTriggers) const {
    QueryShape q(p0, p1, radius);
    OverlapCollector cb;
    cb.probe = &q.object;
    cb.accepts = [&](const Collider& c) { return queryAccepts(c, layerMask, includeTriggers); };
    bullet_->world.contactTest(&q.object, cb);
    std::vector<PhysicsHit> hits;
    hits.reserve(cb.found.size());
    // Turns contact depth into distance from the query's centre or axis: radius 0.5 and depth -0.2
    // give 0.3. Deeper contacts stop at 0. The radius needs the same floor as in QueryShape.
    float r = std::max(radius, kMinQueryRadius);
    for (const auto& f : cb.found)
        hits.push_back(
            {f.collider, std::max(0.0f, r + float(f.depth)), fromBt(f.point), fromBt(f.normal)});
    std::sort(hits.begin(), hits.end(), byDistanceThenId);
    return collidersOf(hits);
}

namespace {

// Joins two tests into one list sorted by distance: what the sphere overlaps at the start, at
// distance 0, and what it meets on the way.
std::vector<PhysicsHit> castSphere(btCollisionWorld& world, Vec3 origin, float radius,
                                   Vec3 direction, float maxDistance,
                                   const std::function<bool(const Collider&)>& accepts,
                                   bool closestOnly) {
    QueryShape q(origin, origin, radius);
    Vec3 dir = direction.normalized();
    // Written as a negation so that NaN also counts as 0. Without a distance or direction only the
    // overlap test is made.
    if (!(maxDistance > 0) || dir.lengthSquared() == 0) maxDistance = 0;
    maxDistance = std::min(maxDistance, kMaxCastDistance);

    // Sweeps miss shapes they start inside, so those come from an overlap test first.
    OverlapCollector start;
    start.probe = &q.object;
    start.accepts = accepts;
    world.contactTest(&q.object, start);
    std::vector<PhysicsHit> hits;
    for (const auto& f : start.found) {
        Vec3 n = fromBt(f.normal);
        // A contact without a normal gets one that faces back along the cast.
        hits.push_back({f.collider, 0.0f, fromBt(f.point), n.lengthSquared() > 0 ? n : -dir});
    }
    // Nothing on the way can be nearer than 0, so the sweep is skipped.
    if (closestOnly && !hits.empty()) {
        std::sort(hits.begin(), hits.end(), byDistanceThenId);
        hits.resize(1);
        return hits;
    }

    if (maxDistance > 0) {
        SweepCollector sweep;
        sweep.closestOnly = closestOnly;
        // Colliders already listed at distance 0 are refused, so none appears twice.
        sweep.accepts = [&](const Collider& c) {
            if (!accepts(c)) return false;
            for (const auto& h : hits)
                if (h.collider == &c) return false;
            return true;
        };
        btTransform from = q.object.getWorldTransform();
        btTransform to = from;
        to.setOrigin(from.getOrigin() + toBt(dir * maxDistance));
        world.convexSweepTest(q.shape.get(), from, to, sweep);
        // The fraction is the share of the path covered: 0.25 of a distance of 8 is 2.
        for (const auto& f : sweep.found)
            hits.push_back({f.collider, float(f.fraction) * maxDistance, fromBt(f.point),
                            fromBt(f.normal).normalized()});
    }
    std::sort(hits.begin(), hits.end(), byDistanceThenId);
    // Bullet may report a farther collider before the nearest one, so even a closest-only sweep
    // can collect several.
    if (closestOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

} // namespace

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance,
                                                    std::uint32_t layerMask) const {
    return sphereCastAll(origin, radius, direction, maxDistance, layerMask, queriesHitTriggers);
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, std::uint32_t layerMask,
                                                    bool includeTriggers) const {
    return castSphere(
        bullet_->world, origin, radius, direction, maxDistance,
        [&](const Collider& c) { return queryAccepts(c, layerMask, includeTriggers); }, false);
}

std::optional<PhysicsHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance,
                                                   std::uint32_t layerMask) const {
    return sphereCast(origin, radius, direction, maxDistance, layerMask, queriesHitTriggers);
}

std::optional<PhysicsHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   bool includeTriggers) const {
    // With closestOnly set the list has one entry at most, so the front is the nearest hit.
    auto hits = castSphere(
        bullet_->world, origin, radius, direction, maxDistance,
        [&](const Collider& c) { return queryAccepts(c, layerMask, includeTriggers); }, true);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<PhysicsHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    return raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers);
}

std::optional<PhysicsHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask,
                                                bool includeTriggers) const {
    Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    // A ray of no length, NaN included, hits nothing, whereas a sphere cast still reports what it
    // overlaps at its start.
    if (!(maxDistance > 0) || dir.lengthSquared() == 0) return std::nullopt;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayCollector cb(from, to);
    cb.accepts = [&](const Collider& c) { return queryAccepts(c, layerMask, includeTriggers); };
    bullet_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    Collider* c = colliderOf(cb.m_collisionObject);
    if (!c) return std::nullopt;
    // The direction has length 1, so fraction times maxDistance is a distance in world units.
    return PhysicsHit{c, float(cb.m_closestHitFraction) * maxDistance, fromBt(cb.m_hitPointWorld),
                      fromBt(cb.m_hitNormalWorld).normalized()};
}

} // namespace engine
