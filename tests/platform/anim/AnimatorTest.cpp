/*
 * Checks an Animator from outside: tests build a world, give an object an Animator with a
 * controller, step the world by chosen frame lengths, and compare the state, its normalized time
 * and the events heard. Most controllers are JSON text written beside the numbers they explain,
 * while others come from the content file TestKnight. Rig sets up the usual scene, and its
 * EventLog component receives the animation events as messages and writes down when each arrived.
 * AnimationSystem::install has to run on a world before it is stepped. Later tests cover root
 * motion, frozen time, disabling, loading errors and reading the Animator's fields from JSON.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/support/LogCapture.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testsupport::LogCapture;

namespace {

// A parse error is recorded as a test failure with its text, and null is returned, so the caller
// carries on without a controller instead of reading a value that is not there.
std::shared_ptr<const AnimatorController> controllerFrom(const char* text) {
    auto c = AnimatorController::fromText("test", text);
    EXPECT_TRUE(c) << c.error();
    return c ? c.value() : nullptr;
}

// Writes down every event it receives: "Name:argument@normalizedTime".
class EventLog : public Component {
public:
    // The strings are the "function" names used in the controllers. The parameter type of each
    // method decides which event arguments it can take: none, int, float or string.
    EventLog() {
        onMessage("Steps", &EventLog::Steps);
        onMessage("Hit", &EventLog::Hit);
        onMessage("DamageToPlayer", &EventLog::DamageToPlayer);
        onMessage("StopAttack", &EventLog::StopAttack);
        onMessage("Power", &EventLog::Power);
        onMessage("StartAction", &EventLog::StartAction);
    }
    void Steps() { note("Steps", ""); }
    void Hit(int v) { note("Hit", std::to_string(v)); }
    void DamageToPlayer(int v) { note("DamageToPlayer", std::to_string(v)); }
    void StopAttack() { note("StopAttack", ""); }
    // One decimal is enough to show a converted argument: an event carrying the int 3 is written
    // as "3.0".
    void Power(float v) {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", v);
        note("Power", b);
    }
    // The note has to come before play(), because note() reads the Animator's time. In this order
    // the entry shows the moment in the state that sent the event, such as 0.50 in idle, and not
    // the start of the new state.
    void StartAction(const std::string& state) {
        note("StartAction", state);
        gameObject().getComponent<Animator>()->play(state);
    }

    std::vector<std::string> calls;

private:
    // The time is read while the handler runs, so an entry holds the event's own moment even when
    // the frame goes on well past it. Rounding to two decimals hides the small float error that
    // builds up over many frames.
    void note(const char* name, const std::string& arg) {
        char at[16];
        std::snprintf(at, sizeof at, "%.2f",
                      gameObject().getComponent<Animator>()->normalizedTime());
        calls.push_back(std::string(name) + ":" + arg + "@" + at);
    }
};

// The references point into objects owned by the world, which is declared first so that it is
// built before them and destroyed after them. Members are initialised in declaration order, so
// keep object ahead of animator and log.
struct Rig {
    World world;
    GameObject& object;
    Animator& animator;
    EventLog& log;

    // The comma expression installs the animation system first and then yields the new object,
    // which lets both steps fit in the initialiser of a reference. The controller is set last,
    // when the Animator and the EventLog are both in place.
    explicit Rig(std::shared_ptr<const AnimatorController> controller)
        : object((AnimationSystem::install(world), world.createObject("knight"))),
          animator(object.addComponent<Animator>()), log(object.addComponent<EventLog>()) {
        world.time().maximumDeltaTime = 10; // frames here are as long as each test says
        animator.setController(std::move(controller));
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            world.step(dt);
    }
};

// The state lasts 1 second, so seconds and normalized time are the same number here. The event at
// 0.0 sits on the seam between two loops, where it could easily be fired twice or missed.
const char* kLoopWithEvents = R"({
  "states": [{"name": "walk", "length": 1.0, "loop": true,
              "events": [{"time": 0.0, "function": "Steps"},
                         {"time": 0.25, "function": "Hit", "int": 1},
                         {"time": 0.75, "function": "Hit", "int": 2}]}]
})";

} // namespace

// However the frames slice the time, each event fires once per loop, in order, at its moment.
TEST(AnimationEvents, FireOncePerLoopAtTheirTimeForAnyFrameSlicing) {
    // This is what 2.6 loops must give: the third loop reaches 0.6, so it has Steps and the first
    // Hit but not the one at 0.75. Normalized time keeps counting over loops, hence 2.25 and not
    // 0.25.
    const std::vector<std::string> expected = {"Steps:@0.00", "Hit:1@0.25", "Hit:2@0.75",
                                               "Steps:@1.00", "Hit:1@1.25", "Hit:2@1.75",
                                               "Steps:@2.00", "Hit:1@2.25"};
    struct Slicing {
        const char* name;
        std::vector<float> frames;
    };
    // Every slicing adds up to 2.6 s. The second one stops exactly on 0.25, 0.75, 1.0, 1.25, 1.75,
    // 2.0 and 2.25, where an event could be counted in both the frame that ends there and the one
    // that starts there.
    const std::vector<Slicing> slicings = {
        {"small frames", std::vector<float>(26, 0.1f)},
        {"frames ending on event times", {0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.35f}},
        {"one long frame over two loops", {2.6f}},
        {"long then short", {1.8f, 0.8f}},
    };
    for (const auto& s : slicings) {
        // A new Rig for each slicing starts both the log and the playback from nothing.
        Rig rig(controllerFrom(kLoopWithEvents));
        for (float dt : s.frames)
            rig.world.step(dt);
        EXPECT_EQ(rig.log.calls, expected) << s.name;
        // The tolerance allows for rounding, since 26 additions of 0.1f do not give exactly 2.6f.
        EXPECT_NEAR(rig.animator.normalizedTime(), 2.6f, 1e-4f) << s.name;
    }
}

TEST(AnimationEvents, CarryTheirArgumentToOperationsThatCanTakeIt) {
    Rig rig(controllerFrom(R"({
      "states": [{"name": "cast", "length": 1.0,
                  "events": [{"time": 0.1, "function": "Power", "float": 2.5},
                             {"time": 0.2, "function": "Hit", "float": 9.0},
                             {"time": 0.3, "function": "Steps", "int": 4},
                             {"time": 0.4, "function": "Hit", "int": 7},
                             {"time": 0.5, "function": "Power", "int": 3},
                             {"time": 0.6, "function": "Hit", "float": 2.5}]}]
    })"));
    // Seven frames reach 0.7 s, past the last event at 0.6, so that event's absence from the log
    // is due to its argument and not to playback stopping short.
    rig.frames(7, 0.1f);
    // A whole float reaches the int operation and an int the float one; Steps takes nothing and
    // hears any "Steps"; 2.5 is no number of blows, so that event calls nothing.
    EXPECT_EQ(rig.log.calls,
              (std::vector<std::string>{"Power:2.5@0.10", "Hit:9@0.20", "Steps:@0.30", "Hit:7@0.40",
                                        "Power:3.0@0.50"}));
}

TEST(AnimationEvents, AnEventNoComponentTakesIsToldOnce) {
    Rig rig(controllerFrom(R"({
      "states": [{"name": "walk", "length": 0.5, "loop": true,
                  "events": [{"time": 0.1, "function": "Kick", "int": 1},
                             {"time": 0.2, "function": "Hit", "float": 0.5}]}]
    })"));
    // The capture starts after the Rig is built, so it holds only what the frames below log.
    testsupport::LogCapture log;
    rig.frames(4, 0.5f); // four loops, each passing both events
    const auto& warnings = log.lines;
    // Two events over four loops make eight failed deliveries but only two lines, one for each
    // event. This is an ASSERT because the checks below index both lines.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].text.find("no component has the operation \"Kick\""), std::string::npos)
        << warnings[0].text;
    // Hit exists here, unlike Kick, so the message must name the argument that does not fit: 0.5
    // is not a whole number.
    EXPECT_NE(warnings[1].text.find("the float 0.5 does not suit EventLog::Hit(int)"),
              std::string::npos)
        << warnings[1].text;
    EXPECT_TRUE(rig.log.calls.empty());
}

TEST(AnimationEvents, HandlerPlayingAStateHandsItTheRestOfTheFrame) {
    Rig rig(controllerFrom(R"({
      "states": [{"name": "idle", "length": 1.0, "loop": true,
                  "events": [{"time": 0.5, "function": "StartAction", "string": "attack"}]},
                 {"name": "attack", "length": 2.0,
                  "events": [{"time": 0.2, "function": "Hit", "int": 1}]}]
    })"));
    rig.world.step(0.3f);
    rig.world.step(0.3f); // idle reaches 0.5 at 0.2 s into this frame; attack gets 0.1 s
    EXPECT_EQ(rig.animator.currentStateFullName(), "Base Layer.attack");
    // Attack has played 0.1 s of its 2 s, which is 0.05 in normalized time.
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.05f, 1e-4f);
    rig.world.step(0.3f);
    // Event times in a controller are seconds, while the log shows normalized time. Hit at 0.2 s
    // of a 2 s state is therefore logged at 0.10; this frame takes attack from 0.1 s to 0.4 s and
    // passes it.
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"StartAction:attack@0.50", "Hit:1@0.10"}));
}

// A state entered right at the end of a frame hears its moment-0 events in that frame, so game
// code that plays another state before the next frame does not lose them.
TEST(AnimationEvents, StateEnteredAtTheEndOfAFrameFiresItsStartEventsAtOnce) {
    Rig rig(controllerFrom(R"({
      "states": [{"name": "attack", "length": 1.0},
                 {"name": "idle", "length": 1.0, "loop": true,
                  "events": [{"time": 0.0, "function": "Steps"}]}],
      "transitions": [{"from": "attack", "to": "idle", "exitTime": 1.0}]
    })"));
    // Two frames of 0.5 s land exactly on the exit time 1.0, so idle is entered with no time left
    // to play in this frame.
    rig.frames(2, 0.5f);
    EXPECT_TRUE(rig.animator.isName("idle"));
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"Steps:@0.00"}));
    // Idle is left before it has advanced at all. Had its start event been put off until the next
    // frame, it would be lost here.
    rig.animator.play("attack");
    rig.world.step(0.1f);
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"Steps:@0.00"})) << "and only once";
}

namespace {
// Destroys its object at "Die", as an enemy's death animation does; counts what it hears in a
// log that outlives the object.
class Mortal : public Component {
public:
    // The vector is held by reference and has to outlive the component, which the test ensures by
    // declaring it before the world.
    explicit Mortal(std::vector<std::string>& heard) : heard_(heard) {
        onMessage("Die", &Mortal::Die);
        onMessage("Hit", &Mortal::Hit);
    }
    void Die() {
        heard_.push_back("Die");
        // The object is destroyed from inside a handler, while its Animator is still working
        // through the events of the frame.
        world().destroy(gameObject());
    }
    void Hit(int) { heard_.push_back("Hit"); }

private:
    std::vector<std::string>& heard_;
};
} // namespace

TEST(AnimationEvents, NoneFireAfterAHandlerDestroysTheObject) {
    std::vector<std::string> heard;
    World world;
    world.time().maximumDeltaTime = 10;
    AnimationSystem::install(world);
    GameObject& enemy = world.createObject("skeleton");
    Animator& animator = enemy.addComponent<Animator>();
    enemy.addComponent<Mortal>(heard);
    animator.setController(controllerFrom(R"({
      "states": [{"name": "dead", "length": 1.0, "loop": true,
                  "events": [{"time": 0.1, "function": "Die"},
                             {"time": 0.2, "function": "Hit", "int": 1}]}]
    })"));
    // Six deliveries fall within this frame, Die and Hit in each of three loops (0.1 and 0.2, 1.1
    // and 1.2, 2.1 and 2.2). Only the first may happen.
    world.step(2.5f); // one long frame over the events of two and a half loops
    // From here on only the outer vector and the world may be read, because enemy and animator
    // refer to an object that has been destroyed.
    EXPECT_EQ(heard, (std::vector<std::string>{"Die"}));
    EXPECT_EQ(world.find("skeleton"), nullptr);
}

TEST(AnimatorStates, FullNamesAndPlayByName) {
    // The default state is second in the list, so starting in idle shows that "defaultState" is
    // followed and not simply the order of the states.
    Rig rig(controllerFrom(R"({
      "defaultState": "idle",
      "states": [{"name": "run", "length": 1.0, "loop": true},
                 {"name": "idle", "length": 1.0, "loop": true},
                 {"name": "dead", "length": 2.0}]
    })"));
    // The "Base Layer." prefix is not in the JSON; the Animator adds it. isName() accepts a
    // state's name with or without it.
    EXPECT_EQ(rig.animator.currentStateFullName(), "Base Layer.idle");
    EXPECT_TRUE(rig.animator.isName("idle"));
    EXPECT_TRUE(rig.animator.isName("Base Layer.idle"));
    EXPECT_FALSE(rig.animator.isName("Base Layer.run"));

    rig.frames(3, 0.1f);
    rig.animator.play("idle"); // already playing: keeps going
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.3f, 1e-4f);
    rig.animator.play("idle", 0); // restarts
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.0f, 1e-6f);

    rig.animator.play("Base Layer.dead");
    EXPECT_EQ(rig.animator.currentStateName(), "dead");
    rig.frames(10, 0.5f); // a state that does not loop holds its end
    EXPECT_EQ(rig.animator.currentStateInfo().fullName, "Base Layer.dead");
    // Ten frames of 0.5 s are 5 s, or 2.5 times the 2 s length. The number goes on counting past 1
    // although the state does not loop.
    EXPECT_NEAR(rig.animator.normalizedTime(), 2.5f, 1e-4f);

    LogCapture log(LogLevel::info);
    // An unknown state name leaves the current state playing and is reported in one log line that
    // contains the name.
    rig.animator.play("fly");
    EXPECT_EQ(rig.animator.currentStateName(), "dead");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("fly"), std::string::npos);
}

TEST(AnimatorTransitions, TriggerIsUsedUpAndOneShotReturnsAtItsEnd) {
    Rig rig(AnimatorController::load("TestKnight"));
    // The controller comes from the content folder, so stop here if it did not load; the later
    // checks would only repeat that failure.
    ASSERT_TRUE(rig.animator.controllerData());
    rig.animator.setTrigger("attack");
    rig.world.step(0.3f);
    EXPECT_TRUE(rig.animator.isName("Base Layer.attack"));
    // The transition takes no time of its own: the whole 0.3 s of the frame goes to attack, which
    // lasts 1 s.
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.3f, 1e-4f);
    rig.frames(2, 0.3f);
    // 1.2 s in: the attack ended at 1.0 (its end event first) and idle has played 0.2 s of 2.
    rig.world.step(0.3f);
    EXPECT_TRUE(rig.animator.isName("idle"));
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.1f, 1e-4f);
    EXPECT_EQ(rig.log.calls,
              (std::vector<std::string>{"DamageToPlayer:3@0.40", "StopAttack:@1.00"}));
    // These frames bring idle to 1.7 s of its 2 s. A trigger that was still set would have started
    // attack again on the way.
    rig.frames(5, 0.3f); // the trigger was used up: no second attack
    EXPECT_TRUE(rig.animator.isName("idle"));
}

TEST(AnimatorTransitions, ParametersDriveTransitions) {
    Rig rig(AnimatorController::load("TestKnight"));
    ASSERT_TRUE(rig.animator.controllerData());
    // Nothing has set "combo" yet, so the 1 is the starting value given by the controller.
    EXPECT_EQ(rig.animator.getInteger("combo"), 1);

    rig.animator.setFloat("speed", 0.5f);
    rig.world.step(0.1f);
    EXPECT_TRUE(rig.animator.isName("run"));
    rig.animator.setFloat("speed", 0.0f);
    rig.world.step(0.1f);
    EXPECT_TRUE(rig.animator.isName("idle"));

    // Any State: the flinch plays once and waits in its end pose until the flag is cleared.
    rig.animator.setBool("hit", true);
    rig.frames(10, 0.1f);
    EXPECT_TRUE(rig.animator.isName("Base Layer.hit"));
    // The state lasts 0.5 s, so 1 s of frames gives 2.0. The flag was true all that time, and a
    // restart by the same transition would have put the time back to 0.
    EXPECT_NEAR(rig.animator.normalizedTime(), 2.0f, 1e-4f);
    rig.animator.setBool("hit", false);
    rig.world.step(0.1f);
    EXPECT_TRUE(rig.animator.isName("idle"));
    // Idle gets the whole 0.1 s frame, which is 0.05 of its 2 s.
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.05f, 1e-4f);
}

TEST(AnimatorTransitions, ExitTimeBelowOneOnALoopIsOfferedOncePerLoop) {
    Rig rig(controllerFrom(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "swing", "length": 1.0, "loop": true},
                 {"name": "rest", "length": 1.0, "loop": true}],
      "transitions": [{"from": "swing", "to": "rest", "exitTime": 0.5,
                       "conditions": [{"parameter": "go", "mode": "if"}]}]
    })"));
    rig.world.step(0.7f);
    rig.animator.setBool("go", true); // past this loop's moment: waits for the next one
    rig.world.step(0.7f);
    // This frame runs from 0.7 to 1.4 and meets neither 0.5 nor 1.5. If the exit time meant "at
    // 0.5 or later", the state would have been left as soon as the flag was set.
    EXPECT_TRUE(rig.animator.isName("swing"));
    EXPECT_NEAR(rig.animator.normalizedTime(), 1.4f, 1e-4f);
    rig.world.step(0.3f); // crosses 1.5 with 0.2 s left
    EXPECT_TRUE(rig.animator.isName("rest"));
    EXPECT_NEAR(rig.animator.normalizedTime(), 0.2f, 1e-4f);
}

namespace {
// Adds up the motion it is given and moves nothing, so the test can tell motion handed to a body
// from motion applied to the Transform.
class Body : public Component, public RootMotionReceiver {
public:
    void applyRootMotion(Vec3 d) override { moved += d; }
    Vec3 moved;
};
} // namespace

TEST(AnimatorRootMotion, RunCarriesTheObjectForward) {
    Rig rig(AnimatorController::load("TestKnight"));
    rig.object.transform().setPosition({1, 0, 1});
    rig.object.transform().setRotation(Quat::euler(0, 90, 0)); // facing +x
    rig.animator.setFloat("speed", 1);
    // The change from idle to run uses up no time, so all five frames count: 0.5 s at 4 m/s is 2
    // m, from x = 1 to x = 3.
    rig.frames(5, 0.1f); // 0.5 s of run at 4 m/s
    EXPECT_TRUE(nearlyEqual(rig.object.transform().position(), {3, 0, 1}, 1e-3f))
        << rig.object.transform().position().x;

    // This is the Animator's playback rate, not the controller parameter "speed", which chooses
    // between idle and run. At rate 2 the same 0.5 s covers 4 m, from x = 3 to x = 7.
    rig.animator.speed = 2; // the animation plays faster and covers more ground
    rig.frames(5, 0.1f);
    EXPECT_TRUE(nearlyEqual(rig.object.transform().position(), {7, 0, 1}, 1e-3f));

    // A character body takes the motion instead of the Transform.
    Body& body = rig.object.addComponent<Body>();
    rig.animator.speed = 1;
    // 0.2 s at 4 m/s gives the body 0.8 m while the Transform stays at x = 7. The body was added
    // in the middle of the run and is found without setting the controller again.
    rig.frames(2, 0.1f);
    EXPECT_TRUE(nearlyEqual(body.moved, {0.8f, 0, 0}, 1e-3f));
    EXPECT_TRUE(nearlyEqual(rig.object.transform().position(), {7, 0, 1}, 1e-3f));

    rig.animator.setFloat("speed", 0); // idle has no root motion
    // Run is left at the start of the first of these frames, so not even that frame adds distance.
    rig.frames(3, 0.1f);
    EXPECT_TRUE(nearlyEqual(body.moved, {0.8f, 0, 0}, 1e-3f));
}

TEST(AnimatorTime, TimeScaleZeroFreezesStatesEventsAndMotion) {
    Rig rig(AnimatorController::load("TestKnight"));
    rig.animator.setFloat("speed", 1);
    rig.world.step(0.1f);
    ASSERT_TRUE(rig.animator.isName("run"));
    Vec3 before = rig.object.transform().position();
    float t = rig.animator.normalizedTime();

    rig.world.setTimeScale(0);
    rig.animator.setTrigger("attack");
    rig.animator.setFloat("speed", 0);
    // Parameters can be set while time stands still, but twenty frames of length zero must not act
    // on them. The trigger has to stay set through all of them to be used below.
    rig.frames(20, 0.1f);
    EXPECT_TRUE(rig.animator.isName("run"));
    // Compared exactly, with no tolerance, because frozen time must add nothing at all.
    EXPECT_EQ(rig.animator.normalizedTime(), t);
    EXPECT_EQ(rig.object.transform().position(), before);
    EXPECT_TRUE(rig.log.calls.empty());

    rig.world.setTimeScale(1);
    // Both transitions happen within this one step, the first on speed being 0 and the second on
    // the trigger.
    rig.world.step(0.1f);
    EXPECT_TRUE(rig.animator.isName("attack")); // run -> idle -> attack as soon as time runs
}

TEST(AnimatorLifecycle, ReEnablingStartsOverUnlessKept) {
    for (bool keep : {false, true}) {
        Rig rig(AnimatorController::load("TestKnight"));
        rig.animator.keepStateOnDisable = keep;
        rig.animator.play("dead");
        rig.animator.setBool("run", true);
        rig.world.step(0.1f);
        rig.object.setActive(false);
        rig.object.setActive(true);
        // No frame runs between disabling and these checks. Without keepStateOnDisable both the
        // state and the parameters go back to their starting values; with it both survive.
        EXPECT_EQ(rig.animator.isName("dead"), keep);
        EXPECT_EQ(rig.animator.getBool("run"), keep);
    }
}

TEST(AnimatorControllerFile, LoadsFromContentAndReportsMissingOnes) {
    World world;
    AnimationSystem::install(world);
    GameObject& o = world.createObject("door");
    Animator& a = o.addComponent<Animator>();
    a.controller = "Animations/TestKnight";
    // The state can be read before the world has made a single step.
    EXPECT_EQ(a.currentStateFullName(), "Base Layer.idle");
    // The bare name and the path with its folder lead to one shared controller, so the pointers
    // are equal.
    EXPECT_EQ(AnimatorController::load("TestKnight").get(), a.controllerData());

    LogCapture log(LogLevel::error);
    Animator& b = o.addComponent<Animator>();
    b.controller = "Animations/NoSuchController";
    b.setBool("run", true);
    // With no controller, setting a parameter, playing a state and stepping have no effect and do
    // not fail. The current state's name is then empty.
    b.play("idle");
    world.step(0.1f);
    EXPECT_EQ(b.controllerData(), nullptr);
    EXPECT_EQ(b.currentStateFullName(), "");
    ASSERT_EQ(log.lines.size(), 1u); // told once, not per call
    EXPECT_NE(log.lines[0].text.find("Animations/NoSuchController"), std::string::npos);
}

TEST(AnimatorControllerFile, BrokenControllersNameThePlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text is meant to have a single fault, and the message must give the path to it inside
    // the JSON. Several states leave out "length", which is allowed and so does not hide the fault
    // being tested.
    const Case cases[] = {
        {R"({"states": []})", "states: must be a non-empty array"},
        {R"({"states": [{"name": "a", "length": 0}]})", "states[0].length: must be above 0"},
        {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
         "states[0].events[0].time: must lie within"},
        {R"({"states": [{"name": "a", "events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]}]})",
         "at most one"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "transitions[0].to: no state \"b\""},
        {R"({"parameters": [{"name": "run", "type": "bool"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a",
                              "conditions": [{"parameter": "run", "mode": "greater", "threshold": 1}]}]})",
         "transitions[0].conditions[0].mode: \"greater\" does not fit parameter \"run\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "Any State", "to": "a"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "a"}], "defaultState": "b"})", "defaultState: no state \"b\""},
    };
    for (const auto& c : cases) {
        auto controller = AnimatorController::fromText("Animations/Broken.json", c.json);
        // Must stop the test on failure, because error() below is meant to be read only from a
        // failed result.
        ASSERT_FALSE(controller) << c.json;
        const std::string& error = controller.error();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        const std::string file = "Animations/Broken.json:";
        // rfind with position 0 can match only at the start, so this asks whether the error begins
        // with the file name and a colon.
        EXPECT_EQ(error.rfind(file, 0), 0u) << error;
        // The length is checked first so that the index stays inside the string.
        EXPECT_TRUE(error.size() > file.size() && std::isdigit(error[file.size()]))
            << "the line of the fault: " << error;
    }
}

namespace {
// A context for reading fields that name no other object. later() drops the work it is given, so a
// field that puts off part of its reading would be left unset without any error.
class NoScene : public BindContext {
public:
    std::string where() const override { return "test"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};
} // namespace

TEST(AnimComponents, AnimatorFieldsReadFromASceneFile) {
    ComponentRegistry registry;
    registerAnimComponents(registry);
    const ComponentType* type = registry.find("Animator");
    ASSERT_TRUE(type);
    // Every registered field must carry a description.
    for (const auto& f : type->fields)
        EXPECT_FALSE(f.doc.empty()) << f.name;

    World world;
    AnimationSystem::install(world);
    GameObject& o = world.createObject("chest");
    world.beginBatch();
    // The registry hands out components by their base type; the cast holds because the type was
    // looked up as "Animator".
    auto& a = static_cast<Animator&>(o.addComponent(type->create()));
    NoScene ctx;
    const auto fields = nlohmann::json::parse(
        R"({"controller": "TestKnight", "speed": 0.5, "keepStateOnDisable": true})");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string err;
        // Each key must be a registered field name, since the result of field() is used straight
        // away. read() stores the value in the component, and on failure err says why.
        ASSERT_TRUE(type->field(it.key())->read(a, *it, ctx, err)) << it.key() << ": " << err;
    }
    world.endBatch();
    EXPECT_EQ(a.speed, 0.5f);
    EXPECT_TRUE(a.keepStateOnDisable);
    EXPECT_EQ(a.currentStateFullName(), "Base Layer.idle");
}
