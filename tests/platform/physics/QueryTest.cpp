/*
 * Places colliders in a small world and checks what the overlap, sphere cast and ray queries of
 * PhysicsWorld return: which colliders, in what order and at what distance. Shapes made with the
 * fixture's helpers are usually followed by step() before the first query, and the results are
 * compared by object name or by distance. The table tests build a World of their own for each case
 * and query right after endBatch(), with no step. Overlap results are sorted by the distance to
 * the surface, which is 0 for a shape that holds the query's centre.
 */
#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/Layers.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using physics_test::PhysicsFixture;
using testsupport::LogCapture;

namespace {

using Names = std::vector<std::string>;

class QueryTest : public PhysicsFixture {};

// Distances run to the surface, not the centre: zone 1 - 0.5 = 0.5, near 1, wall 2 and far 2.5.
// The sphere called outside is 4.5 away and beyond the radius of 3.
TEST_F(QueryTest, OverlapSphereFiltersByMaskAndTriggersAndSortsByDistanceThenId) {
    // Created far to near so that creation order and distance order differ.
    sphere("far", {3, 0, 0}, 0.5f, false, kStrikeableLayer);
    // Its near face is at z -2, which puts it between near and far, so the unmasked query has to
    // sort a box among spheres. Being on layer 1, it drops out of the strike mask.
    box("wall", {0, 0, -2.5f}, {4, 2, 1}, false, 1);
    sphere("near", {1.5f, 0, 0}, 0.5f, false, kStrikeableLayer);
    sphere("zone", {0, 0, 1}, 0.5f, true, kStrikeableLayer);
    // Two containing the centre are both at distance 0: the older comes first.
    sphere("insideB", {0.1f, 0, 0}, 0.5f, false, kStrikeableLayer);
    sphere("insideA", {-0.1f, 0, 0}, 0.5f, false, kStrikeableLayer);
    sphere("outside", {5, 0, 0}, 0.5f, false, kStrikeableLayer);
    step();

    const auto strike = layerBit(kStrikeableLayer);
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 3)),
              (Names{"insideB", "insideA", "zone", "near", "wall", "far"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 3, strike)),
              (Names{"insideB", "insideA", "zone", "near", "far"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 3, strike, false)),
              (Names{"insideB", "insideA", "near", "far"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 3, layerBit(1))), (Names{"wall"}));
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 3, layerBit(7)).empty());

    // This is the default for calls that give no trigger argument: the same call that found the
    // zone above now leaves it out.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 3, strike)),
              (Names{"insideB", "insideA", "near", "far"}));
}

TEST_F(QueryTest, QueriesIgnoreTheLayerMatrix) {
    // The matrix is about pairs of objects; a query has no layer and finds whatever its mask
    // names, however the target's own layer is set to meet others.
    sphere("enemy", {1, 0, 0}, 0.5f, false, kStrikeableLayer);
    // The loop includes the sphere's own layer, so after it the matrix lets this layer meet
    // nothing at all.
    for (int layer = 0; layer < kLayerCount; ++layer)
        physics.setLayerCollision(kStrikeableLayer, layer, false);
    step();
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1, layerBit(kStrikeableLayer))),
              (Names{"enemy"}));
    EXPECT_TRUE(physics.sphereCast({-3, 0, 0}, 0.2f, {1, 0, 0}, 10, layerBit(kStrikeableLayer)));
    EXPECT_TRUE(physics.raycast({-3, 0, 0}, {1, 0, 0}, 10, layerBit(kStrikeableLayer)));
}

// The centres lie 0.5 from the query point and the radius is 0.6, so all six distances are 0 and
// only the age of the colliders can decide the order.
TEST_F(QueryTest, OrderStaysTheSameWhenCollidersRejoinInAnotherOrder) {
    for (int i = 0; i < 6; ++i)
        sphere(std::string("s").append(std::to_string(i)), {float(i % 2), 0, 0},
               0.6f); // all hold the centre
    step();
    auto first = names(physics.overlapSphere({0.5f, 0, 0}, 1));
    ASSERT_EQ(first.size(), 6u);
    // Re-joining changes Bullet's internal order, not the results'.
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) {
        (*it)->setActive(false);
        (*it)->setActive(true);
    }
    step();
    EXPECT_EQ(names(physics.overlapSphere({0.5f, 0, 0}, 1)), first);
    // Comparing the two lists shows only that the order is stable; this pins it to the order of
    // creation.
    EXPECT_EQ(first, (Names{"s0", "s1", "s2", "s3", "s4", "s5"}));
}

TEST_F(QueryTest, OverlapCapsuleCoversTheSegmentAndItsEnds) {
    // The sword sweep of the second skill: radius 1 from p to p + (0, 0, 1.5).
    sphere("ahead", {0, 0, 2.2f}, 0.2f);    // 0.5 from the segment's end
    // Also reached from the origin alone: its centre is about 1.17 away, less 0.2 gives 0.97, just
    // under the radius of 1. That is why the capsule without length still finds it, after behind
    // at 0.6.
    sphere("side", {0.9f, 0, 0.75f}, 0.2f); // 0.7 from the segment
    sphere("behind", {0, 0, -0.8f}, 0.2f);  // 0.6
    // 1.3 past the segment's end, less its radius 0.2, leaves 1.1: just out of reach. The next
    // sphere misses sideways with 1.5 - 0.2 = 1.3.
    sphere("beyond", {0, 0, 2.8f}, 0.2f);
    sphere("wide", {1.5f, 0, 0.75f}, 0.2f);
    step();
    EXPECT_EQ(names(physics.overlapCapsule({0, 0, 0}, {0, 0, 1.5f}, 1)),
              (Names{"ahead", "behind", "side"}));
    // A capsule with both ends at one point is a sphere.
    EXPECT_EQ(names(physics.overlapCapsule({0, 0, 0}, {0, 0, 0}, 1)), (Names{"behind", "side"}));
}

// The boxes are created out of path order, so the order of the hits can't come from the order of
// creation.
TEST_F(QueryTest, SphereCastAllReportsEveryHitInPathOrder) {
    box("second", {6, 0, 0}, {1, 1, 1});
    box("first", {3, 0, 0}, {1, 1, 1});
    // Its underside is at y 2.5 while the swept sphere reaches only y 0.5.
    box("aside", {4, 3, 0}, {1, 1, 1});
    // The sphere would touch its face at x 11.5 after 11 m, one more than the cast covers.
    box("past", {12, 0, 0}, {1, 1, 1});
    sphere("start", {0, 0, 0}, 0.2f);
    // Stands between first and second, so it would be the third hit if the mask did not leave out
    // layer 9.
    box("masked", {4.5f, 0, 0}, {1, 1, 1}, false, 9);
    step();

    // The direction has length 2, yet the distances below are in metres along the path: only its
    // heading counts, and 10 stays the length of the cast.
    auto hits = physics.sphereCastAll({0, 0, 0}, 0.5f, {2, 0, 0}, 10, ~layerBit(9));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "start");
    // A shape the sphere already overlaps at the start counts as a hit at distance 0 and comes
    // first.
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "first");
    EXPECT_NEAR(hits[1].distance, 2.0f, 0.01f); // face at x 2.5, sphere radius 0.5
    EXPECT_NEAR(hits[1].point.x, 2.5f, 0.01f);
    EXPECT_TRUE(nearlyEqual(hits[1].normal, {-1, 0, 0}, 0.01f));
    EXPECT_EQ(hits[2].collider->gameObject().name(), "second");
    EXPECT_NEAR(hits[2].distance, 5.0f, 0.01f);

    // The nearest one alone.
    auto nearest = physics.sphereCast({-2, 0, 0}, 0.5f, {1, 0, 0}, 10, ~layerBit(9));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->collider->gameObject().name(), "start");
    // The centres are 2 m apart and the surfaces meet when 0.5 + 0.2 = 0.7 is left, after 1.3 m.
    EXPECT_NEAR(nearest->distance, 1.3f, 0.01f);
    EXPECT_FALSE(physics.sphereCast({0, 5, 0}, 0.5f, {1, 0, 0}, 3));
    // No direction: only what overlaps where the sphere is.
    EXPECT_EQ(physics.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}, 10).size(), 1u);
}

TEST_F(QueryTest, RaycastFindsTheFirstSurface) {
    box("wall", {0, 0, 5}, {4, 4, 1});
    box("behind", {0, 0, 8}, {4, 4, 1});
    step();
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(nearlyEqual(hit->normal, {0, 0, -1}, 1e-3f));
    // The face is at z 4.5, so a ray of 4 m ends half a metre short of it.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20));
}

// Setting a Transform does not reach the queries by itself. step() or syncTransforms() brings the
// poses over, and a collider's own syncTransform() does it for that one.
TEST_F(QueryTest, QueriesSeeMovesAfterTheStepOrAnExplicitSync) {
    auto& bat = sphere("bat", {10, 0, 0}, 0.5f);
    step();
    bat.transform().setPosition({0, 0, 0});
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 0.5f).empty());
    physics.syncTransforms();
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.5f)), (Names{"bat"}));
    bat.transform().setPosition({0, 5, 0});
    bat.syncTransform();
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 0.5f).empty());
    // Disabled colliders are not found.
    bat.transform().setPosition({0, 0, 0});
    // Without this step the physics would still hold the bat at y 5, and the empty result below
    // would say nothing about disabling. Disabling itself needs no step.
    step();
    bat.setEnabled(false);
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 0.5f).empty());
}

TEST_F(QueryTest, MeshCollidersFromPrimitivesAndTriangles) {
    struct Case {
        const char* what;
        std::string primitive;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        Vec3 scale;
        Vec3 from, direction;
        float expected; // distance to the surface, or -1 for a miss
    };
    // At scale 1 the plane reaches 5 m from its centre, so x 4.5 hits and x 5.5 misses; scale 2
    // brings x 9 inside. The triangle covers x + z up to 2: 0.5 + 0.5 is on it, 1.5 + 1.5 is not.
    // The cross product of its edges points down, so the ray from above must also hit a triangle
    // from behind.
    const std::vector<Case> cases = {
        {"plane from above", "plane", {}, {}, {1, 1, 1}, {4.5f, 3, 4.0f}, {0, -1, 0}, 3},
        {"plane ends at 5 m", "plane", {}, {}, {1, 1, 1}, {5.5f, 3, 0}, {0, -1, 0}, -1},
        {"scaled plane", "plane", {}, {}, {2, 1, 2}, {9, 3, 0}, {0, -1, 0}, 3},
        {"box side", "box", {}, {}, {1, 1, 1}, {-3, 0, 0}, {1, 0, 0}, 2.5f},
        // The cylinder is 24-sided: its flat sides lie up to 0.02 inside the round one.
        {"cylinder side", "cylinder", {}, {}, {1, 1, 1}, {-3, 0.9f, 0.1f}, {1, 0, 0}, 2.5f},
        {"cylinder top", "cylinder", {}, {}, {1, 1, 1}, {0.1f, 3, 0.05f}, {0, -1, 0}, 2},
        {"triangle",
         "",
         {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}},
         {0, 1, 2},
         {1, 1, 1},
         {0.5f, 1, 0.5f},
         {0, -1, 0},
         1},
        {"beside the triangle",
         "",
         {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}},
         {0, 1, 2},
         {1, 1, 1},
         {1.5f, 1, 1.5f},
         {0, -1, 0},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto& p = w.addSystem<PhysicsWorld>();
        // The batch holds back the collider's joining until endBatch(), so the mesh is built from
        // the fields set here and not from the defaults.
        w.beginBatch();
        GameObject& o = w.createObject("mesh");
        o.transform().setLocalScale(c.scale);
        auto& mesh = o.addComponent<MeshCollider>();
        mesh.primitive = c.primitive;
        mesh.vertices = c.vertices;
        mesh.indices = c.indices;
        mesh.isStatic = true;
        w.endBatch();
        auto hit = p.raycast(c.from, c.direction, 10);
        if (c.expected < 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            // The tolerance is needed for the cylinder: at z 0.1 even a round side of radius 0.5
            // lies at x -0.49, which makes the ray 2.51 long.
            EXPECT_NEAR(hit->distance, c.expected, 0.02f);
        }
    }
}

TEST_F(QueryTest, BrokenMeshesAreReportedAndCollideWithNothing) {
    // Has to exist before endBatch(), where the collider joins and the mesh is checked.
    LogCapture log(LogLevel::info);
    world.beginBatch();
    GameObject& o = object("rubble", {0, 0, 0});
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Two faults at once: five indices are not whole triangles, and 7 names no corner of the
    // three. Each gets its own log line, and no part of the mesh is kept.
    mesh.indices = {0, 1, 7, 0, 1};
    world.endBatch();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].text.find("\"rubble\""), std::string::npos);
    EXPECT_NE(log.lines[0].text.find("multiple of 3"), std::string::npos);
    EXPECT_NE(log.lines[1].text.find("outside"), std::string::npos);
    EXPECT_TRUE(mesh.triangleCorners().empty());
    EXPECT_FALSE(physics.raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));

    // A new number of indices is noticed at the next step.
    mesh.indices = {0, 1, 2};
    step();
    EXPECT_TRUE(physics.raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    // Corners edited in place take effect once a rebuild is asked for.
    for (Vec3& v : mesh.vertices)
        v.x += 10;
    // The step compares the number of indices, which did not change, so the ray below still hits
    // the old triangle.
    step();
    EXPECT_TRUE(physics.raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    mesh.rebuild();
    step();
    EXPECT_FALSE(physics.raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    EXPECT_TRUE(physics.raycast({10.2f, 1, 0.2f}, {0, -1, 0}, 5));
}

// The default capsule ends 1 m from its centre along the axis and 0.5 m across. A y scale of 2
// moves the end to 2 m, between the probes at 1.95 and 2.05.
TEST_F(QueryTest, CapsuleAxisAndScale) {
    struct Case {
        int direction;
        Vec3 scale;
        Vec3 probe; // a point just inside the expected end
        Vec3 outside;
    };
    const std::vector<Case> cases = {
        // Radius 0.5, 2 m from end to end.
        {CapsuleCollider::x, {1, 1, 1}, {0.95f, 0, 0}, {0, 0.55f, 0}},
        {CapsuleCollider::y, {1, 1, 1}, {0, 0.95f, 0}, {0.55f, 0, 0}},
        {CapsuleCollider::z, {1, 1, 1}, {0, 0, 0.95f}, {0, 0.55f, 0}},
        {CapsuleCollider::y, {1, 2, 1}, {0, 1.95f, 0}, {0, 2.05f, 0}},
        // Radius 1 across, which leaves no straight part: a sphere.
        {CapsuleCollider::y, {2, 1, 1}, {0.95f, 0, 0}, {1.05f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        World w;
        auto& p = w.addSystem<PhysicsWorld>();
        w.beginBatch();
        GameObject& o = w.createObject("capsule");
        o.transform().setLocalScale(c.scale);
        auto& cap = o.addComponent<CapsuleCollider>();
        cap.direction = c.direction;
        w.endBatch();
        // A radius of 1 mm makes the overlap practically a test of a single point.
        EXPECT_EQ(p.overlapSphere(c.probe, 0.001f).size(), 1u);
        EXPECT_TRUE(p.overlapSphere(c.outside, 0.001f).empty());
    }
}

TEST_F(QueryTest, SmallFastSweepsDoNotTunnelThroughThinWalls) {
    // A spark of radius 2 cm covering 1.5 m per step, and a wall 5 cm thick between two steps.
    box("pane", {0.7f, 1, 0}, {0.05f, 2, 2});
    step();
    Vec3 at{-0.4f, 1, 0};
    // The pane spans x 0.675 to 0.725, while the spark stands at -0.4 and then at 1.1. Neither
    // overlap touches it, so only a cast along the path can find it.
    EXPECT_TRUE(physics.overlapSphere(at, 0.02f).empty());
    EXPECT_TRUE(physics.overlapSphere(at + Vec3{1.5f, 0, 0}, 0.02f).empty());
    auto hit = physics.sphereCast(at, 0.02f, {1, 0, 0}, 1.5f, kAllLayers, false);
    ASSERT_TRUE(hit);
    // Path from -0.4 to the near face at 0.675, less the spark's radius: 1.055. The ray has no
    // radius and goes 1.075.
    EXPECT_NEAR(hit->distance, 0.7f - 0.025f - 0.02f + 0.4f, 0.005f);
    auto ray = physics.raycast(at, {1, 0, 0}, 1.5f, kAllLayers, false);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->distance, 0.7f - 0.025f + 0.4f, 0.005f);
}

} // namespace
