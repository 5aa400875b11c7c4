#include "platform/core/Assert.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Release builds compile the checks out: there the code after each check must still recover, and
// the tests that watch a check fire have nothing to watch.
constexpr bool kChecksOn = DUNGEON_ENABLE_ASSERT;
#define SKIP_WITHOUT_CHECKS()                                                                      \
    if (!kChecksOn) GTEST_SKIP() << "assertions are compiled out of this build"

// Collects failed checks instead of stopping, so a test can see the check fire and what the code
// does after it.
struct Failures {
    static std::vector<std::string>& list() {
        static std::vector<std::string> failures;
        return failures;
    }
    static void record(const char* condition, const std::string& message, const char*, int) {
        list().push_back(message + " | " + condition);
    }
};

class RecordedChecks : public ::testing::Test {
protected:
    void SetUp() override {
        Failures::list().clear();
        previous_ = setAssertHandler(&Failures::record);
    }
    void TearDown() override { setAssertHandler(previous_); }
    testsupport::LogCapture errors_{LogLevel::error};

private:
    AssertHandler previous_ = nullptr;
};

// Each start() brings in one more object whose component does the same: a chain that never ends.
class Spreader : public Component {
public:
    explicit Spreader(int* started) : started_(started) {}
    void start() override {
        ++*started_;
        world().createObject("spread").addComponent<Spreader>(started_);
    }

private:
    int* started_;
};

} // namespace

TEST(Assert, FailedCheckStopsWithConditionMessageAndPlace) {
    SKIP_WITHOUT_CHECKS();
    EXPECT_DEATH(DUNGEON_ASSERT(1 + 1 == 3, "sums are ", "wrong"),
                 "AssertTest.cpp:[0-9]+: sums are wrong \\(1 \\+ 1 == 3\\)");
}

TEST(Assert, PassedCheckDoesNothingAndFormatsNothing) {
    int formatted = 0;
    [[maybe_unused]] auto counted = [&] { // unused where assertions are compiled out
        ++formatted;
        return "x";
    };
    DUNGEON_ASSERT(true, counted());
    EXPECT_EQ(formatted, 0);
}

TEST(Assert, ReadingADestroyedObjectThroughARefIsCaught) {
    SKIP_WITHOUT_CHECKS();
    World world;
    Ref<GameObject> ref = world.createObject("gone");
    world.destroyImmediate(*ref);
    EXPECT_DEATH((void)(*ref).name(), "a reference to a destroyed object is read");
}

TEST(Assert, AComponentUsedBeforeItIsOnAnObjectIsCaught) {
    SKIP_WITHOUT_CHECKS();
    Spreader loose(nullptr);
    EXPECT_DEATH((void)loose.world(), "a component is used before it is added to an object");
}

TEST_F(RecordedChecks, ParentingAnObjectOfNoWorldListIsCaughtAndLeavesItAlone) {
    World world;
    GameObject& parent = world.createObject("parent");
    // Made by hand instead of through the world: it is in no list of it.
    GameObject stray(world, "stray");
    stray.setParent(&parent);
    ASSERT_EQ(Failures::list().size(), kChecksOn ? 1u : 0u);
    if (kChecksOn) {
        EXPECT_NE(Failures::list()[0].find("\"stray\" is not in the roots"), std::string::npos);
    }
    EXPECT_EQ(stray.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 0u);
}

TEST_F(RecordedChecks, StartChainThatKeepsGrowingIsReportedAndGoesOnNextFrame) {
    World world;
    int started = 0;
    world.createObject("seed").addComponent<Spreader>(&started);
    world.step(0.001f); // a frame without a physics step: one pass of starts
    EXPECT_EQ(started, 64);
    ASSERT_EQ(Failures::list().size(), kChecksOn ? 1u : 0u);
    if (kChecksOn) {
        EXPECT_NE(Failures::list()[0].find("keep enabling new components"), std::string::npos);
    }
    ASSERT_FALSE(errors_.lines.empty());
    EXPECT_NE(errors_.lines[0].text.find("start chain still growing after 64 rounds"),
              std::string::npos);
    // What waited is started in the next frame, not dropped.
    world.step(0.001f);
    EXPECT_EQ(started, 128);
}
