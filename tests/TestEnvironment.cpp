// Linked into every test program: tests run headless, with no display and no sound device, even
// when started by hand or by an IDE rather than through scripts/test; and every test starts and
// ends with the engine's and the game's statics back at their start values, so none leaks state
// into the next and no test lists resets by hand.
#include "platform/core/StaticState.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headlessEnvironment;

class CleanStatics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::StaticState::resetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::StaticState::resetAll(); }
};

struct CleanStaticsRegistration {
    CleanStaticsRegistration() {
        ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStatics);
    }
} cleanStatics;

} // namespace
