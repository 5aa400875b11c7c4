#include "PhysicsFixture.h"

#include <limits>

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

class CharacterBodyTest : public PhysicsFixture {
protected:
    // A floor whose top is at y 0 and a body standing on it at x, z.
    CharacterBody& standOnFloor(float x = 0, float z = 0) {
        box("floor", {0, -0.5f, 0}, {40, 1, 40}).isStatic = true;
        world.beginBatch();
        auto& body = object("hero", {x, 0.1f, z}).addComponent<CharacterBody>();
        body.center = {0, 1, 0}; // the object's origin at the feet
        world.endBatch();
        EXPECT_TRUE(body.snapToGround(1));
        return body;
    }
    static Vec3 feet(const CharacterBody& b) { return b.transform().position(); }
};

constexpr float kSkin = 0.02f; // CharacterBody's default skinWidth

TEST_F(CharacterBodyTest, StandsOnTheFloorAfterASnap) {
    auto& body = standOnFloor();
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NEAR(feet(body).y, kSkin, 2e-3f);
    // Nothing within reach below: no move.
    body.transform().setPosition({0, 3, 0});
    EXPECT_FALSE(body.snapToGround(1));
    EXPECT_NEAR(feet(body).y, 3, 1e-4f);
    // Falling by a move lands on the floor.
    unsigned flags = body.move({0, -5, 0});
    EXPECT_TRUE(flags & CharacterBody::below);
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NEAR(feet(body).y, kSkin, 2e-3f);
}

TEST_F(CharacterBodyTest, AWallStopsTheBodyAndItSlidesAlong) {
    struct Case {
        const char* what;
        Vec3 move;
        Vec3 expected; // feet, x and z
    };
    const float stop = 2.5f - 0.5f - kSkin; // wall face, radius, skin
    const std::vector<Case> cases = {
        {"straight at the wall", {5, 0, 0}, {stop, 0, 0}},
        {"along it at 45 degrees", {4, 0, 4}, {stop, 0, 4}},
        {"short of it", {1, 0, 0}, {1, 0, 0}},
        {"away from it", {-3, 0, 1}, {-3, 0, 1}},
        {"into the corner", {5, 0, 5}, {stop, 0, stop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.addSystem<PhysicsWorld>();
        auto place = [&](const char* name, Vec3 at, Vec3 size) {
            w.beginBatch();
            auto& b = w.createObject(name).addComponent<BoxCollider>();
            b.transform().setPosition(at);
            b.size = size;
            b.isStatic = true;
            w.endBatch();
        };
        place("floor", {0, -0.5f, 0}, {40, 1, 40});
        place("wall", {3, 2, 0}, {1, 4, 40});
        place("corner wall", {0, 2, 3}, {40, 4, 1});
        if (std::string(c.what) != "into the corner") w.find("corner wall")->setActive(false);
        w.beginBatch();
        auto& body = w.createObject("hero").addComponent<CharacterBody>();
        body.center = {0, 1, 0};
        body.transform().setPosition({0, 0.1f, 0});
        w.endBatch();
        ASSERT_TRUE(body.snapToGround(1));

        unsigned flags = body.move(c.move);
        Vec3 at = feet(body);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.z, c.expected.z, 0.01f);
        EXPECT_NEAR(at.y, kSkin, 0.005f) << "neither lifted nor sunk";
        EXPECT_TRUE(body.isGrounded());
        bool blocked = c.expected.x != c.move.x || c.expected.z != c.move.z;
        EXPECT_EQ((flags & CharacterBody::sides) != 0, blocked);
    }
}

TEST_F(CharacterBodyTest, StepsOverLowLipsOnly) {
    struct Case {
        float lipHeight;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.4f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.lipHeight);
        World w;
        w.addSystem<PhysicsWorld>();
        w.beginBatch();
        auto& floor = w.createObject("floor").addComponent<BoxCollider>();
        floor.transform().setPosition({0, -0.5f, 0});
        floor.size = {40, 1, 40};
        auto& lip = w.createObject("lip").addComponent<BoxCollider>();
        lip.transform().setPosition({3, c.lipHeight / 2, 0});
        lip.size = {2, c.lipHeight, 10}; // x from 2 to 4
        auto& body = w.createObject("hero").addComponent<CharacterBody>();
        body.center = {0, 1, 0};
        body.transform().setPosition({0, 0.1f, 0});
        w.endBatch();
        ASSERT_TRUE(body.snapToGround(1));

        // Walk in small strides, as frames do.
        for (int i = 0; i < 30; ++i)
            body.move({0.1f, -0.05f, 0});
        Vec3 at = feet(body);
        if (c.climbs) {
            EXPECT_NEAR(at.x, 3, 1e-3f);
            EXPECT_NEAR(at.y, c.lipHeight + kSkin, 0.01f);
        } else {
            // Stopped by the lip's face, or by its top edge where the round bottom meets it.
            float below = std::max(0.5f + kSkin - c.lipHeight, 0.0f);
            EXPECT_NEAR(at.x, 2 - std::sqrt(0.25f - below * below), 0.03f);
            EXPECT_NEAR(at.y, kSkin, 0.01f);
        }
        EXPECT_TRUE(body.isGrounded());
    }
}

TEST_F(CharacterBodyTest, ACeilingStopsARise) {
    auto& body = standOnFloor();
    box("ceiling", {0, 3.5f, 0}, {10, 1, 10}).isStatic = true; // underside at y 3
    unsigned flags = body.move({0, 4, 0});
    EXPECT_TRUE(flags & CharacterBody::above);
    EXPECT_NEAR(feet(body).y + 2, 3 - kSkin, 0.01f); // head under the ceiling
}

TEST_F(CharacterBodyTest, PassesTriggersAndLayersItsLayerDoesNotMeetButEntersTriggers) {
    auto& body = standOnFloor();
    auto& gate = box("gate", {2, 1, 0}, {1, 2, 10}, true);
    gate.isStatic = true; // level geometry: it does not report the floor
    box("glass", {4, 1, 0}, {1, 2, 10}, false, 7);
    physics.setLayerCollision(0, 7, false);
    auto& door = box("door", {8, 1, 0}, {1, 2, 10});
    // Moving within the frame: the trigger notices at the physics step.
    struct Counter : Component {
        int entered = 0;
        void onTriggerEnter(Collider&) override { ++entered; }
    };
    auto& counter = gate.gameObject().addComponent<Counter>();
    body.move({2, 0, 0});
    step();
    EXPECT_EQ(counter.entered, 1);
    EXPECT_NEAR(feet(body).x, 2, 1e-3f);
    body.move({10, 0, 0});
    EXPECT_NEAR(feet(body).x, 7.5f - 0.5f - kSkin, 0.01f) << "through the glass, up to the door";
    (void)door;
}

TEST_F(CharacterBodyTest, PushedOutOfWhatItWasPlacedInside) {
    auto& body = standOnFloor();
    // Half sunk into the floor, as a teleport to a careless spot would leave it.
    body.transform().setPosition({0, -0.5f, 0});
    body.move({0, 0, 0});
    EXPECT_GE(feet(body).y, -1e-3f);
    EXPECT_TRUE(body.isGrounded());
}

TEST_F(CharacterBodyTest, DisplacementsThatAreNotNumbersMoveNothing) {
    // A speed divided by a zero frame time, say: the body must not vanish from the level.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto& body = standOnFloor(1, 2);
    const Vec3 stood = feet(body);
    for (Vec3 d : {Vec3{nan, 0, 0}, Vec3{0, nan, 0}, Vec3{0, -inf, 0}, Vec3{inf, 0, -inf}}) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        body.move(d);
        EXPECT_TRUE(nearlyEqual(feet(body), stood, 1e-4f))
            << feet(body).x << " " << feet(body).y << " " << feet(body).z;
        EXPECT_TRUE(body.isGrounded());
        EXPECT_EQ(body.lastMotion(), Vec3{});
    }
    // Snapping from any height finds the floor.
    body.transform().setPosition({1, 50, 2});
    EXPECT_TRUE(body.snapToGround(inf));
    EXPECT_TRUE(nearlyEqual(feet(body), stood, 2e-3f));
    EXPECT_FALSE(body.snapToGround(nan));
    EXPECT_TRUE(nearlyEqual(feet(body), stood, 2e-3f));
}

TEST_F(CharacterBodyTest, SteepSlopesAreWallsEvenWithSteps) {
    auto& body = standOnFloor();
    // A 60-degree ramp rising towards +x from x 2.
    world.beginBatch();
    GameObject& ramp = object("ramp", {0, 0, 0});
    auto& mesh = ramp.addComponent<MeshCollider>();
    float rise = std::tan(60 * kDegToRad) * 3;
    mesh.vertices = {{2, 0, -5}, {2, 0, 5}, {5, rise, 5}, {5, rise, -5}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.isStatic = true;
    world.endBatch();
    for (int i = 0; i < 40; ++i)
        body.move({0.1f, -0.05f, 0});
    EXPECT_LT(feet(body).y, 0.35f) << "climbed the ramp";
    EXPECT_LT(feet(body).x, 2.0f);
}

} // namespace
