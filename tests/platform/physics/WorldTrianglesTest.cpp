// The world-space surfaces colliders hand to the navigation mesh build.

#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Both corners start from the first point, not from zero, so a shape far from the origin is not
// stretched back to it. `front()` needs at least one corner, so the tests assert the triangle
// count first.
Bounds boundsOf(const std::vector<Vec3>& corners) {
    Bounds b{corners.front(), corners.front()};
    for (Vec3 p : corners) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

// Adds half the length of each triangle's edge cross product. Comparing `i + 2` with the size
// keeps the unsigned arithmetic from wrapping on an empty list and leaves out an incomplete last
// triangle.
float area(const std::vector<Vec3>& corners) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        sum += 0.5f * cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]).length();
    return sum;
}

// How many triangles face into the shape around `inside` instead of out of it.
int inwardFacing(const std::vector<Vec3>& corners, Vec3 inside) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vec3 n = cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
        Vec3 mid = (corners[i] + corners[i + 1] + corners[i + 2]) / 3.0f;
        // The corner order decides the sign of the normal, so a triangle wound backwards gives a
        // negative product. One without area has a zero normal and counts too. This suits convex
        // shapes, where every face looks away from a point inside.
        if (dot(n, mid - inside) <= 0) ++count;
    }
    return count;
}

class WorldTriangles : public PhysicsFixture {
public:
    // An object turned, scaled and placed, with a collider set up by `setUp` before it joins.
    template <class C>
    C& place(Vec3 at, Quat rotation, Vec3 scale, const std::function<void(C&)>& setUp) {
        // The batch spans creation, transform and `setUp`, so the collider is fully configured
        // when it joins. The world's object owns the returned component, and the reference dies
        // with it.
        world.beginBatch();
        GameObject& o = object("shape", at);
        o.transform().setLocalRotation(rotation);
        o.transform().setLocalScale(scale);
        auto& c = o.addComponent<C>();
        setUp(c);
        world.endBatch();
        return c;
    }
};

} // namespace

TEST_F(WorldTriangles, TurnedAndScaledBoxIsItsTwelveOutwardTriangles) {
    auto& box = place<BoxCollider>({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 1}, [](auto& c) {
        c.size = {1, 2, 3};
        c.center = {0, 0.5f, 0};
    });
    std::vector<Vec3> tris;
    box.appendWorldTriangles(tris);
    ASSERT_EQ(tris.size(), 36u);
    // Scaled edges 2 x 2 x 3; the quarter turn lays the object's x along world z.
    Bounds b = boundsOf(tris);
    EXPECT_TRUE(nearlyEqual(b.size(), {3, 2, 2}, 1e-4f));
    EXPECT_TRUE(nearlyEqual(b.center(), {1, 2.5f, 3}, 1e-4f));
    // The area is 2 * (4 + 6 + 6) = 32. A missing or doubled triangle changes it even where the
    // bounds stay the same.
    EXPECT_NEAR(area(tris), 2 * (2 * 2 + 2 * 3 + 2 * 3), 1e-3f);
    EXPECT_EQ(inwardFacing(tris, b.center()), 0);

    auto solid = box.worldBox();
    ASSERT_TRUE(solid.has_value());
    EXPECT_TRUE(nearlyEqual(solid->center, {1, 2.5f, 3}, 1e-4f));
    // The size here runs along the box's own axes, {1 * 2, 2 * 1, 3 * 1}, so x and z are not
    // swapped as they are in the bounds above.
    EXPECT_TRUE(nearlyEqual(solid->size, {2, 2, 3}, 1e-4f));
}

// Each shape's triangles enclose what the physics world itself sees of it.
TEST_F(WorldTriangles, SurfacesMatchThePhysicsShape) {
    struct Case {
        const char* name;
        Quat rotation;
        Vec3 scale;
        std::function<Collider&(WorldTriangles&, Quat, Vec3)> make;
        std::size_t corners;
    };
    const Vec3 at{-4, 1, 6};
    const std::vector<Case> cases = {
        {"box",
         Quat::euler(0, 90, 0),
         {1, 3, 2},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             // Size {2, 1, 1} under scale {1, 3, 2} is 2 x 3 x 2, so around `at` the bounds run
             // from {-5, -0.5, 5} to {-3, 2.5, 7}.
             return t.place<BoxCollider>(at, r, s, [](auto& c) { c.size = {2, 1, 1}; });
         },
         36},
        {"sphere",
         Quat::identity(),
         {1, 2, 1},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             return t.place<SphereCollider>(at, r, s, [](auto& c) { c.radius = 0.75f; });
         },
         36},
        {"capsule along x",
         Quat::euler(0, 0, 90),
         {1, 1, 1},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             return t.place<CapsuleCollider>(at, r, s, [](auto& c) {
                 c.direction = CapsuleCollider::x;
                 c.radius = 0.5f;
                 c.height = 3;
             });
         },
         36},
        {"character body",
         Quat::euler(0, 45, 0),
         {1, 1, 1},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             return t.place<CharacterBody>(at, r, s, [](auto& c) { c.center = {0, 1, 0}; });
         },
         36},
        {"mesh cylinder",
         Quat::euler(90, 0, 0),
         {2, 1, 2},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             return t.place<MeshCollider>(at, r, s, [](auto& c) { c.primitive = "cylinder"; });
         },
         24 * 4 * 3},
        {"mirrored mesh box",
         Quat::identity(),
         {-2, 1, 1},
         [at](WorldTriangles& t, Quat r, Vec3 s) -> Collider& {
             return t.place<MeshCollider>(at, r, s, [](auto& c) { c.primitive = "box"; });
         },
         36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Collider& c = k.make(*this, k.rotation, k.scale);
        step();
        std::vector<Vec3> tris;
        c.appendWorldTriangles(tris);
        ASSERT_EQ(tris.size(), k.corners);
        Bounds mine = boundsOf(tris), theirs = c.bounds();
        EXPECT_TRUE(nearlyEqual(mine.min, theirs.min, 0.05f))
            << mine.min.x << " " << mine.min.y << " " << mine.min.z;
        EXPECT_TRUE(nearlyEqual(mine.max, theirs.max, 0.05f))
            << mine.max.x << " " << mine.max.y << " " << mine.max.z;
        // A negative scale on one axis reverses the winding of every triangle. The mirrored case
        // therefore passes only if the corner order is turned back; otherwise all twelve triangles
        // would count as inward.
        EXPECT_EQ(inwardFacing(tris, theirs.center()), 0);
        world.destroy(c.gameObject());
        step();
    }
}

TEST_F(WorldTriangles, MeshIsReadFromItsFieldsBeforeItJoins) {
    auto& plane = place<MeshCollider>({0, -1, 0}, Quat::identity(), {2, 1, 0.5f}, [](auto& c) {
        c.primitive = "plane";
        c.enabledOnCreate = false;
    });
    ASSERT_FALSE(plane.inPhysicsWorld());
    std::vector<Vec3> tris;
    plane.appendWorldTriangles(tris);
    ASSERT_EQ(tris.size(), 6u);
    Bounds b = boundsOf(tris);
    // The plane primitive reaches 5 from its centre along x and z, so scale {2, 1, 0.5} makes that
    // 10 and 2.5, at the object's height of -1.
    EXPECT_TRUE(nearlyEqual(b.min, {-10, -1, -2.5f}, 1e-4f));
    EXPECT_TRUE(nearlyEqual(b.max, {10, -1, 2.5f}, 1e-4f));
    for (std::size_t i = 0; i < tris.size(); i += 3)
        EXPECT_GT(cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]).y, 0) << "faces up";

    // Explicit triangles edited after the last build are the ones handed out.
    plane.primitive.clear();
    // Four vertices give valid indices 0 to 3, so index 9 rules out the second triangle as a
    // whole. No index names {5, 5, 5}, so it must not show up in the result either.
    plane.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
    plane.indices = {0, 1, 2, 0, 1, 9};
    // Emptied so that the count and the positions checked below belong to the new triangle and not
    // to the plane's six corners.
    tris.clear();
    plane.appendWorldTriangles(tris);
    ASSERT_EQ(tris.size(), 3u); // the triangle naming a missing vertex is left out
    EXPECT_TRUE(nearlyEqual(tris[1], {0, -1, 0.5f}, 1e-4f));
    EXPECT_TRUE(nearlyEqual(tris[2], {2, -1, 0}, 1e-4f));
}
