// A model part that moves with the state its Animator plays: out and back through a swing,
// to and fro through a cycle, into a held pose, at rest elsewhere, and still with no Animator.

#include "platform/anim/StatePose.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;

// How far apart two rotations are, in degrees.
float degreesBetween(Quat a, Quat b) {
    const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(d, 1.0f)) * 57.29578f;
}

TEST(StatePose, CurvesOverAPlayThrough) {
    struct Case {
        PoseCurve curve;
        float time, weight;
    };
    const Case cases[] = {
        {PoseCurve::swing, 0.0f, 0.0f},   {PoseCurve::swing, 0.5f, 1.0f},
        {PoseCurve::swing, 1.0f, 0.0f},   {PoseCurve::swing, 1.5f, 0.0f}, // one-shot end pose
        {PoseCurve::cycle, 0.25f, 1.0f},  {PoseCurve::cycle, 0.75f, -1.0f},
        {PoseCurve::cycle, 1.25f, 1.0f},  {PoseCurve::hold, 0.125f, 0.5f},
        {PoseCurve::hold, 0.5f, 1.0f},    {PoseCurve::hold, 3.0f, 1.0f},
        {PoseCurve::release, 0.0f, 1.0f}, {PoseCurve::release, 0.5f, 0.5f},
        {PoseCurve::release, 1.0f, 0.0f}, {PoseCurve::release, 2.5f, 0.0f}, // up and standing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(enumName(c.curve)) + " at " + std::to_string(c.time));
        EXPECT_NEAR(StatePose::weight(c.curve, c.time), c.weight, 1e-5f);
    }
}

class StatePoseScene : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationSystem::install(world);
        auto c = AnimatorController::fromText("pose", R"({
          "states": [{"name": "idle", "length": 1, "loop": true},
                     {"name": "attack", "length": 1.0}],
          "transitions": [{"from": "attack", "to": "idle", "exitTime": 1.0}]})");
        ASSERT_TRUE(c) << c.error();
        world.beginBatch();
        auto& body = world.createObject("body");
        animator = &body.addComponent<Animator>();
        animator->setController(c.value());
        arm = &world.createObject("arm", &body);
        arm->transform().setLocalRotation(rest);
        auto& pose = arm->addComponent<StatePose>();
        pose.poses = {{"attack", {-80, 0, 0}, PoseCurve::swing}};
        world.endBatch();
        world.step(kFrame);
    }
    // How far the arm is turned from where it rests.
    float fromRest() const { return degreesBetween(arm->transform().localRotation(), rest); }
    const Quat rest = Quat::euler(-50, 0, 0);

    World world;
    Animator* animator = nullptr;
    GameObject* arm = nullptr;
};

TEST_F(StatePoseScene, PartSwingsOutAndBackWithItsStateAndRestsAfterIt) {
    EXPECT_NEAR(fromRest(), 0, 0.1f);
    animator->play("attack");
    for (int i = 0; i < 10; ++i)
        world.step(kFrame);
    // Half-way through the swing the arm is raised by the whole 80 degrees.
    EXPECT_NEAR(fromRest(), 80, 2.0f);
    for (int i = 0; i < 12; ++i)
        world.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_NEAR(fromRest(), 0, 0.1f);
}

TEST(StatePose, PartWithNoAnimatorAboveKeepsStill) {
    World world;
    auto& part = world.createObject("sword");
    part.transform().setLocalRotation(Quat::euler(40, 0, 0));
    part.addComponent<StatePose>().poses = {{"attack", {70, -50, 0}, PoseCurve::swing}};
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_NEAR(degreesBetween(part.transform().localRotation(), Quat::euler(40, 0, 0)), 0, 0.1f);
}

} // namespace
