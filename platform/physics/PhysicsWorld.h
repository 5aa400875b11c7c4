#pragma once
// The physics of one world, on Bullet's collision library (no dynamics: nothing falls or bounces;
// objects move because game code moves them). Add it once with world.addSystem<PhysicsWorld>()
// before colliders are enabled; colliders find it through world.system<PhysicsWorld>().
//
// Each physics step (after the components' fixedUpdate) it
//   1. brings every moved collider to its object's pose (and re-filters colliders whose layer,
//      trigger or static flag changed),
//   2. lets Bullet's dynamic-tree broadphase find candidate pairs in which at least one side is a
//      trigger and the two layers collide, and confirms each with the narrowphase (real shape
//      overlap, not bounding boxes),
//   3. delivers enter / stay / exit to every enabled component of both objects, pair by pair in
//      the order of (lower collider id, higher collider id); for one pair the lower-id side's
//      object hears first.
//
// Queries take a mask of layer bits (layerBit(), kAllLayers) and see colliders at the poses of the
// last physics step (or of the last syncTransforms() / Collider::syncTransform()). Their results
// are in a stable order: by distance, then by collider id. Raw pointers in results are valid until
// objects are destroyed; keep Ref<Collider> across frames.
//
// Costs (Release build, one core, measured by bench/physics_bench.cpp on a loaded development
// machine): overlapSphere among 500 colliders about 2.3 us; a particle's sphereCast of 0.4 m
// about 1.6 us, a raycast about 0.7 us; sphereCastAll of a 2 m sphere over 10 m about 25 us; one
// step with 200 moving colliders and 50 triggers about 0.2 ms (most of it Bullet's tree update
// for the moved ones); a CharacterBody::move about 6 us. Small fast particles should make one
// sphereCast (or raycast, for a radius near zero) per physics step from their last position to
// their new one, with includeTriggers false: a sweep cannot tunnel through thin walls the way
// per-step overlap tests do.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/Layers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionWorld;

namespace engine {

class Collider;
class GameObject;

// A query hit: the collider, how far along the path (0 for colliders that overlap the shape where
// the path starts), the point on the collider's surface and its surface normal there (facing the
// query shape).
struct PhysicsHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point;
    Vec3 normal;
};

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The layer matrix: whether objects on layers a and b meet (triggers, character bodies). All
    // pairs meet until told otherwise; the matrix is symmetric. Layers outside 0-31 are ignored.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // The layers that meet `layer`, as a mask of layer bits.
    std::uint32_t collisionMask(int layer) const;
    void resetLayerCollisions();

    // Whether queries find trigger colliders when they are not told (default true).
    bool queriesHitTriggers = true;

    // World hook: one physics step (sync, overlaps, trigger notifications).
    void fixedStep(World& world, float dt) override;
    // The same step, callable directly (tools, tests).
    void step();
    // Brings every non-static collider to its object's pose now.
    void syncTransforms();

    // Colliders whose shape overlaps the sphere, nearest surface first (a collider containing the
    // centre is at distance 0), then by id.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                         std::uint32_t layerMask = kAllLayers) const;
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                         bool includeTriggers) const;
    // Colliders overlapping the capsule around the segment p0-p1, nearest to the segment first.
    std::vector<Collider*> overlapCapsule(Vec3 p0, Vec3 p1, float radius,
                                          std::uint32_t layerMask = kAllLayers) const;
    std::vector<Collider*> overlapCapsule(Vec3 p0, Vec3 p1, float radius, std::uint32_t layerMask,
                                          bool includeTriggers) const;
    // Every collider a sphere touches when swept from `origin` along `direction` (normalised here)
    // for up to `maxDistance` (capped at 10 km), nearest first, then by id; colliders overlapping
    // the sphere at the origin come first with distance 0. A zero direction finds only those.
    std::vector<PhysicsHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance,
                                          std::uint32_t layerMask = kAllLayers) const;
    std::vector<PhysicsHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance, std::uint32_t layerMask,
                                          bool includeTriggers) const;
    // The first collider the swept sphere touches (overlaps at the origin count, at distance 0).
    std::optional<PhysicsHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance,
                                         std::uint32_t layerMask = kAllLayers) const;
    std::optional<PhysicsHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance, std::uint32_t layerMask,
                                         bool includeTriggers) const;
    // The first collider surface the ray crosses (a ray starting inside a shape does not hit it).
    std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers) const;
    std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers) const;

    // Diagnostics.
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t triggerPairCount() const { return pairs_.size(); }
    // Whether the two colliders overlap as of the last physics step (trigger pairs only).
    bool touching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class CharacterBody;
    struct Bullet;
    // Two colliders overlapping, the lower id first.
    struct Pair {
        std::uint64_t a = 0, b = 0;
        Ref<Collider> first, second;
        // Which sides' objects have started to hear its enter: only they are owed its stays and
        // its exit. A side that switches the pair off in its own enter leaves the other side
        // hearing neither.
        bool firstHeard = false, secondHeard = false;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    enum class Notice { enter, stay, exit };

    void attach(Collider& c);
    void detach(Collider& c, bool notify);
    void addToBullet(Collider& c);
    void removeFromBullet(Collider& c);
    void sync(Collider& c, bool readPose);
    void refilterAll();
    void findOverlaps(std::vector<Pair>& out);
    // Delivers to both sides of the pair (a is its first), to each only when it heard the enter.
    void deliver(Notice notice, const Pair& pair);
    Pair* findPair(std::uint64_t a, std::uint64_t b);
    void notifyObject(GameObject& object, Collider& self, Collider& other, Notice notice);
    bool pairPasses(const Collider& a, const Collider& b) const;
    // Whether a query with this mask sees the collider.
    static bool queryAccepts(const Collider& c, std::uint32_t mask, bool includeTriggers);
    btCollisionWorld& bulletWorld() const;

    std::unique_ptr<Bullet> bullet_;
    std::array<std::uint32_t, kLayerCount> matrix_;
    bool matrixChanged_ = false;
    std::vector<Collider*> colliders_;
    std::vector<Pair> pairs_; // overlapping now, sorted by ids
};

} // namespace engine
