/*
 * Drives navmesh agents through a stepped world and checks where they end up, how fast they move
 * and when they report a path. A test builds a level into the world's nav system, spawns agents,
 * gives them destinations and steps the world at 60 frames a second, since a destination is
 * planned and walked during steps, not when it is set. Mesh, crowd and object transforms are
 * shared state that has to agree after a stop, a teleport, a deactivation or a rebuild. The last
 * test spawns before building, to cover the opposite order.
 */
#include "platform/nav/NavMeshAgent.h"

#include "NavScenes.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace navtest;

namespace {

// GoogleTest makes a new fixture for each test, so no mesh or agent carries over. `world` has to
// be declared before `nav`, whose initialiser adds the system to it.
class NavAgents : public ::testing::Test {
protected:
    World world;
    NavMeshWorld& nav = world.addSystem<NavMeshWorld>();

    // The position is set before the component is added, so the agent starts out at `at` instead
    // of at the origin followed by a move.
    NavMeshAgent& spawn(Vec3 at, const char* name = "walker") {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    static Vec3 at(const NavMeshAgent& a) { return a.transform().position(); }
    static float flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

} // namespace

TEST_F(NavAgents, WalksRoundTheWallAndStopsWithinItsStoppingDistance) {
    ASSERT_TRUE(nav.build(walledRoom()));
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (Case c : {Case{0, true}, Case{0.5f, true}, Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent& agent = spawn({-5, 0, 0});
        agent.stoppingDistance = c.stoppingDistance;
        agent.autoBraking = c.autoBraking;
        // By way of the wall's end at z = 6 the walk is at least 2 * hypot(5, 6) = 15.6 m, so
        // after one frame more than 14.6 m must still remain.
        const Vec3 goal{5, 0, 0};
        ASSERT_TRUE(agent.setDestination(goal));
        // The request is accepted at once but planned in a step: until then it is pending and
        // there is no path, and one frame later both have flipped.
        EXPECT_TRUE(agent.pathPending());
        EXPECT_FALSE(agent.hasPath());

        world.step(1.0f / 60);
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        // The whole way round the wall, not the straight 10 m.
        EXPECT_GT(agent.remainingDistance(), 2 * std::hypot(5.0f, kWallEndZ) - 1);

        // Gathered frame by frame, because an agent could clip the wall or exceed its speed midway
        // and still finish in the right place.
        bool crossedWall = false;
        float maxSpeed = 0;
        run(world, 20, [&] {
            crossedWall |= insideWall(at(agent));
            maxSpeed = std::max(maxSpeed, flat(agent.velocity()));
            return !agent.hasPath();
        });
        EXPECT_FALSE(crossedWall);
        EXPECT_FALSE(agent.hasPath());
        EXPECT_LE(maxSpeed, agent.speed + 0.01f);
        float left = distance(at(agent), goal);
        // Stopping distance 0 allows 0.1 m of error and 2 allows 2.05 m; the lower bound below
        // then asks for at least 1.7 m in the latter case.
        EXPECT_LE(left, std::max(c.stoppingDistance, 0.05f) + 0.05f);
        // It stopped where its stopping distance begins, not at the goal itself.
        if (c.stoppingDistance > 0) {
            EXPECT_GE(left, c.stoppingDistance - 0.3f);
        }
        // The remaining distance is still measured to the goal once the path is gone: about 2 m
        // for a stopping distance of 2, not 0.
        EXPECT_NEAR(agent.remainingDistance(), left, 0.01f);

        // And it stays there.
        Vec3 stopped = at(agent);
        run(world, 1);
        EXPECT_TRUE(nearlyEqual(at(agent), stopped, 0.01f));
        // Each case spawns its own walker, so the old one must go or it would stand at the goal in
        // the next one's way.
        world.destroy(agent.gameObject());
        world.step(1.0f / 60);
    }
}

TEST_F(NavAgents, StopHaltsOnTheSpotAndResumeWalksOn) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({-8, 0, 0});
    agent.setDestination({8, 0, 0});
    run(world, 1);
    // The agent must really be moving here, or the halt below would prove nothing.
    ASSERT_GT(flat(agent.velocity()), 1.0f);

    agent.stop();
    EXPECT_TRUE(agent.isStopped());
    Vec3 held = at(agent);
    run(world, 1);
    EXPECT_TRUE(nearlyEqual(at(agent), held, 0.01f));
    EXPECT_LT(flat(agent.velocity()), 0.01f);
    EXPECT_TRUE(agent.hasPath()); // the path is kept while stopped
    // A new destination while stopped is planned but not walked.
    agent.setDestination({8, 0, 4});
    run(world, 0.5f);
    EXPECT_TRUE(nearlyEqual(at(agent), held, 0.01f));

    agent.resume();
    run(world, 10, [&] { return !agent.hasPath(); });
    // The two destinations lie 4 m apart in z, so arriving here shows that the one set during the
    // stop replaced the first.
    EXPECT_LT(distance(at(agent), {8, 0, 4}), 0.15f);
}

TEST_F(NavAgents, StoppedBeforeEnablingStaysStill) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    GameObject& o = world.createObject("enemy");
    o.transform().setPosition({0, 0, 0});
    // Deactivated before the component is added, so stop() reaches an agent that has not been
    // enabled yet; the stop has to survive the activation that follows.
    o.setActive(false);
    NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
    agent.stop(); // as an enemy does when it is created, before its room wakes it
    o.setActive(true);
    agent.setDestination({5, 0, 0});
    run(world, 1);
    EXPECT_TRUE(nearlyEqual(at(agent), {0, 0, 0}, 0.01f));
    agent.resume();
    run(world, 1);
    EXPECT_GT(at(agent).x, 1.0f);
}

TEST_F(NavAgents, DestinationOffTheMeshGoesToItsNearestPoint) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({0, 0, 0});
    const Vec3 faraway{40, 3, 3};
    ASSERT_TRUE(agent.setDestination(faraway));
    // The second argument is the reach along each axis. The floor ends 30 m short of x = 40 and 3
    // m below the point, so 40 and 4 are enough to find it.
    auto nearest = nav.nearestPoint(faraway, {40, 4, 4});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_TRUE(nearlyEqual(agent.destination(), *nearest, 0.01f));
    // The floor ends at x = 10; its walkable part keeps the agent radius and a voxel from it.
    EXPECT_GT(nearest->x, 10 - agent.radius - 2 * nav.settings().cellSize);
    EXPECT_NEAR(nearest->z, 3, 0.01f);
    run(world, 10, [&] { return !agent.hasPath(); });
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(distance(at(agent), *nearest), 0.1f);
}

TEST_F(NavAgents, UnreachableDestinationEndsAtTheClosestReachablePoint) {
    // This wall covers z = -10 to 6 and the box added below covers z = 6 to 10, which leaves no
    // gap.
    NavGeometry g = walledRoom();
    // Close the way round: the wall now spans the whole room.
    g.addBox(Mat4::translation({0, 1.5f, 8}), {2 * kWallHalfThickness, 3, 4}, false);
    ASSERT_TRUE(nav.build(g));
    NavMeshAgent& agent = spawn({-5, 0, 0});
    agent.setDestination({5, 0, 0});
    // Having no path is also true while a plan is pending, so both are checked; otherwise the run
    // could end before the agent sets off.
    run(world, 10, [&] { return !agent.hasPath() && !agent.pathPending(); });
    EXPECT_LT(at(agent).x, 0);
    // Half the wall plus a 0.5 m agent radius puts the stop at x = -0.75, give or take 0.2.
    EXPECT_NEAR(at(agent).x, -kWallHalfThickness - 0.5f, 0.2f);
}

TEST_F(NavAgents, CrossingAgentsKeepApart) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& a = spawn({-5, 0, 0}, "a");
    // The 0.1 m offset in z keeps the two from meeting exactly head on, where neither side would
    // be the shorter way round.
    NavMeshAgent& b = spawn({5, 0, 0.1f}, "b");
    a.setDestination({5, 0, 0});
    b.setDestination({-5, 0, 0});
    float closest = 100;
    run(world, 15, [&] {
        closest = std::min(closest, flat(at(a) - at(b)));
        return !a.hasPath() && !b.hasPath();
    });
    // Some overlap is tolerated: with two radii of 0.5 m the centres must stay more than 0.8 m
    // apart.
    EXPECT_GT(closest, 0.8f * (a.radius + b.radius));
    EXPECT_LT(distance(at(a), {5, 0, 0}), 0.3f);
    EXPECT_LT(distance(at(b), {-5, 0, 0}), 0.3f);
}

TEST_F(NavAgents, TimeScaleZeroFreezesAgents) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({-8, 0, 0});
    agent.setDestination({8, 0, 0});
    run(world, 0.5f);
    Vec3 frozen = at(agent);
    world.setTimeScale(0);
    // The world is still stepped by 1/60 s per frame; the scale alone holds the agent, hence the
    // exact comparison.
    run(world, 1);
    EXPECT_EQ(at(agent), frozen);
    world.setTimeScale(1);
    run(world, 0.5f);
    EXPECT_GT(at(agent).x, frozen.x + 0.5f);
}

TEST_F(NavAgents, TurnsTowardsItsMotion) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({0, 0, -5});
    agent.setDestination({0, 0, 5}); // facing +z already: no turn needed
    // Yaw 180 faces -z, away from the goal, so it takes the agent's own turning to bring forward
    // back to +z. The 0.95 below allows about 18 degrees of error.
    agent.transform().setRotation(Quat::euler(0, 180, 0));
    run(world, 2);
    Vec3 f = agent.transform().forward();
    EXPECT_GT(f.z, 0.95f);

    agent.updateRotation = false;
    agent.transform().setRotation(Quat::euler(0, 90, 0));
    // The walk is along -z while the object faces +x, so any turning towards the motion would
    // show.
    agent.setDestination({0, 0, -5});
    run(world, 2);
    EXPECT_GT(agent.transform().forward().x, 0.95f);
}

TEST_F(NavAgents, LeavesTheCrowdWhenDeactivatedOrDestroyed) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({-8, 0, 0});
    NavMeshAgent& other = spawn({-8, 0, 4}, "other");
    agent.setDestination({8, 0, 0});
    other.setDestination({8, 0, 4});
    run(world, 0.5f);
    EXPECT_EQ(nav.agentCount(), 2u);
    EXPECT_EQ(nav.crowdAgentCount(), 2u);

    // Leaving and rejoining the crowd take effect inside setActive: the counts are checked before
    // the world is stepped again.
    agent.gameObject().setActive(false);
    EXPECT_EQ(nav.crowdAgentCount(), 1u);
    EXPECT_FALSE(agent.hasPath());
    Vec3 parked = at(agent);
    run(world, 0.5f);
    EXPECT_EQ(at(agent), parked);
    agent.gameObject().setActive(true);
    EXPECT_EQ(nav.crowdAgentCount(), 2u);

    // Destroyed mid-walk, both the whole object and a lone component.
    world.destroy(agent.gameObject());
    // This removes the component and not its object, and the nav system must forget the agent all
    // the same.
    world.destroy(other);
    run(world, 0.5f);
    EXPECT_EQ(nav.agentCount(), 0u);
    EXPECT_EQ(nav.crowdAgentCount(), 0u);
}

TEST_F(NavAgents, FollowsItsObjectWhenTheGameMovesIt) {
    ASSERT_TRUE(nav.build(floorOf(20)));
    NavMeshAgent& agent = spawn({-8, 0, -8});
    agent.setDestination({8, 0, 8});
    run(world, 0.5f);
    // Written straight to the transform, without telling the agent. It must take up the new
    // position, not pull the object back, and keep its destination.
    agent.transform().setPosition({6, 0, 6}); // a teleport
    world.step(1.0f / 60);
    EXPECT_LT(distance(at(agent), {6, 0, 6}), 0.2f);
    run(world, 3, [&] { return !agent.hasPath(); });
    EXPECT_LT(distance(at(agent), {8, 0, 8}), 0.15f);

    // The point is 2 m above the floor; the warp puts the agent on the mesh at y = 0.
    EXPECT_TRUE(agent.warp({-3, 2, 1}));
    EXPECT_TRUE(nearlyEqual(at(agent), {-3, 0, 1}, 0.05f));
    EXPECT_FALSE(agent.hasPath());

    // A warp to nowhere near the mesh fails and changes nothing: the agent walks on.
    agent.setDestination({3, 0, 1});
    // One step lets the plan finish, so there is a path for the failed warp to leave alone.
    world.step(1.0f / 60);
    ASSERT_TRUE(agent.hasPath());
    Vec3 before = at(agent);
    EXPECT_FALSE(agent.warp({50, 0, 0}));
    EXPECT_EQ(at(agent), before);
    EXPECT_TRUE(agent.hasPath());
    run(world, 5, [&] { return !agent.hasPath(); });
    EXPECT_LT(distance(at(agent), {3, 0, 1}), 0.15f);
}

TEST_F(NavAgents, KeepWalkingThroughARebuildAndWaitForALateMesh) {
    // Enabled before there is any mesh: it joins the crowd once one is built.
    NavMeshAgent& early = spawn({-8, 0, 0});
    // Accepted without a mesh and kept pending, so the caller need not ask again after the build.
    EXPECT_TRUE(early.setDestination({8, 0, 0}));
    run(world, 0.2f);
    EXPECT_FALSE(early.isOnNavMesh());
    EXPECT_TRUE(early.pathPending());

    ASSERT_TRUE(nav.build(floorOf(20)));
    // The build itself places waiting agents on the mesh; no step comes in between.
    EXPECT_TRUE(early.isOnNavMesh());
    run(world, 1);
    EXPECT_GT(at(early).x, -7);
    ASSERT_TRUE(nav.build(walledRoom()));
    // The wall now crosses the straight line to the goal. The path must also hold from the first
    // frame after the rebuild, or this run would end at once, far from x = 8.
    run(world, 15, [&] { return !early.hasPath(); });
    EXPECT_LT(distance(at(early), {8, 0, 0}), 0.15f);
}
