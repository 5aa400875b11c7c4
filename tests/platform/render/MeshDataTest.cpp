/*
 * Checks the geometry behind the picture by numbers alone, with no window or pixels: primitive
 * meshes, camera projection, sphere culling and a camera that follows an object. The camera tests
 * each build their own world, so nothing carries over between them. The culling test feeds a
 * camera's matrices into the frustum, so it depends on both agreeing about the view direction. The
 * following test is one running sequence in which every stage starts from the position the last
 * one left.
 */
#include "platform/render/MeshData.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

TEST(MeshData, EveryPrimitiveIsClosedIndexedAndUnitSized) {
    struct Case {
        Primitive p;
        Vec3 halfExtent;
    };
    for (Case c :
         {Case{Primitive::box, {0.5f, 0.5f, 0.5f}}, Case{Primitive::sphere, {0.5f, 0.5f, 0.5f}},
          Case{Primitive::cylinder, {0.5f, 1, 0.5f}}, Case{Primitive::capsule, {0.5f, 1, 0.5f}},
          Case{Primitive::plane, {5, 0, 5}}, Case{Primitive::cone, {0.5f, 0.5f, 0.5f}}}) {
        MeshData m = buildPrimitive(c.p);
        ASSERT_FALSE(m.indices.empty()) << primitiveName(c.p);
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Holds the largest absolute coordinate on each axis, which equals the half extent only
        // for a mesh centred on the origin. A unit box shifted by 0.1 would give 0.6 instead of
        // 0.5.
        Vec3 hi{};
        for (auto i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        for (auto& v : m.vertices) {
            hi = {std::max(hi.x, std::fabs(v.position.x)), std::max(hi.y, std::fabs(v.position.y)),
                  std::max(hi.z, std::fabs(v.position.z))};
            EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f) << primitiveName(c.p);
        }
        EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-3f) << primitiveName(c.p);
        EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-3f) << primitiveName(c.p);
        EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-3f) << primitiveName(c.p);
        EXPECT_EQ(primitiveFromName(primitiveName(c.p)), c.p);
    }
    EXPECT_FALSE(primitiveFromName("teapot"));
}

#include "platform/core/World.h"
#include "platform/render/Camera.h"

TEST(Camera, ProjectsTheLeftHandedWorldAndCastsRaysBack) {
    World world;
    GameObject& o = world.createObject("cam");
    auto& cam = o.addComponent<Camera>();
    o.transform().setPosition({0, 0, -10});
    Vec2 screen{800, 600};
    Vec3 centre = cam.worldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 400, 0.01f);
    EXPECT_NEAR(centre.y, 300, 0.01f);
    EXPECT_NEAR(centre.z, 10, 1e-3f); // distance in front
    Vec3 right = cam.worldToViewportPoint({1, 1, 0}, 800.0f / 600.0f);
    EXPECT_GT(right.x, 0.5f); // +X right, +Y up
    EXPECT_GT(right.y, 0.5f);
    // The pixel lies off centre on both axes, so a flipped axis could not cancel out. Any point
    // along the ray should project back to it; 25 is just a distance in front of the camera.
    auto [origin, dir] = cam.screenPointToRay({600, 450}, screen);
    Vec3 back = cam.worldToScreenPoint(origin + dir * 25, screen);
    EXPECT_NEAR(back.x, 600, 0.05f);
    EXPECT_NEAR(back.y, 450, 0.05f);
}

#include "platform/render/Frustum.h"

TEST(Frustum, KeepsWhatTheCameraCanSeeAndDropsTheRest) {
    World world;
    GameObject& o = world.createObject("cam");
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;
    cam.farClip = 100;
    Frustum f(cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix()); // at the origin, looking +Z
    struct Case {
        Vec3 center;
        float radius;
        bool visible;
    };
    // At depth 10 the sphere at x = 40 spans 39 to 41 with radius 1, but 5 to 75 with radius 35,
    // which reaches into the view. The one at z = 150 starts at 149, past the far clip of 100.
    for (Case c : {Case{{0, 0, 10}, 1, true}, Case{{0, 0, -10}, 1, false},   // behind
                   Case{{0, 0, -0.5f}, 1, true},                             // around the eye
                   Case{{40, 0, 10}, 1, false}, Case{{40, 0, 10}, 35, true}, // beside, and big
                   Case{{0, 0, 150}, 1, false}, Case{{0, 30, 10}, 1, false}}) {
        EXPECT_EQ(f.intersectsSphere(c.center, c.radius), c.visible)
            << c.center.x << " " << c.center.y << " " << c.center.z << " r " << c.radius;
    }
}

#include "platform/render/CameraRig.h"

TEST(CameraRig, FollowsItsTargetSmoothlyAndJumpsWithTeleports) {
    World world;
    GameObject& hero = world.createObject("player");
    GameObject& rig = world.createObject("cameras");
    auto& r = rig.addComponent<CameraRig>();
    r.target = hero;
    r.offset = {0, 1, 0};
    r.followSpeed = 5;
    r.snapDistance = 10;
    // The first step puts the rig in place at once; easing for 0.02 seconds would leave it short
    // of the offset.
    world.step(0.02f);
    EXPECT_TRUE(nearlyEqual(rig.transform().position(), {0, 1, 0}, 1e-3f));

    hero.transform().setPosition({2, 0, 0}); // a step: the rig eases after it
    world.step(0.1f);
    float x = rig.transform().position().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 2.0f);
    for (int i = 0; i < 60; ++i)
        world.step(0.05f);
    EXPECT_TRUE(nearlyEqual(rig.transform().position(), {2, 1, 0}, 1e-2f));

    // The jump of 40 exceeds `snapDistance`, while the earlier move of 2 stayed below it and was
    // eased.
    hero.transform().setPosition({2, 0, 40}); // a teleport: no sweep through the level
    world.step(0.02f);
    EXPECT_TRUE(nearlyEqual(rig.transform().position(), {2, 1, 40}, 1e-3f));

    world.setTimeScale(0); // a paused game keeps the view
    hero.transform().setPosition({3, 0, 40});
    world.step(0.1f);
    EXPECT_TRUE(nearlyEqual(rig.transform().position(), {2, 1, 40}, 1e-3f));
}
