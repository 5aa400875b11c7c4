#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every callback it receives into a shared journal.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal, std::string tag = "p")
        : journal_(journal), tag_(std::move(tag)) {}
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void fixedUpdate() override { log("fixed"); }
    void onDestroy() override { log("destroy"); }
    void onApplicationPause(bool p) override { log(p ? "pause" : "resume"); }

private:
    void log(const char* what) { journal_->push_back(tag_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

using Journal = std::vector<std::string>;

} // namespace

TEST(Lifecycle, CreationEnableStartUpdateInOrder) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    GameObject& o = world.createObject("o");
    o.addComponent<Probe>(&j);
    world.step(0.01f); // shorter than a physics step: no fixed call yet
    EXPECT_EQ(j, (Journal{"p:create", "p:enable", "p:start", "p:update", "p:late"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedButNeverStarted) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    GameObject& o = world.createObject("o");
    o.setActive(false);
    o.addComponent<Probe>(&j);
    world.step(0.1f);
    EXPECT_EQ(j, (Journal{"p:create"}));
    o.setActive(true);
    j.clear();
    world.step(0.01f);
    // Enabled at the activation, then started in the next frame before its update.
    EXPECT_EQ(j.front(), "p:start");
}

TEST(Lifecycle, BatchCreatesEveryComponentBeforeEnablingAny) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    world.beginBatch();
    GameObject& a = world.createObject("a");
    a.addComponent<Probe>(&j, "a");
    GameObject& b = world.createObject("b", &a);
    b.addComponent<Probe>(&j, "b");
    GameObject& c = world.createObject("c");
    c.setActive(false);
    c.addComponent<Probe>(&j, "c");
    EXPECT_TRUE(j.empty());
    world.endBatch();
    EXPECT_EQ(j, (Journal{"a:create", "b:create", "c:create", "a:enable", "b:enable"}));
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenAndReactivationEnablesOnlyActiveOnes) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    GameObject& parent = world.createObject("parent");
    GameObject& on = world.createObject("on", &parent);
    GameObject& off = world.createObject("off", &parent);
    on.addComponent<Probe>(&j, "on");
    off.addComponent<Probe>(&j, "off");
    off.setActive(false);
    j.clear();
    parent.setActive(false);
    EXPECT_EQ(j, (Journal{"on:disable"}));
    EXPECT_FALSE(on.activeInHierarchy());
    EXPECT_TRUE(on.activeSelf());
    j.clear();
    parent.setActive(true);
    EXPECT_EQ(j, (Journal{"on:enable"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    world.createObject("o").addComponent<Probe>(&j);
    world.step(0.001f); // start
    j.clear();
    world.step(0.05f); // two and a half steps of 0.02 s
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:fixed"), 2);
    j.clear();
    world.setTimeScale(0);
    world.step(0.5f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:fixed"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:update"), 1); // frames still run
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.5f);
}

TEST(Lifecycle, DestroyHappensAtEndOfFrameWithChildren) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    GameObject& o = world.createObject("o");
    GameObject& child = world.createObject("child", &o);
    child.addComponent<Probe>(&j, "child");
    Ref<GameObject> ref = child;
    world.step(0.01f);
    j.clear();
    world.destroy(o);
    EXPECT_TRUE(ref); // still there until the frame ends
    world.step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("o"), nullptr);
    EXPECT_EQ(j.back(), "child:destroy");
    EXPECT_NE(std::find(j.begin(), j.end(), "child:disable"), j.end());
}

TEST(Lifecycle, DelayedDestroyWaitsInGameTime) {
    World world;
    Ref<GameObject> ref = world.createObject("o");
    world.destroy(*ref, 0.5f);
    for (int i = 0; i < 4; ++i)
        world.step(0.1f);
    EXPECT_TRUE(ref);
    world.step(0.1f);
    world.step(0.1f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ApplicationPauseReachesEnabledComponents) {
    Journal j; // outlives the world, which reports its teardown into it
    World world;
    world.createObject("o").addComponent<Probe>(&j);
    j.clear();
    world.applicationPause(true);
    world.applicationPause(false);
    EXPECT_EQ(j, (Journal{"p:pause", "p:resume"}));
}

TEST(Lifecycle, WorldTeardownDisablesAndDestroysEverything) {
    Journal j;
    {
        World world;
        world.createObject("o").addComponent<Probe>(&j);
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"p:disable", "p:destroy"}));
}

TEST(Lifecycle, UnloadKeepsObjectsKeptAcrossLoads) {
    World world;
    GameObject& kept = world.createObject("kept");
    world.keepAcrossLoads(kept);
    Ref<GameObject> gone = world.createObject("gone");
    world.unloadSceneObjects();
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.find("kept"), &kept);
    EXPECT_EQ(kept.scene(), -1);
}

namespace {

// Leaves its parent when enabled, as a widget that moves itself to the top of the interface does.
class LeavesParentOnEnable : public Component {
public:
    void onEnable() override { gameObject().setParent(nullptr); }
};

// Adds a component (and a child with one) to its own object while that object is being destroyed.
class SpawnsOnTeardown : public Component {
public:
    SpawnsOnTeardown(Journal* j, bool inDisable) : journal_(j), inDisable_(inDisable) {}
    void onDisable() override {
        if (inDisable_) spawn();
    }
    void onDestroy() override {
        if (!inDisable_) spawn();
    }

private:
    void spawn() {
        gameObject().addComponent<Probe>(journal_, "late");
        world().createObject("lateChild", &gameObject()).addComponent<Probe>(journal_, "kid");
    }
    Journal* journal_;
    bool inDisable_;
};

} // namespace

TEST(Lifecycle, ChildThatLeavesDuringActivationDoesNotHideItsSiblings) {
    Journal j;
    World world;
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    GameObject& mover = world.createObject("mover", &parent);
    mover.addComponent<LeavesParentOnEnable>();
    GameObject& stays = world.createObject("stays", &parent);
    stays.addComponent<Probe>(&j, "stays");
    parent.setActive(true);
    EXPECT_EQ(mover.parent(), nullptr);
    EXPECT_TRUE(stays.getComponent<Probe>()->isActiveAndEnabled());
    EXPECT_EQ(j, (Journal{"stays:create", "stays:enable"}));
    world.step(0.01f);
    EXPECT_NE(std::find(j.begin(), j.end(), "stays:update"), j.end());
}

TEST(Lifecycle, ComponentsAddedToADyingObjectGoWithIt) {
    for (bool inDisable : {true, false}) {
        for (bool immediate : {false, true}) {
            SCOPED_TRACE(std::string(inDisable ? "onDisable" : "onDestroy") +
                         (immediate ? ", destroyed at once" : ", destroyed at the frame end"));
            Journal j;
            World world;
            GameObject& o = world.createObject("o");
            o.addComponent<SpawnsOnTeardown>(&j, inDisable);
            world.step(0.01f);
            if (immediate)
                world.destroyImmediate(o);
            else
                world.destroy(o);
            world.step(0.01f);
            world.step(0.01f); // nothing left over to update
            EXPECT_EQ(world.objectCount(), 0u);
            EXPECT_EQ(world.behaviourCount(), 0u);
            for (const char* tag : {"late", "kid"}) {
                std::string t = tag;
                EXPECT_EQ(std::count(j.begin(), j.end(), t + ":update"), 0) << t;
                // Whatever it was given, it was also given the matching end.
                EXPECT_EQ(std::count(j.begin(), j.end(), t + ":create"),
                          std::count(j.begin(), j.end(), t + ":destroy"))
                    << t;
                EXPECT_EQ(std::count(j.begin(), j.end(), t + ":enable"),
                          std::count(j.begin(), j.end(), t + ":disable"))
                    << t;
            }
        }
    }
}

namespace {

// Switches an object on in its first physics step, as a room's trigger wakes its enemies.
class Waker : public Component {
public:
    explicit Waker(GameObject* sleeper) : sleeper_(sleeper) {}
    void fixedUpdate() override {
        if (sleeper_) sleeper_->setActive(true);
        sleeper_ = nullptr;
    }

private:
    GameObject* sleeper_;
};

// Reads the game clock in each physics step and each frame.
class ClockReader : public Component {
public:
    void fixedUpdate() override { inSteps.push_back(world().time().time); }
    void update() override { inFrames.push_back(world().time().time); }
    std::vector<double> inSteps, inFrames;
};

} // namespace

TEST(Lifecycle, ObjectSwitchedOnInAPhysicsStepHasItsFirstFrameInThatFrame) {
    Journal j;
    World world;
    GameObject& sleeper = world.createObject("sleeper");
    sleeper.setActive(false);
    sleeper.addComponent<Probe>(&j, "e");
    world.createObject("room").addComponent<Waker>(&sleeper);
    world.step(0.001f); // the room starts
    j.clear();
    world.step(0.04f); // two physics steps: woken in the first, stepped in the second
    EXPECT_EQ(j, (Journal{"e:enable", "e:start", "e:fixed", "e:update", "e:late"}));
}

TEST(Lifecycle, GameTimeInsideAPhysicsStepIsThatStepsTime) {
    World world;
    auto& clock = world.createObject("clock").addComponent<ClockReader>();
    world.step(0.001f);
    world.step(0.05f); // steps end at 0.02 and 0.04; the frame at 0.051
    ASSERT_EQ(clock.inSteps.size(), 2u);
    EXPECT_NEAR(clock.inSteps[0], 0.02, 1e-6);
    EXPECT_NEAR(clock.inSteps[1], 0.04, 1e-6);
    ASSERT_EQ(clock.inFrames.size(), 2u);
    EXPECT_NEAR(clock.inFrames[1], 0.051, 1e-6);
    EXPECT_NEAR(world.time().time, 0.051, 1e-6);
}

namespace {

// Hooks overridden in different ways: the world must reach each override, in enable order.
class Runner : public Component {
public:
    explicit Runner(Journal* j, std::string tag) : j_(j), tag_(std::move(tag)) {}
    void update() override { note("update"); }

protected:
    void note(const char* what) { j_->push_back(tag_ + ":" + what); }

private:
    Journal* j_;
    std::string tag_;
};
class Sprinter : public Runner { // update from its base, fixedUpdate of its own
public:
    using Runner::Runner;
    void fixedUpdate() override { note("fixed"); }
};
class Hider : public Component { // an override the world cannot see from outside
public:
    explicit Hider(Journal* j) : j_(j) {}

private:
    void lateUpdate() override { j_->push_back("h:late"); }
    Journal* j_;
};
class Tally : public Component {
public:
    void fixedUpdate() override { ++steps; }
    int steps = 0;
};

} // namespace

TEST(Lifecycle, EveryOverriddenHookIsCalledInEnableOrderWhateverWayItIsDeclared) {
    Journal j;
    World world;
    GameObject& o = world.createObject("o");
    o.addComponent<Runner>(&j, "r");
    o.addComponent<Hider>(&j);
    o.addComponent<Sprinter>(&j, "s");
    o.addComponent(std::unique_ptr<Component>(std::make_unique<Probe>(&j, "p"))); // type unseen
    auto& tally = static_cast<Tally&>(o.addComponent(Component::make<Tally>()));  // as scenes do
    world.step(0.001f);
    j.clear();
    world.step(0.02f);
    EXPECT_EQ(
        j, (Journal{"s:fixed", "p:fixed", "r:update", "s:update", "p:update", "h:late", "p:late"}));
    EXPECT_EQ(tally.steps, 1);
}
