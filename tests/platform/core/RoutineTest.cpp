/*
 * Drives coroutine routines through a World by calling step with chosen frame times, and checks
 * when they resume, end or are stopped. Small components push numbers into marks as their bodies
 * run, so the order of the numbers is the order of execution. startRoutine runs a body up to its
 * first wait; what follows runs inside World::step. The earlier tests follow one object and its
 * lifetime, the later ones start, stop and free routines while the scheduler is in the middle of a
 * frame or of freeing another routine.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

class Sequencer : public Component {
public:
    std::vector<int> marks;

    Routine TwoSteps() {
        marks.push_back(1);
        co_await WaitSeconds{0.5f};
        marks.push_back(2);
    }
    // Marks before it waits, so 0 is recorded while starting, and one more frame is needed after
    // the last mark to leave the loop.
    Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            marks.push_back(i);
            co_await WaitFrame{};
        }
    }
    Routine Child() {
        marks.push_back(10);
        co_await WaitFrame{};
        marks.push_back(11);
    }
    // Awaiting a routine starts it as a nested one: 10 follows 0 inside the same start, and 1 has
    // to wait until 11 is written.
    Routine Parent() {
        marks.push_back(0);
        co_await Child();
        marks.push_back(1);
    }
    Routine Immediate() {
        marks.push_back(7);
        co_return;
    }
    Routine RealTime() {
        co_await WaitRealSeconds{0.3f};
        marks.push_back(3);
    }
    // Waits before it marks, the reverse of EveryFrame: starting it records nothing, and each mark
    // stands for one resumption by a step.
    Routine Marks(int mark, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await WaitFrame{};
            marks.push_back(mark);
        }
    }
    Routine Until(const bool* flag) {
        // The condition holds a copy of the pointer, not of the bool, so it sees what the test
        // writes later. The bool must live as long as the routine waits on it.
        co_await WaitUntil{[flag] { return *flag; }};
        marks.push_back(4);
    }
    // With atOnce the throw comes before the first wait, while the caller is still being started;
    // otherwise a later step resumes the routine and it throws there.
    Routine Fails(bool atOnce) {
        marks.push_back(20);
        if (!atOnce) co_await WaitFrame{};
        throw std::runtime_error("the chest is gone");
    }
    Routine ParentOfFailure(bool atOnce) {
        marks.push_back(0);
        co_await Fails(atOnce);
        marks.push_back(1); // must not run: what it waited for never happened
    }
    Routine CatchesFailure(bool atOnce) {
        try {
            co_await Fails(atOnce);
        } catch (const std::runtime_error&) {
            marks.push_back(30);
        }
        // C++ does not allow co_await inside a catch handler, so the wait stands after it. Mark 31
        // then shows that a routine which caught a failure can still be suspended and resumed.
        co_await WaitFrame{};
        marks.push_back(31);
    }
    Routine DeactivatesItself() {
        marks.push_back(1);
        co_await WaitFrame{};
        // This ends the routines of the object, and the one now running is among them. Its
        // coroutine frame has to last until the next co_await, because the push below still uses
        // it.
        gameObject().setActive(false);
        marks.push_back(2); // the step in progress finishes
        co_await WaitFrame{};
        marks.push_back(3);
    }
};

// Members are initialized in the order they are declared: object needs world and seq needs object,
// so the order must stay.
struct Fixture {
    World world;
    GameObject& object = world.createObject("o");
    Sequencer& seq = object.addComponent<Sequencer>();
};

} // namespace

TEST(Routine, FirstStepRunsAtOnceAndWaitsUseScaledTime) {
    Fixture f;
    f.seq.startRoutine(f.seq.TwoSteps());
    EXPECT_EQ(f.seq.marks, (std::vector<int>{1}));
    f.world.step(0.25f);
    EXPECT_EQ(f.seq.marks.size(), 1u);
    // Ten frames of 0.25 are 2.5 seconds unscaled, far more than the wait, so a wait that ignored
    // the time scale would end here.
    f.world.setTimeScale(0);
    for (int i = 0; i < 10; ++i)
        f.world.step(0.25f); // frozen
    EXPECT_EQ(f.seq.marks.size(), 1u);
    f.world.setTimeScale(1);
    // The 0.25 before the freeze and the 0.25 now make up the 0.5 waited for; the frozen frames
    // added nothing.
    f.world.step(0.25f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, WaitFrameResumesOncePerFrameNeverInTheStartingFrame) {
    Fixture f;
    f.seq.startRoutine(f.seq.EveryFrame(3));
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0}));
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 1}));
    f.world.step(0.01f);
    // This third step adds no mark: it resumes the routine after its last wait, the loop ends at i
    // = 3 and the routine is over.
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Fixture f;
    f.seq.startRoutine(f.seq.Parent());
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 10}));
    // One step serves both: the child ends with 11 and the parent goes on with 1 in the same
    // frame.
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 10, 11, 1}));
}

TEST(Routine, RoutineWithoutWaitsFinishesInsideStart) {
    Fixture f;
    f.seq.startRoutine(f.seq.Immediate());
    EXPECT_EQ(f.seq.marks, (std::vector<int>{7}));
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, RealTimeWaitRunsWhileGameTimeIsStopped) {
    Fixture f;
    f.world.setTimeScale(0);
    f.seq.startRoutine(f.seq.RealTime());
    f.world.step(0.2f);
    EXPECT_TRUE(f.seq.marks.empty());
    // 0.2 + 0.2 passes the 0.3 seconds waited for, although scaled time has not moved at all.
    f.world.step(0.2f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{3}));
}

TEST(Routine, WaitUntilChecksEveryFrame) {
    Fixture f;
    bool flag = false;
    f.seq.startRoutine(f.seq.Until(&flag));
    f.world.step(0.01f);
    EXPECT_TRUE(f.seq.marks.empty());
    flag = true;
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{4}));
}

TEST(Routine, DeactivationEndsTheOwnersRoutines) {
    Fixture f;
    f.seq.startRoutine(f.seq.EveryFrame(100));
    f.seq.startRoutine(f.seq.TwoSteps());
    EXPECT_EQ(f.world.routines().runningFor(&f.seq), 2u);
    f.object.setActive(false);
    EXPECT_EQ(f.world.routines().runningFor(&f.seq), 0u);
    f.seq.marks.clear();
    f.object.setActive(true);
    // Five frames of 0.2 make one second, longer than the half second TwoSteps waits, so a routine
    // that came back would leave a mark.
    for (int i = 0; i < 5; ++i)
        f.world.step(0.2f);
    EXPECT_TRUE(f.seq.marks.empty()); // reactivation does not bring them back
}

TEST(Routine, RoutineThatDeactivatesItsObjectStopsAfterThatStep) {
    Fixture f;
    f.seq.startRoutine(f.seq.DeactivatesItself());
    // Four frames are more than the two waits need, so a 3 would show if the routine were resumed
    // after the deactivation.
    for (int i = 0; i < 4; ++i)
        f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{1, 2}));
}

TEST(Routine, StopOneAndStopAll) {
    Fixture f;
    RoutineId a = f.seq.startRoutine(f.seq.EveryFrame(100));
    f.seq.startRoutine(f.seq.TwoSteps());
    f.seq.stopRoutine(a);
    EXPECT_EQ(f.world.routines().runningFor(&f.seq), 1u);
    f.seq.stopAllRoutines();
    EXPECT_EQ(f.world.routines().runningFor(&f.seq), 0u);
}

TEST(Routine, DestroyingTheObjectEndsItsRoutines) {
    Fixture f;
    f.seq.startRoutine(f.seq.EveryFrame(100));
    f.world.destroy(f.object);
    // The count is read only after a step, so the test leaves open whether destroy ends the
    // routines at once or later in the frame.
    f.world.step(0.01f);
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, InactiveObjectCannotStartRoutines) {
    Fixture f;
    f.object.setActive(false);
    // Calling TwoSteps only creates the routine. The refused start returns an id that tests false,
    // and the empty marks show that the body never began.
    EXPECT_FALSE(f.seq.startRoutine(f.seq.TwoSteps()));
    EXPECT_TRUE(f.seq.marks.empty());
}

TEST(Routine, ExceptionInANestedRoutineEndsTheParentOrReachesItsCatch) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "thrown in the first step" : "thrown after a wait");
        Fixture f;
        // The exception must not leave startRoutine, nor step in the other variant; one that
        // escaped would end the test at that call.
        f.seq.startRoutine(f.seq.ParentOfFailure(atOnce));
        for (int i = 0; i < 3; ++i)
            f.world.step(0.01f);
        EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 20}));
        EXPECT_EQ(f.world.routines().running(), 0u);

        f.seq.marks.clear();
        // The same world is used again after the failure. Here 20 comes from the nested body, 30
        // from the catch, and 31 one frame after the catch.
        f.seq.startRoutine(f.seq.CatchesFailure(atOnce));
        for (int i = 0; i < 3; ++i)
            f.world.step(0.01f);
        EXPECT_EQ(f.seq.marks, (std::vector<int>{20, 30, 31}));
        EXPECT_EQ(f.world.routines().running(), 0u);
    }
}

namespace {

// Three objects whose routines interleave in the scheduler: "other" has one routine started
// before the meddler's and one after, "bystander" one started last. The meddler's routine does
// something to the others from inside the frame's walk over the routines.
class Meddler : public Component {
public:
    std::function<void()> act;
    bool armed = false; // the condition acts only from the frame the test arms it
    bool resumed = false;

    Routine FromCondition() {
        // act runs inside the condition, while the routine itself is still suspended. Returning
        // true asks for a resumption, which must not happen if act has just ended this very
        // routine.
        co_await WaitUntil{[this] {
            if (!armed) return false;
            act();
            return true;
        }};
        resumed = true;
    }
    // Here act runs inside the resumed body, the second place from which the list of routines can
    // change under the walk.
    Routine FromStep() {
        co_await WaitFrame{};
        act();
        resumed = true;
    }
};

// Calls what it is given when its object is switched off: a handler reached from a routine.
class DisableHook : public Component {
public:
    std::function<void()> onDisabled;
    void onDisable() override {
        if (onDisabled) onDisabled();
    }
};

struct Crowd {
    World world;
    GameObject& other = world.createObject("other");
    Sequencer& otherSeq = other.addComponent<Sequencer>();
    DisableHook& otherHook = other.addComponent<DisableHook>();
    GameObject& meddlerObject = world.createObject("meddler");
    Meddler& meddler = meddlerObject.addComponent<Meddler>();
    GameObject& bystander = world.createObject("bystander");
    Sequencer& bystanderSeq = bystander.addComponent<Sequencer>();
    RoutineId otherFirst, otherSecond;

    // The meddler is started second. When it acts, otherFirst has had its turn in this frame,
    // while otherSecond and the bystander's routine are still to come.
    explicit Crowd(bool fromCondition) {
        otherFirst = otherSeq.startRoutine(otherSeq.EveryFrame(100));
        meddler.startRoutine(fromCondition ? meddler.FromCondition() : meddler.FromStep());
        otherSecond = otherSeq.startRoutine(otherSeq.EveryFrame(100));
        bystanderSeq.startRoutine(bystanderSeq.EveryFrame(100));
    }
};

} // namespace

// Conditions, routine steps and the handlers they reach may start, stop and end routines of any
// object while the scheduler walks its routines; the walk must visit what stands and nothing else.
TEST(Routine, RoutinesOfAnyObjectMayBeStartedAndEndedDuringTheWalk) {
    struct Case {
        const char* name;
        std::function<void(Crowd&)> act;
        // The crowd begins with two routines on other and one on the bystander, so 2 and 1 in
        // these fields mean untouched.
        std::size_t otherRunning;
        std::size_t bystanderRunning;
        bool meddlerResumes;
    };
    const Case cases[] = {
        {"switches the other object off", [](Crowd& c) { c.other.setActive(false); }, 0, 1, true},
        {"stops one routine of the other", [](Crowd& c) { c.otherSeq.stopRoutine(c.otherFirst); },
         1, 1, true},
        {"stops every routine of the other", [](Crowd& c) { c.otherSeq.stopAllRoutines(); }, 0, 1,
         true},
        {"destroys the other object at once", [](Crowd& c) { c.world.destroyImmediate(c.other); },
         0, 1, true},
        {"starts many routines on the bystander",
         [](Crowd& c) {
             // Enough starts that a growing container would move its elements, so a reference held
             // across the call would dangle. The old routine and the 64 new ones make the 65
             // expected.
             for (int i = 0; i < 64; ++i)
                 c.bystanderSeq.startRoutine(c.bystanderSeq.EveryFrame(100));
         },
         2, 65, true},
        {"switches the other off, whose handler starts a routine on the bystander",
         [](Crowd& c) {
             // The start is reached indirectly: setActive calls onDisable, and the handler starts
             // the routine while both the walk and the deactivation are still going on.
             c.otherHook.onDisabled = [&c] {
                 c.bystanderSeq.startRoutine(c.bystanderSeq.EveryFrame(100));
             };
             c.other.setActive(false);
         },
         0, 2, true},
        {"switches the other off, whose handler stops the bystander's routines",
         [](Crowd& c) {
             // The bystander's routine was there when the frame began and loses its place before
             // its turn, so the walk must pass over it.
             c.otherHook.onDisabled = [&c] { c.bystanderSeq.stopAllRoutines(); };
             c.other.setActive(false);
         },
         0, 0, true},
        {"switches its own object off", [](Crowd& c) { c.meddlerObject.setActive(false); }, 2, 1,
         false},
    };
    for (bool fromCondition : {true, false}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(fromCondition ? "a condition " : "a routine step ") + k.name);
            Crowd c(fromCondition);
            c.meddler.act = [&] { k.act(c); };
            // Only the condition reads armed; the step variant acts at its first resumption, which
            // falls in the same frame.
            c.meddler.armed = true;
            c.world.step(0.01f);
            // A routine step that switches its own object off still finishes that step.
            EXPECT_EQ(c.meddler.resumed, k.meddlerResumes || !fromCondition);
            EXPECT_EQ(c.world.routines().runningFor(&c.meddler), 0u);
            EXPECT_EQ(c.world.routines().runningFor(&c.bystanderSeq), k.bystanderRunning);
            if (k.bystanderRunning > 0) { // routines started during the walk wait for a frame
                const auto& marks = c.bystanderSeq.marks;
                // EveryFrame marks 0 when started and 1 when first resumed. With 64 routines added
                // there are 65 zeros but a single 1, from the old routine; a new one resumed in
                // this walk would add another.
                EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 1);
            }
            EXPECT_EQ(c.world.routines().runningFor(&c.otherSeq), k.otherRunning);

            c.world.step(0.01f); // the next frame walks a consistent list
            EXPECT_EQ(c.world.routines().runningFor(&c.bystanderSeq), k.bystanderRunning);
        }
    }
}

TEST(Routine, AnEndedRoutinesIdStopsNothingAndNewRoutinesResumeInStartOrder) {
    Fixture f;
    RoutineId a = f.seq.startRoutine(f.seq.Marks(1, 100));
    RoutineId b = f.seq.startRoutine(f.seq.Marks(2, 100));
    f.seq.startRoutine(f.seq.Marks(3, 100));
    f.seq.stopRoutine(b);
    f.seq.stopRoutine(a);
    RoutineId d = f.seq.startRoutine(f.seq.Marks(4, 100)); // may take an ended routine's place
    RoutineId e = f.seq.startRoutine(f.seq.Marks(5, 100));
    f.world.step(0.01f);
    // If the new routines took the places of the first two, they would stand ahead of 3 in
    // storage. The marks must follow the order of starting all the same.
    EXPECT_EQ(f.seq.marks, (std::vector<int>{3, 4, 5}));

    f.seq.stopRoutine(a); // ids of ended routines, whatever now runs in their places
    f.seq.stopRoutine(b);
    f.seq.stopRoutine(RoutineId{});
    EXPECT_EQ(f.world.routines().runningFor(&f.seq), 3u);
    // An id must differ from those of earlier routines even when the place is shared, or the stops
    // above would have ended d or e.
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(e, a);
    EXPECT_NE(e, b);

    // Many starts and stops between two frames keep the survivors and their order.
    for (int i = 0; i < 1000; ++i)
        f.seq.stopRoutine(f.seq.startRoutine(f.seq.Marks(9, 1)));
    // Each Marks(9, 1) was stopped during its wait, before its push, so no 9 can be among the
    // marks that follow.
    f.seq.marks.clear();
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(f.world.routines().running(), 3u);
}

namespace {

// Calls what it is given when the routine holding it is freed (a sound that stops, a lock that
// opens when the sequence goes).
struct OnRelease {
    // Runs once for each OnRelease destroyed, so copying a filled one would run the action twice;
    // Holds builds its guard in place.
    std::function<void()> action;
    ~OnRelease() {
        if (action) action();
    }
};

class Holder : public Component {
public:
    Routine Holds(std::function<void()> onRelease) {
        // The guard lives in the coroutine frame and the loop has no end, so the action runs when
        // the frame is destroyed. That lets the test run code in the middle of the freeing.
        OnRelease guard{std::move(onRelease)};
        while (true)
            co_await WaitFrame{};
    }
};

} // namespace

TEST(Routine, FreeingARoutineMayStartAndStopOthers) {
    for (bool duringTheWalk : {false, true}) {
        SCOPED_TRACE(duringTheWalk ? "freed after the frame's walk" : "freed at once");
        Fixture f;
        Holder& holder = f.object.addComponent<Holder>();
        RoutineId victim = f.seq.startRoutine(f.seq.EveryFrame(100));
        // The action stops one routine and starts another while held is being freed, so the
        // scheduler's records change in both directions during its own cleanup.
        RoutineId held = holder.startRoutine(holder.Holds([&] {
            f.seq.stopRoutine(victim);
            f.seq.startRoutine(f.seq.Marks(8, 100));
        }));
        if (duringTheWalk) {
            bool stopNow = false;
            // The pointers and the id are passed as arguments because those are copied into the
            // coroutine frame. Captures would stay in the lambda object, which is gone after this
            // statement, before the routine is resumed.
            f.seq.startRoutine([](bool* flag, Holder* h, RoutineId id) -> Routine {
                co_await WaitUntil{[flag] { return *flag; }};
                h->stopRoutine(id);
            }(&stopNow, &holder, held));
            stopNow = true;
            f.world.step(0.01f);
        } else {
            holder.stopRoutine(held);
        }
        EXPECT_EQ(f.world.routines().runningFor(&holder), 0u);
        EXPECT_EQ(f.world.routines().runningFor(&f.seq), 1u) << "the victim went, a new one came";
        f.seq.marks.clear();
        f.world.step(0.01f);
        // Marks waits first, so its 8 appears only in this later frame. A victim still running
        // would have added its next number too.
        EXPECT_EQ(f.seq.marks, (std::vector<int>{8}));
    }
}
