/*
 * Drives the application's process-wide pause, quit and close state and checks what reaches the
 * components of a small world. Those components append to a vector owned by the test, so the tests
 * can compare notifications with the calls made. Closing takes two steps: a request or a signal
 * only marks a close as pending, and a later delivery hands it to the subscribers or, with none,
 * turns it into a quit. The state is static and outlives a world, so it goes back to its start
 * only through a reset.
 */
#include "platform/system/Application.h"

#include "platform/core/World.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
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
    // Declared before the world so that it is destroyed after it, because the probe keeps only a
    // bare pointer to it.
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
    // The third entry comes from the pause before the reset and the fourth from the one after it.
    // The reset clears the flag without sending a false.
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

namespace {
// A game that answers a close request: it saves, then asks to quit.
class Leaver : public Component {
public:
    explicit Leaver(std::vector<std::string>* log) : log_(log) {}
    // Paired with onDisable, so an inactive object is no listener and a close request falls
    // through to the default quit.
    void onEnable() override { Application::closeRequested.subscribe(this, &Leaver::leave); }
    void onDisable() override { Application::closeRequested.unsubscribe(this, &Leaver::leave); }
    void leave() {
        log_->push_back("saved, quitting");
        Application::requestQuit();
    }

private:
    std::vector<std::string>* log_;
};
} // namespace

TEST_F(ApplicationTest, ACloseRequestIsAnsweredByTheGameBetweenFrames) {
    std::vector<std::string> log;
    World world;
    GameObject& manager = world.createObject("GameManager");
    manager.addComponent<Leaver>(&log);
    world.step(0.02f);

    Application::deliverCloseRequest(); // nothing asked: nothing happens
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Application::quitRequested());

    Application::requestClose();
    EXPECT_TRUE(Application::closePending());
    EXPECT_FALSE(Application::quitRequested()); // not while a frame may be running
    Application::deliverCloseRequest();
    EXPECT_EQ(log, (std::vector<std::string>{"saved, quitting"}));
    EXPECT_TRUE(Application::quitRequested());
    // Delivery uses up the request, so one close is answered once.
    EXPECT_FALSE(Application::closePending());
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(ApplicationTest, ACloseRequestNobodyAnswersStillQuits) {
    World world;
    std::vector<std::string> log;
    GameObject& manager = world.createObject("GameManager");
    manager.addComponent<Leaver>(&log);
    manager.setActive(false); // the game scene is gone: nobody listens
    Application::requestClose();
    Application::deliverCloseRequest();
    // An empty log shows that the quit below came from the delivery itself and not from the
    // Leaver.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, SigtermAndCtrlCBecomeACloseRequest) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The previous pass ends with a quit requested, which would fail this pass's check that
        // none is.
        Application::reset();
        // Has to come before the raise, since the default action of both signals ends the process.
        Application::installSignalHandlers();
        std::raise(signal); // handled: the test goes on
        EXPECT_TRUE(Application::closePending()) << signal;
        EXPECT_FALSE(Application::quitRequested());
        Application::deliverCloseRequest();
        EXPECT_TRUE(Application::quitRequested());
    }
}
