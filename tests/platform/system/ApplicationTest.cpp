#include "platform/system/Application.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

class PauseProbe : public Component {
public:
    explicit PauseProbe(std::vector<bool>* seen) : seen_(seen) {}
    void onApplicationPause(bool paused) override { seen_->push_back(paused); }

private:
    std::vector<bool>* seen_;
};

class ApplicationTest : public ::testing::Test {};

} // namespace

TEST_F(ApplicationTest, PauseAndResumeReachTheWorldOnlyOnAChange) {
    std::vector<bool> seen;
    World world;
    world.createObject("player").addComponent<PauseProbe>(&seen);
    world.step(0.02f);

    Application::setPaused(world, false); // already running
    Application::setPaused(world, true);
    Application::setPaused(world, true); // focus lost twice
    EXPECT_TRUE(Application::paused());
    Application::setPaused(world, false);
    Application::setPaused(world, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    Application::setPaused(world, true);
    Application::reset();
    EXPECT_FALSE(Application::paused());
    Application::setPaused(world, true); // after a reset the application runs again
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true}));
}

TEST_F(ApplicationTest, QuitIsARequestUntilReset) {
    EXPECT_FALSE(Application::quitRequested());
    Application::requestQuit();
    Application::requestQuit();
    EXPECT_TRUE(Application::quitRequested());
    Application::reset();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, AFailedQuitKeepsItsExitCode) {
    EXPECT_EQ(Application::exitCode(), 0);
    Application::requestQuit(1); // broken content
    Application::requestQuit();  // a plain quit afterwards does not hide the failure
    EXPECT_EQ(Application::exitCode(), 1);
    Application::reset();
    EXPECT_EQ(Application::exitCode(), 0);
}
