#include "PhysicsFixture.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// A run that carries its object forward at 4 m/s, as the hero's does.
constexpr const char* kRunner = R"({
    "defaultState": "run",
    "states": [{"name": "run", "length": 0.8, "loop": true, "rootMotionSpeed": 4.0}]
})";

class RootMotionTest : public PhysicsFixture {
protected:
    RootMotionTest() {
        AnimationSystem::install(world);
        box("floor", {0, -0.5f, 0}, {40, 1, 40}).isStatic = true;
        box("wall", {3, 2, 0}, {1, 4, 40}).isStatic = true; // face at x 2.5
    }
    // A runner at the origin, turned `yaw` degrees from +z, with or without a body.
    GameObject& runner(float yaw, bool withBody) {
        world.beginBatch();
        GameObject& hero = object("hero", {0, 0.1f, 0});
        hero.transform().setRotation(Quat::euler(0, yaw, 0));
        if (withBody) hero.addComponent<CharacterBody>().center = {0, 1, 0};
        auto controller = AnimatorController::fromText("runner", kRunner);
        EXPECT_TRUE(controller) << controller.error();
        hero.addComponent<Animator>().setController(controller ? controller.value() : nullptr);
        world.endBatch();
        if (withBody) {
            EXPECT_TRUE(hero.getComponent<CharacterBody>()->snapToGround(1));
        }
        return hero;
    }
    // Frames of one physics step each: the physics, then the Animator's root motion.
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step();
    }
};

TEST_F(RootMotionTest, ARunningBodyStopsAtAWallAndSlidesAlongIt) {
    const float stop = 2.5f - 0.5f - 0.02f; // wall face, radius, skin
    struct Case {
        const char* what;
        float yaw;
        bool withBody;
        Vec3 expected; // feet after 2 s, 8 m of running
    };
    const float along = 8 * std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {"straight at the wall", 90, true, {stop, 0.02f, 0}},
        // Blocked in x, it keeps the z part of the run.
        {"at 45 degrees", 45, true, {stop, 0.02f, along}},
        // Without a body the Transform moves, through the wall.
        {"without a body", 90, false, {8, 0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& hero = runner(c.yaw, c.withBody);
        run(100); // 2 s
        Vec3 at = hero.transform().position();
        EXPECT_TRUE(nearlyEqual(at, c.expected, 0.03f)) << at.x << " " << at.y << " " << at.z;
        world.destroy(hero);
        step();
    }
}

} // namespace
