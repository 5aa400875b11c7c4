// The navmesh made from the level's colliders marked walkable or obstacle.

#include "NavScenes.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace navtest;

namespace {

using Role = Collider::Navigation;

// A level of colliders in a world with physics, and its navmesh.
struct Level {
    World world;
    // Initialised from the world, so it must stay declared after it. This also puts physics in
    // place before the first collider is made.
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();

    // A collider on a new object, set up by `setUp` before it joins, as a scene load does.
    template <class C>
    C& collider(const char* name, Vec3 at, Role role, const std::function<void(C&)>& setUp = {},
                Quat rotation = Quat::identity(), Vec3 scale = Vec3::one()) {
        // The batch holds back joining the world until the transform, role and `setUp` changes are
        // in, so the collider never joins with default values. The returned reference belongs to
        // the world's object.
        world.beginBatch();
        GameObject& o = world.createObject(name);
        o.transform().setLocalPosition(at);
        o.transform().setLocalRotation(rotation);
        o.transform().setLocalScale(scale);
        auto& c = o.addComponent<C>();
        c.isStatic = true;
        c.navigation = role;
        if (setUp) setUp(c);
        world.endBatch();
        return c;
    }
    BoxCollider& box(const char* name, Vec3 at, Vec3 size, Role role) {
        return collider<BoxCollider>(name, at, role, [size](BoxCollider& c) { c.size = size; });
    }
    // The floor and wall of walledRoom(), as colliders.
    void walledRoom(Role wallRole = Role::obstacle) {
        // The centre is half the thickness below zero, so the walking surface lies at y = 0. It
        // spans -10 to 10 on x and z.
        box("floor", {0, -0.25f, 0}, {20, 0.5f, 20}, Role::walkable);
        // 16 m long around z = -2, so it runs from z = -10, the floor's south edge, to z = 6. The
        // one way round is the 4 m gap to the north.
        box("wall", {0, 1.5f, -2}, {2 * kWallHalfThickness, 3, 16}, wallRole);
    }
    // A surface that builds when it is enabled, as one in a scene file does.
    NavMeshWorld& build() {
        // The mesh is built while the component is being added, so the colliders have to be placed
        // before this call.
        world.createObject("surface").addComponent<NavMeshSurface>();
        return NavMeshWorld::in(world);
    }
};

float pathLength(const std::vector<Vec3>& path) {
    float sum = 0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty path. A path of no
    // points or one point has length 0.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        sum += distance(path[i], path[i + 1]);
    return sum;
}

} // namespace

TEST(NavFromColliders, AgentWalksRoundAnObstacleWallToReachThePlaceBehindIt) {
    Level level;
    level.walledRoom();
    NavMeshWorld& nav = level.build();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.polygonCount(), 0);

    const Vec3 start{-5, 0, 0}, goal{5, 0, 0};
    std::vector<Vec3> path = nav.findPath(start, goal);
    // A straight line would have two points; a detour needs at least one corner between start and
    // goal.
    ASSERT_GE(path.size(), 3u);
    // Lower than any z on the floor, so the first point replaces it.
    float furthestNorth = -100;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        furthestNorth = std::max(furthestNorth, path[i].z);
        // Samples each leg about every fiftieth of its length, since two corners outside the wall
        // do not prove that the line between them is clear.
        for (float t = 0; t <= 1; t += 0.02f)
            EXPECT_FALSE(insideWall(lerp(path[i], path[i + 1], t)));
    }
    EXPECT_GT(furthestNorth, kWallEndZ);

    GameObject& walker = level.world.createObject("walker");
    walker.transform().setPosition(start);
    auto& agent = walker.addComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.setDestination(goal));
    bool crossedWall = false;
    // The loop below stops once there is no path, so one frame passes first to give the agent its
    // path.
    level.world.step(1.0f / 60);
    // The callback does two jobs: it notes any frame spent inside the wall, and it ends the run
    // when the path is finished. The distance check afterwards tells arrival from giving up.
    run(level.world, 20, [&] {
        crossedWall |= insideWall(walker.transform().position());
        return !agent.hasPath();
    });
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(distance(walker.transform().position(), goal), 0.1f);
}

TEST(NavFromColliders, AWallLeftOutOfNavigationIsWalkedThrough) {
    Level level;
    // The wall collider is still there, but with no navigation role it leaves the mesh whole. The
    // path is the straight line from x = -5 to x = 5, 10 m long.
    level.walledRoom(Role::none);
    EXPECT_NEAR(pathLength(level.build().findPath({-5, 0, 0}, {5, 0, 0})), 10, 0.1f);
}

// Only enabled, solid colliders on active objects with a navigation role are part of the level.
TEST(NavFromColliders, FloorsThatAreNotPartOfTheLevelAreLeftOut) {
    struct Case {
        const char* name;
        // Applied after the collider has joined the world but before the mesh is built, so the
        // cases test its state at build time.
        std::function<void(BoxCollider&)> spoil;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"a plain walkable floor", [](BoxCollider&) {}, true},
        {"a trigger marked walkable", [](BoxCollider& c) { c.isTrigger = true; }, false},
        {"a floor left out of navigation", [](BoxCollider& c) { c.navigation = Role::none; },
         false},
        {"a disabled floor", [](BoxCollider& c) { c.setEnabled(false); }, false},
        {"a floor on an inactive object", [](BoxCollider& c) { c.gameObject().setActive(false); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Level level;
        // This floor stays in every case, so there is a mesh to query even when the east one is
        // left out. It ends at x = 5 and the east floor starts at x = 17, too far apart for one to
        // answer for the other.
        level.box("ground", {0, -0.25f, 0}, {10, 0.5f, 10}, Role::walkable);
        // A second floor 20 m east, the one under test.
        k.spoil(level.box("east", {20, -0.25f, 0}, {6, 0.5f, 6}, Role::walkable));
        NavMeshWorld& nav = level.build();
        ASSERT_TRUE(nav.nearestPoint({0, 0, 0}).has_value());
        EXPECT_EQ(nav.nearestPoint({20, 0, 0}).has_value(), k.taken);
    }
}

// Floors turned, tilted and scaled by their objects: the mesh lies where they do.
TEST(NavFromColliders, TurnedAndScaledFloorsLieWhereTheirObjectsPutThem) {
    struct Case {
        const char* name;
        std::function<Collider&(Level&)> place;
        std::vector<Vec3> onFloor, offFloor;
    };
    // The points are chosen so that a lost rotation or scale shows. The first box covers x -5 to 5
    // and z -10 to 10; without the turn it would reach only z = 5, and (0, 0, 8) would miss it.
    // The plane is centred on x = 2 and covers x -1 to 5.
    const std::vector<Case> cases = {
        {"box turned a quarter and scaled",
         [](Level& l) -> Collider& {
             // Size 5 x 0.5 x 20 scaled by 4 x 1 x 0.5: 20 m along the object's x, which the
             // quarter turn lays along world z, and 10 m across.
             return l.collider<BoxCollider>("floor", {0, -0.25f, 0}, Role::walkable,
                                            [](BoxCollider& c) {
                                                c.size = {5, 0.5f, 20};
                                            },
                                            Quat::euler(0, 90, 0), {4, 1, 0.5f});
         },
         {{0, 0, 8}, {0, 0, -8}, {3, 0, 0}},
         {{10, 0, 0}, {-10, 0, 0}}},
        {"mesh plane turned a quarter and scaled",
         [](Level& l) -> Collider& {
             // The 10 x 10 plane scaled to 20 m along the object's x (world z) by 6 m.
             return l.collider<MeshCollider>("floor", {2, 0, 0}, Role::walkable,
                                             [](MeshCollider& c) { c.primitive = "plane"; },
                                             Quat::euler(0, 90, 0), {2, 1, 0.6f});
         },
         {{2, 0, 8}, {2, 0, -8}, {4, 0, 0}},
         {{10, 0, 0}, {-6, 0, 0}}},
        {"box tilted 20 degrees",
         [](Level& l) -> Collider& {
             // The tilt is about z, so height changes along x and stays the same along z. Both
             // test points have x = 0, where the top lies at about 0.1 / cos(20°) = 0.106.
             return l.collider<BoxCollider>(
                 "ramp", {0, 0, 0}, Role::walkable,
                 [](BoxCollider& c) {
                     c.size = {8, 0.2f, 8};
                 },
                 Quat::euler(0, 0, 20), Vec3::one());
         },
         {{0, 0.1f, 0}, {0, 0.1f, 3}},
         {{10, 0, 0}}},
        {"box tilted past the agent's slope",
         [](Level& l) -> Collider& {
             // Too steep to stand on, so this case expects no mesh at all, which is why its list
             // of floor points is empty.
             return l.collider<BoxCollider>(
                 "cliff", {0, 0, 0}, Role::walkable,
                 [](BoxCollider& c) {
                     c.size = {8, 0.2f, 8};
                 },
                 Quat::euler(0, 0, 60), Vec3::one());
         },
         {},
         {{0, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Level level;
        k.place(level);
        NavMeshWorld& nav = level.build();
        // Ties the two lists to the mesh: a case without floor points must give no polygons, and
        // the others must give some.
        EXPECT_EQ(nav.polygonCount() > 0, !k.onFloor.empty());
        for (Vec3 p : k.onFloor) {
            // A narrow reach sideways keeps floor further off from answering for the point, while
            // the taller reach allows for height differences on the ramp.
            auto found = nav.nearestPoint(p, {0.5f, 2, 0.5f});
            EXPECT_TRUE(found.has_value()) << p.x << " " << p.y << " " << p.z;
        }
        for (Vec3 p : k.offFloor)
            EXPECT_FALSE(nav.nearestPoint(p, {0.5f, 2, 0.5f}).has_value())
                << p.x << " " << p.y << " " << p.z;
    }
}

// Every kind of obstacle blocks its whole footprint: no floor is left inside it for a destination
// to snap to.
TEST(NavFromColliders, ObstaclesLeaveNoFloorInsideThem) {
    struct Case {
        const char* name;
        std::function<void(Level&)> place;
        // Half the obstacle's width along both x and z, which is 1.5 m in each case once scaling
        // is applied.
        float halfWidth;
    };
    const std::vector<Case> cases = {
        {"box",
         [](Level& l) {
             l.box("pillar", {0, 1.5f, 0}, {3, 3, 3}, Role::obstacle);
         },
         1.5f},
        {"sphere",
         [](Level& l) {
             // The ball touches the floor at a single point, yet the floor under its whole width
             // must go, not just the spot it rests on.
             l.collider<SphereCollider>("ball", {0, 1.5f, 0}, Role::obstacle,
                                        [](SphereCollider& c) { c.radius = 1.5f; });
         },
         1.5f},
        {"capsule along x, scaled",
         [](Level& l) {
             // 3 m long along x, 1 m across scaled to 3 m deep along z.
             l.collider<CapsuleCollider>("log", {0, 0.5f, 0}, Role::obstacle,
                                         [](CapsuleCollider& c) {
                                             c.direction = CapsuleCollider::x;
                                             c.radius = 0.5f;
                                             // The height includes the round ends, so the log is 3
                                             // m long in total and reaches 1.5 m each way along x.
                                             c.height = 3;
                                         },
                                         Quat::identity(), {1, 1, 3});
         },
         1.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Level level;
        level.box("floor", {0, -0.25f, 0}, {12, 0.5f, 12}, Role::walkable);
        k.place(level);
        NavMeshWorld& nav = level.build();
        ASSERT_GT(nav.polygonCount(), 0);
        // Asked from the middle of the obstacle with a reach wide enough to find the floor around
        // it. Any floor left inside would be nearer and would be returned instead.
        auto p = nav.nearestPoint({0, 0, 0}, {4, 4, 4});
        ASSERT_TRUE(p.has_value());
        // The larger of |x| and |z| must be at least 1.5 + 0.5 - 0.15 = 1.85: the half width plus
        // half a metre of clearance, less a tolerance for the mesh's coarse edges.
        EXPECT_GE(std::max(std::abs(p->x), std::abs(p->z)), k.halfWidth + 0.5f - 0.15f);
    }
}

TEST(NavFromColliders, SurfaceWithChildrenOnlyTakesTheCollidersBelowIt) {
    Level level;
    GameObject& wing = level.world.createObject("wing");
    level.box("outside", {0, -0.25f, 0}, {10, 0.5f, 10}, Role::walkable);
    BoxCollider& inside = level.box("inside", {30, -0.25f, 0}, {10, 0.5f, 10}, Role::walkable);
    // The wing was never moved from the origin, so the floor stays around x = 30 under its new
    // parent.
    inside.gameObject().setParent(&wing);
    auto& surface = wing.addComponent<NavMeshSurface>();
    surface.childrenOnly = true;
    // Adding the surface came before childrenOnly was set, so the mesh is built again here with
    // the limit in force.
    ASSERT_TRUE(surface.buildFrom(level.world));
    NavMeshWorld& nav = NavMeshWorld::in(level.world);
    EXPECT_TRUE(nav.nearestPoint({30, 0, 0}).has_value());
    // The outside floor is walkable and would be found here if the surface took the whole level.
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}).has_value());
}
