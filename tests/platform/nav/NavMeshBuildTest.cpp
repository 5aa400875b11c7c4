/*
 * Builds navmeshes from small box levels and checks them through the path, raycast, nearest-point
 * and reachability queries. The wall tests run once per tile layout on a bare NavMeshWorld, and
 * the query tests likewise need no game world. The surface test goes a level higher: source
 * components in a World are gathered with their transforms and built when the surface is enabled.
 * The last test checks that the registry can create the nav components and fill their fields from
 * JSON.
 */
#include "NavScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace navtest;
using testsupport::LogCapture;

namespace {

// One parameter set: a tile size of 0 builds the mesh as a single tile, and the name becomes the
// test's suffix.
struct Layout {
    const char* name;
    int tileSize;
};

class NavMeshLayouts : public ::testing::TestWithParam<Layout> {
protected:
    NavMeshWorld nav;
    // Runs before each test body, so the tile size is in place by the time build() is called.
    void SetUp() override {
        NavMeshSettings s;
        s.tileSize = GetParam().tileSize;
        nav.setSettings(s);
    }
};

} // namespace

TEST_P(NavMeshLayouts, PathGoesRoundTheEndOfTheWall) {
    LogCapture log(LogLevel::info);
    ASSERT_TRUE(nav.build(walledRoom()));
    EXPECT_GT(nav.polygonCount(), 0);
    // The text is matched up to the build time, which differs from run to run.
    EXPECT_TRUE(log.contains("nav: built navmesh of " + std::to_string(nav.polygonCount()) +
                             " polygons in "));
    if (GetParam().tileSize > 0) {
        EXPECT_GT(nav.tileCount(), 1);
    }

    std::vector<Vec3> path = nav.findPath({-5, 0, 0}, {5, 0, 0});
    // Two points would be a straight line through the wall, so a way round needs at least one
    // corner between them.
    ASSERT_GE(path.size(), 3u);
    EXPECT_TRUE(nearlyEqual(path.front(), {-5, 0, 0}, 0.1f));
    EXPECT_TRUE(nearlyEqual(path.back(), {5, 0, 0}, 0.1f));
    float furthestNorth = -100;
    // Each leg is sampled at about 50 points: 0.2 m apart on a 10 m leg, finer than the 0.5 m
    // wall. The last point is left out of the maximum, but it lies near z = 0 and could not raise
    // it.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        furthestNorth = std::max(furthestNorth, path[i].z);
        // No leg of the path cuts through the wall.
        for (float t = 0; t <= 1; t += 0.02f)
            EXPECT_FALSE(insideWall(lerp(path[i], path[i + 1], t)));
    }
    EXPECT_GT(furthestNorth, kWallEndZ);
    EXPECT_TRUE(nav.isReachable({-5, 0, 0}, {5, 0, 0}));
}

TEST_P(NavMeshLayouts, RaycastStopsAtTheWallAndPassesItsEnd) {
    ASSERT_TRUE(nav.build(walledRoom()));
    NavRaycastHit blocked = nav.raycast({-5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(blocked.hit);
    // The walkable edge keeps the agent radius (0.5) off the wall's face.
    EXPECT_NEAR(blocked.position.x, -kWallHalfThickness - 0.5f, 0.2f);
    // The normal points back towards the start of the ray, which came from -x.
    EXPECT_LT(blocked.normal.x, -0.9f);
    // 5 - 0.25 - 0.5 = 4.25 m from the start, matching a hit at x = -0.75.
    EXPECT_NEAR(blocked.distance, 5 - kWallHalfThickness - 0.5f, 0.2f);

    // z = 8 runs midway between the wall's end at 6 and the room's edge at 10. An unblocked ray
    // reports its own end point as the position.
    NavRaycastHit clear = nav.raycast({-5, 0, 8}, {5, 0, 8});
    EXPECT_FALSE(clear.hit);
    EXPECT_TRUE(nearlyEqual(clear.position, {5, 0, 8}, 0.05f));
}

// The lambda turns each layout's name into the test name, which GoogleTest requires to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Nav, NavMeshLayouts,
                         ::testing::Values(Layout{"singleTile", 0}, Layout{"tiled", 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshQueries, NearestPointAndUnreachablePlaces) {
    NavMeshWorld nav;
    NavGeometry g = floorOf(10);
    // An island the floor does not touch: 8 m east of it.
    g.addBox(Mat4::translation({14, -0.25f, 0}), {4, 0.5f, 4}, true);
    ASSERT_TRUE(nav.build(g));

    auto above = nav.nearestPoint({1, 1.5f, 2});
    ASSERT_TRUE(above.has_value());
    EXPECT_TRUE(nearlyEqual(*above, {1, 0, 2}, 0.05f));
    // One metre outside the walkable edge at x = 4.5 is still within the default reach; x = 30
    // below is not, until a wider reach is passed.
    auto edge = nav.nearestPoint({5.5f, 0, 0});
    ASSERT_TRUE(edge.has_value());
    // The floor's edge less the agent radius, and a voxel or so.
    EXPECT_LE(edge->x, 4.5f + 0.01f);
    EXPECT_GE(edge->x, 4.5f - 2 * nav.settings().cellSize);
    EXPECT_FALSE(nav.nearestPoint({30, 0, 0}).has_value());
    EXPECT_TRUE(nav.nearestPoint({30, 0, 0}, {30, 4, 2}).has_value());

    EXPECT_TRUE(nav.isReachable({-3, 0, 0}, {3, 0, 0}));
    // Both ends lie on walkable ground, so the refusal comes from the missing connection and not
    // from a failed lookup.
    EXPECT_FALSE(nav.isReachable({0, 0, 0}, {14, 0, 0}));
    EXPECT_TRUE(nav.findPath({0, 0, 0}, {14, 0, 0}).empty());
}

TEST(NavMeshQueries, SolidPillarLeavesNoFloorInsideIt) {
    NavMeshWorld nav;
    NavGeometry g = floorOf(12);
    g.addBox(Mat4::translation({0, 1.5f, 0}), {3, 3, 3}, false);
    ASSERT_TRUE(nav.build(g));
    // From the pillar's middle the nearest floor is outside it, past the agent radius.
    auto p = nav.nearestPoint({0, 0, 0}, {4, 4, 4});
    ASSERT_TRUE(p.has_value());
    // The pillar is square and reaches 1.5 m along both axes, so a point is outside once either
    // coordinate passes that. With the radius and 0.15 m of slack the larger one must be at least
    // 1.85.
    EXPECT_GE(std::max(std::abs(p->x), std::abs(p->z)), 1.5f + 0.5f - 0.15f);
}

TEST(NavMeshQueries, SlopesWalkableUpToTheLimit) {
    struct Case {
        float degrees;
        bool walkable;
    };
    for (Case c : {Case{0, true}, Case{30, true}, Case{60, false}}) {
        NavMeshWorld nav;
        NavGeometry g;
        g.addBox(Mat4::trs({0, 0, 0}, Quat::euler(0, 0, c.degrees), Vec3::one()), {8, 0.2f, 8},
                 true);
        // The build succeeds even when the slope is too steep; the outcome is then a mesh without
        // polygons, not an error.
        ASSERT_TRUE(nav.build(g));
        EXPECT_EQ(nav.polygonCount() > 0, c.walkable) << c.degrees << " degrees";
    }
}

TEST(NavMeshQueries, BrokenGeometryIsRefused) {
    LogCapture log(LogLevel::info);
    NavMeshWorld nav;
    NavGeometry g = floorOf(10);
    // One extra triangle whose first index lies far past the vertices of a single box.
    g.indices.push_back(999);
    g.indices.push_back(0);
    g.indices.push_back(1);
    // The new triangle gets its walkable flag too, so the counts agree and the bad index is the
    // sole ground for refusal.
    g.walkable.push_back(true);
    EXPECT_FALSE(nav.build(g));
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(log.contains("past the last vertex"));

    NavGeometry mismatched = floorOf(10);
    // Here the indices are sound but one triangle has no flag, which must be refused as well.
    mismatched.walkable.pop_back();
    EXPECT_FALSE(nav.build(mismatched));
}

TEST(NavMeshSurfaceTest, GathersSourcesWithTheirWorldTransforms) {
    World world;
    GameObject& level = world.createObject("level");
    level.transform().setLocalPosition({100, 0, 0});
    level.transform().setLocalRotation(Quat::euler(0, 90, 0));
    GameObject& floorObject = world.createObject("floor", &level);
    auto& floor = floorObject.addComponent<NavMeshSource>();
    floor.size = {20, 0.5f, 4}; // long along the level's x, which the turn lays along world z
    // The centre offset lowers the slab by half its height, putting its top at the object's y = 0.
    // In the world it covers x = 98 to 102 and z = -10 to 10.
    floor.center = {0, -0.25f, 0};
    GameObject& crate = world.createObject("crate", &level);
    crate.transform().setLocalPosition({5, 1, 0});
    auto& obstacle = crate.addComponent<NavMeshSource>();
    obstacle.kind = NavSourceKind::obstacleBox;
    // The turn lays the 6 m side along world x, from 97 to 103, wider than the 4 m strip, so no
    // gap is left at either side.
    obstacle.size = {2, 2, 6};
    // An inactive source is not part of the level.
    GameObject& hidden = world.createObject("hidden");
    hidden.addComponent<NavMeshSource>().size = {10, 0.5f, 10};
    hidden.setActive(false);

    // Added after the sources, because enabling the surface is what gathers and builds; sources
    // created later would miss that first mesh.
    auto& surface = world.createObject("surface").addComponent<NavMeshSurface>();
    ASSERT_NE(world.system<NavMeshWorld>(), nullptr); // built when enabled
    NavMeshWorld& nav = *world.system<NavMeshWorld>();
    EXPECT_TRUE(nav.nearestPoint({100, 0, 8}).has_value());
    // This point would be on the floor if the level's turn were ignored, and the origin below if
    // its offset were.
    EXPECT_FALSE(nav.nearestPoint({108, 0, 0}).has_value());
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}).has_value());
    // The crate (at world z = -5 after the turn) fills the strip: no way past it.
    EXPECT_FALSE(nav.isReachable({100, 0, -8}, {100, 0, 0}));
    // The crate ends at z = -4, so both points are on its far side, with open floor between them.
    EXPECT_TRUE(nav.isReachable({100, 0, -1}, {100, 0, 8}));

    hidden.setActive(true);
    // The slab at the origin is active now, so this gathering includes it and the origin gains a
    // mesh.
    ASSERT_TRUE(surface.buildFrom(world));
    EXPECT_TRUE(nav.nearestPoint({0, 0, 0}).has_value());

    // The mesh belongs to the surface: it goes when the surface does, and comes back with it.
    surface.gameObject().setActive(false);
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}).has_value());
    surface.gameObject().setActive(true);
    EXPECT_TRUE(nav.nearestPoint({0, 0, 0}).has_value());
}

namespace {

// The least a field read needs: it finds no objects and drops deferred work, which is enough for
// the enum and number fields read here.
class NullContext : public BindContext {
public:
    std::string where() const override { return "test"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

} // namespace

TEST(NavComponentsTest, AuthoredFieldsReachTheComponents) {
    ComponentRegistry registry;
    registerNavComponents(registry);
    for (const char* name : {"NavMeshSurface", "NavMeshSource", "NavMeshAgent"}) {
        const ComponentType* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name;
        // Each field needs a doc text, so a newly registered field without one fails here by name.
        for (const FieldInfo& f : type->fields)
            EXPECT_FALSE(f.doc.empty()) << name << "." << f.name;
    }

    NullContext ctx;
    std::string err;
    // The component is created through the registry, without a GameObject, and is filled through
    // its field alone.
    auto source = registry.find("NavMeshSource")->create();
    const FieldInfo* kind = registry.find("NavMeshSource")->field("kind");
    ASSERT_TRUE(kind->read(*source, Json("obstacleBox"), ctx, err)) << err;
    EXPECT_EQ(static_cast<NavMeshSource&>(*source).kind, NavSourceKind::obstacleBox);
    EXPECT_FALSE(kind->read(*source, Json("lava"), ctx, err));
    // The error must list the accepted names, shown by a valid kind that was not the one asked
    // for.
    EXPECT_NE(err.find("\"walkablePlane\""), std::string::npos);

    auto surface = registry.find("NavMeshSurface")->create();
    ASSERT_TRUE(registry.find("NavMeshSurface")
                    ->field("agentRadius")
                    ->read(*surface, Json(0.75), ctx, err));
    // The field is registered on the surface but lands in its nested settings. 0.75 is exact in
    // binary, so narrowing it to float loses nothing.
    EXPECT_FLOAT_EQ(static_cast<NavMeshSurface&>(*surface).settings.agentRadius, 0.75f);
}
