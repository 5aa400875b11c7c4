/*
 * Registers one reset of each scope at namespace level and checks which of them a scene reset and
 * a full reset run. The scene reset clears only the scene value, the full reset both. The random
 * source serves as a real case of state that a full reset puts back.
 */
#include "platform/core/StaticState.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

int programValue = 0;
int sceneValue = 0;
// Counts runs of the program reset and is not set back itself, so the first test can tell that one
// ran before its body.
int resetsSeen = 0;
const StaticReset programState{"test program state", StaticScope::program, [] {
                                   programValue = 0;
                                   ++resetsSeen;
                               }};
const StaticReset sceneState{"test scene state", StaticScope::scene, [] { sceneValue = 0; }};

bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST(StaticState, TheTestEnvironmentResetsEverythingBeforeEachTest) {
    EXPECT_GE(resetsSeen, 1) << "no test has to list resets by hand";
    EXPECT_EQ(programValue, 0);
}

TEST(StaticState, SceneResetsLeaveTheRunLongStateAlone) {
    programValue = 3;
    sceneValue = 4;
    StaticState::resetScene();
    EXPECT_EQ(programValue, 3);
    EXPECT_EQ(sceneValue, 0);
    sceneValue = 4;
    StaticState::resetAll();
    EXPECT_EQ(programValue, 0);
    EXPECT_EQ(sceneValue, 0);

    EXPECT_TRUE(has(StaticState::names(StaticScope::program), "test program state"));
    EXPECT_TRUE(has(StaticState::names(StaticScope::scene), "test scene state"));
    EXPECT_FALSE(has(StaticState::names(StaticScope::scene), "test program state"));
}

TEST(StaticState, ARandomSourceATestInstalledGoesWithTheReset) {
    auto scripted = std::make_shared<ScriptedRandom>();
    scripted->push(4);
    Random::setSource(scripted);
    StaticState::resetAll();
    EXPECT_NE(&Random::source(), scripted.get());
    // The first roll after each kind of reset must match, so both leave the same seed with nothing
    // drawn from it yet.
    const int first = Random::rangeInclusive(0, 1000000);
    Random::reset();
    EXPECT_EQ(Random::rangeInclusive(0, 1000000), first) << "back to the default seed";
}
