// Gates in the navmesh: a shut doorway keeps paths and walking agents out, an open one lets them
// through, and the state holds across a rebuild.

#include "platform/nav/NavMeshGate.h"

#include "NavScenes.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace navtest;

namespace {

// Two halves of a 20 x 20 floor, north (z > 0) and south, parted by a wall along z = 0 with a
// 2.6 m doorway at x = 0. With `wayRound` the wall stops 3 m short of the east edge.
NavGeometry doorwayLevel(bool wayRound) {
    NavGeometry g = floorOf(20);
    const float east = wayRound ? 7.0f : 10.0f;
    const float westLength = 10 - 1.3f, eastLength = east - 1.3f;
    g.addBox(Mat4::translation({-1.3f - westLength / 2, 1.5f, 0}), {westLength, 3, 0.6f}, false);
    g.addBox(Mat4::translation({1.3f + eastLength / 2, 1.5f, 0}), {eastLength, 3, 0.6f}, false);
    return g;
}

const Vec3 kSouth{0, 0, -6}, kNorth{0, 0, 6};

class NavGate : public ::testing::TestWithParam<bool> {
protected:
    World world;
    NavMeshWorld& nav = world.addSystem<NavMeshWorld>();
    NavMeshGate& gate = makeGate();

    NavMeshGate& makeGate() {
        GameObject& door = world.createObject("door");
        auto& g = door.addComponent<NavMeshGate>();
        g.center = {0, 1, 0};
        g.size = {2.6f, 2, 1.2f};
        return g;
    }
    bool build(bool wayRound) {
        NavGeometry g = doorwayLevel(wayRound);
        gate.appendTo(g);
        return nav.build(g);
    }
    // Whether the path from south to north passes the doorway (or the east end of the wall).
    static bool throughDoorway(const std::vector<Vec3>& path) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Vec3 a = path[i - 1], b = path[i];
            if ((a.z < 0) == (b.z < 0)) continue;
            const float t = a.z / (a.z - b.z);
            if (std::abs(a.x + (b.x - a.x) * t) < 1.3f) return true;
        }
        return false;
    }
};

} // namespace

TEST_P(NavGate, ClosedDoorwayIsRefusedOrWalkedRoundAndOpenAgain) {
    const bool wayRound = GetParam();
    ASSERT_TRUE(build(wayRound));
    EXPECT_FALSE(nav.gatePolygons(gate).empty()) << "the doorway's floor is the gate's own";
    ASSERT_TRUE(throughDoorway(nav.findPath(kSouth, kNorth)));

    gate.close();
    const std::vector<Vec3> shut = nav.findPath(kSouth, kNorth);
    if (wayRound) {
        ASSERT_FALSE(shut.empty()) << "the east end of the wall is still open";
        EXPECT_FALSE(throughDoorway(shut));
    } else {
        EXPECT_TRUE(shut.empty());
        EXPECT_TRUE(nav.raycast(kSouth, kNorth).hit);
    }
    // Nothing snaps into the shut doorway either.
    const auto nearest = nav.nearestPoint({0, 0, 0}, {1, 2, 0.5f});
    EXPECT_TRUE(!nearest || std::abs(nearest->z) > 0.3f);

    gate.open();
    EXPECT_TRUE(throughDoorway(nav.findPath(kSouth, kNorth)));
}

TEST_P(NavGate, AgentWalkingThroughStopsShortOfTheShutDoorwayAndGoesOnWhenItOpens) {
    ASSERT_TRUE(build(GetParam()));
    GameObject& walker = world.createObject("enemy");
    walker.transform().setPosition({0, 0, -8});
    auto& agent = walker.addComponent<NavMeshAgent>();
    agent.setDestination(kNorth);
    run(world, 0.5f);
    gate.close();
    bool crossedInDoorway = false;
    run(world, 8, [&] {
        const Vec3 p = walker.transform().position();
        crossedInDoorway = crossedInDoorway || (std::abs(p.x) < 1.3f && std::abs(p.z) < 0.3f);
        return false;
    });
    EXPECT_FALSE(crossedInDoorway);
    if (GetParam()) {
        EXPECT_GT(walker.transform().position().z, 5.0f) << "round the end of the wall";
    } else {
        EXPECT_LT(walker.transform().position().z, -0.3f) << "kept on the south side";
        gate.open();
        agent.setDestination(kNorth);
        run(world, 8);
        EXPECT_GT(walker.transform().position().z, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Nav, NavGate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WayRound" : "OnlyWay"; });

TEST(NavGateBuild, AClosedGateStaysClosedOnEveryNewMeshAndADisabledOneBlocksNothing) {
    World world;
    GameObject& floorObject = world.createObject("floor");
    floorObject.transform().setPosition({0, -0.25f, 0});
    auto& floor = floorObject.addComponent<NavMeshSource>();
    floor.size = {20, 0.5f, 20};
    for (float x : {-5.65f, 5.65f}) {
        GameObject& wall = world.createObject("wall");
        wall.transform().setPosition({x, 1.5f, 0});
        auto& w = wall.addComponent<NavMeshSource>();
        w.kind = NavSourceKind::obstacleBox;
        w.size = {8.7f, 3, 0.6f};
    }
    // A doorway turned a quarter: the gate's box turns with its object.
    GameObject& door = world.createObject("door");
    door.transform().setPosition({0, 0, 0});
    door.transform().setRotation(Quat::euler(0, 90, 0));
    auto& gate = door.addComponent<NavMeshGate>();
    gate.center = {0, 1, 0};
    gate.size = {1.2f, 2, 2.6f};
    gate.close();

    auto& surface = world.createObject("surface").addComponent<NavMeshSurface>();
    NavMeshWorld& nav = *world.system<NavMeshWorld>();
    EXPECT_FALSE(nav.isReachable(kSouth, kNorth));
    ASSERT_TRUE(surface.buildFrom(world));
    EXPECT_FALSE(nav.isReachable(kSouth, kNorth));

    door.setActive(false);
    EXPECT_TRUE(nav.isReachable(kSouth, kNorth));
    // Still gathered while asleep, so it shuts again when it wakes.
    ASSERT_TRUE(surface.buildFrom(world));
    door.setActive(true);
    EXPECT_FALSE(nav.isReachable(kSouth, kNorth));
    gate.open();
    EXPECT_TRUE(nav.isReachable(kSouth, kNorth));
}
