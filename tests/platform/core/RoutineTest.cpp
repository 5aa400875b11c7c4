#include "platform/core/World.h"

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
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        marks.push_back(4);
    }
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
        co_await WaitFrame{};
        marks.push_back(31);
    }
    Routine DeactivatesItself() {
        marks.push_back(1);
        co_await WaitFrame{};
        gameObject().setActive(false);
        marks.push_back(2); // the step in progress finishes
        co_await WaitFrame{};
        marks.push_back(3);
    }
};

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
    f.world.setTimeScale(0);
    for (int i = 0; i < 10; ++i)
        f.world.step(0.25f); // frozen
    EXPECT_EQ(f.seq.marks.size(), 1u);
    f.world.setTimeScale(1);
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
    f.world.step(0.01f);
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Fixture f;
    f.seq.startRoutine(f.seq.Parent());
    EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 10}));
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
    for (int i = 0; i < 5; ++i)
        f.world.step(0.2f);
    EXPECT_TRUE(f.seq.marks.empty()); // reactivation does not bring them back
}

TEST(Routine, RoutineThatDeactivatesItsObjectStopsAfterThatStep) {
    Fixture f;
    f.seq.startRoutine(f.seq.DeactivatesItself());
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
    f.world.step(0.01f);
    EXPECT_EQ(f.world.routines().running(), 0u);
}

TEST(Routine, InactiveObjectCannotStartRoutines) {
    Fixture f;
    f.object.setActive(false);
    EXPECT_FALSE(f.seq.startRoutine(f.seq.TwoSteps()));
    EXPECT_TRUE(f.seq.marks.empty());
}

TEST(Routine, ExceptionInANestedRoutineEndsTheParentOrReachesItsCatch) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "thrown in the first step" : "thrown after a wait");
        Fixture f;
        f.seq.startRoutine(f.seq.ParentOfFailure(atOnce));
        for (int i = 0; i < 3; ++i)
            f.world.step(0.01f);
        EXPECT_EQ(f.seq.marks, (std::vector<int>{0, 20}));
        EXPECT_EQ(f.world.routines().running(), 0u);

        f.seq.marks.clear();
        f.seq.startRoutine(f.seq.CatchesFailure(atOnce));
        for (int i = 0; i < 3; ++i)
            f.world.step(0.01f);
        EXPECT_EQ(f.seq.marks, (std::vector<int>{20, 30, 31}));
        EXPECT_EQ(f.world.routines().running(), 0u);
    }
}
