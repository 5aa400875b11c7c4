// The windowed frame loop in process, under SDL's offscreen driver, fed the window events a
// desktop sends between frames: F11, focus lost and gained, minimise and restore.

#include "app/WindowedRunner.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts the frames it is stepped and the pauses it hears.
class FrameCounter : public engine::Component {
public:
    int updates = 0;
    std::vector<bool> pauses;
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class WindowedRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quit and pause state belongs to the process, not to the fixture, so it is reset
        // before each test and again after it.
        engine::Application::reset();
        options.width = 320;
        options.height = 180;
        engine::GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        // The background's red is 0.1, about 26 of 255, far below the 200 that the screenshot test
        // asks of the corner mark.
        cam.addComponent<engine::Camera>().background = {0.1f, 0.1f, 0.3f, 1};
        counter = &world.createObject("Counter").addComponent<FrameCounter>();
        // A red corner mark anchored top left, where the game's title and health bar sit.
        engine::GameObject& canvas = world.createObject("Hud");
        // The reference resolution equals the window size set above, so at that size one canvas
        // unit is one pixel and the mark covers 40 by 20 pixels.
        canvas.addComponent<engine::Canvas>().referenceResolution = {320, 180};
        engine::GameObject& mark = world.createObject("Mark", &canvas);
        auto& rt = mark.addComponent<engine::RectTransform>();
        // With anchors and pivot all at (0, 1), the mark keeps to the top left corner whatever
        // size the window takes, as canvas y grows upward.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
        rt.sizeDelta = {40, 20};
        mark.addComponent<engine::Image>().color = {1, 0, 0, 1};
    }
    void TearDown() override {
        // The runner goes first, so that what it holds of SDL is released while the video
        // subsystem is still up.
        runner.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        engine::Application::reset();
    }
    // The runner is built here and not in SetUp(), so a test can change the options first. A test
    // may open more than once.
    void open() {
        runner = std::make_unique<app::WindowedRunner>(world, input, options, dir.path());
        ASSERT_TRUE(runner->open());
    }
    static void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        // SDL copies the event into its queue, so the local may go out of scope. Nothing happens
        // until the next frame() takes it from there.
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // Only the key code and the pressed state are filled in; the scancode stays zero, so the
        // handler has to go by the key code.
        e.key.keysym.sym = sym;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    // Runs n loop passes; returns how many of them stepped the world.
    int frames(int n) {
        int stepped = 0;
        for (int i = 0; i < n; ++i)
            stepped += runner->frame() ? 1 : 0;
        return stepped;
    }

    engine::World world;
    engine::Input input;
    app::Options options;
    testsupport::TempDir dir{"windowed"};
    // The world owns the component; this pointer is only for reading its counts.
    FrameCounter* counter = nullptr;
    std::unique_ptr<app::WindowedRunner> runner;
};

} // namespace

TEST_F(WindowedRunnerTest, AWindowInTheBackgroundPausesTheGameUntilItComesBack) {
    open();
    ASSERT_EQ(frames(2), 2);
    struct Case {
        const char* what;
        SDL_WindowEventID away, back;
    };
    for (const Case& c : {Case{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the list compared below holds just this case's calls.
        counter->pauses.clear();
        int before = counter->updates;
        double gameTime = world.time().time;
        windowEvent(c.away);
        // The loop passes still run while the window is away, but none of them steps the world.
        // Both the update count and the game time must stand still.
        EXPECT_EQ(frames(3), 0);
        EXPECT_EQ(counter->updates, before);
        EXPECT_EQ(world.time().time, gameTime);
        EXPECT_TRUE(engine::Application::paused());
        windowEvent(c.back);
        EXPECT_EQ(frames(2), 2);
        EXPECT_EQ(counter->updates, before + 2);
        // Three passes in the background still make one pause call, and the return makes one
        // resume call: the component hears changes, not states.
        EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
        // The time away is not one long frame to catch up on.
        EXPECT_LT(world.time().time - gameTime, 0.1);
    }
}

TEST_F(WindowedRunnerTest, TheGameStaysPausedUntilItIsBothRestoredAndInFront) {
    open();
    ASSERT_EQ(frames(2), 2); // the window system's own opening events come first
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(frames(1), 0);
    // Minimising and losing the focus are two separate reasons to pause. Restoring the window
    // removes only the first, so the next pass still doesn't step.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(frames(1), 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(frames(1), 1);
    // Two steps before the events, none during the two paused passes and one after the focus
    // returns make 3. The overlapping reasons are heard as a single pause and a single resume.
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowedRunnerTest, RunsThatAskForItKeepSteppingInTheBackground) {
    struct Case {
        const char* what;
        bool runInBackground;
        bool picture;
    };
    for (const Case& c :
         {Case{"--run-in-background", true, false}, Case{"a picture run", false, true}}) {
        SCOPED_TRACE(c.what);
        // Set before open(), which builds the runner from these options. The second case leaves
        // this flag off, so it shows that asking for a picture is enough by itself.
        options.runInBackground = c.runInBackground;
        options.screenshot = c.picture ? (dir / "picture.png").string() : "";
        open();
        int before = counter->updates;
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_EQ(frames(3), 3);
        EXPECT_EQ(counter->updates, before + 3);
        EXPECT_TRUE(counter->pauses.empty());
        // Closes this case's window before the next one opens. Without it, open() would build the
        // new runner while the old one still exists, since assignment destroys the old one last.
        runner.reset();
    }
}

TEST_F(WindowedRunnerTest, AfterF11TheWholePictureIsDrawnAndTheScreenshotIsOpaque) {
    open();
    frames(1);
    // One frame has run in the first window size before the key is queued; the two frames after it
    // handle the key and draw again.
    key(SDLK_F11);
    frames(2);
    fs::path file = dir / "after-f11.png";
    ASSERT_TRUE(runner->screenshot(file));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so each pixel takes 4
    // bytes and its alpha is at offset 3.
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    int transparent = 0;
    for (int i = 0; i < w * h; ++i)
        transparent += px[i * 4 + 3] != 255;
    // The corner mark is where the window's top left is: the picture fills the window.
    const unsigned char* corner = px + (5 * w + 5) * 4;
    // The sample is pixel (5, 5), counted from the top left; in a picture 320 wide it starts at
    // byte (5 * 320 + 5) * 4 = 6420. The values are copied out before the pixels are freed.
    int r = corner[0], g = corner[1];
    stbi_image_free(px);
    EXPECT_EQ(transparent, 0);
    // High red with low green is the mark itself. If the picture were shifted or did not fill the
    // window, this pixel would not be red.
    EXPECT_GT(r, 200);
    EXPECT_LT(g, 60);
}
