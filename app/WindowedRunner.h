#pragma once
// The windowed frame loop: events from SDL to the application, the interface and the input
// layer (keyboard, mouse, game controllers with hot-plug, touch); a world step with the real frame
// time; a rendered frame; F11 fullscreen, F12 screenshot into the data folder, F3 diagnostics.
// A window that is minimised or loses focus pauses the application (the world hears it and stops
// stepping until the window comes back), unless the options keep the game running.

#include "app/CommandLine.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {
class Input;
class SdlGamepads;
class World;
class Window;
class Renderer;
} // namespace engine

namespace app {

class DiagnosticsOverlay;

class WindowedRunner {
public:
    WindowedRunner(engine::World& world, engine::Input& input, const Options& options,
                   std::filesystem::path dataDir);
    ~WindowedRunner();
    // Returns the exit code: 0 when the player quit or the frames ran out, 1 when no window could
    // be opened or the screenshot could not be written.
    int run();

    // The loop in pieces, for tests that feed window events between frames. open() makes the
    // window (false with a logged reason); frame() takes the waiting events and, unless the
    // application is paused, steps the world and draws. It returns whether the world stepped.
    bool open();
    bool frame();
    // Whether there is a display to open a window on, checked before the game loads anything;
    // false with a logged reason that points to --headless.
    static bool displayAvailable();
    // Writes the current frame as a PNG; returns false with a logged reason.
    bool screenshot(const std::filesystem::path& file);

private:
    void handle(const SDL_Event& e);
    void windowEvent(const SDL_Event& e);
    void pointer(int id, float windowX, float windowY, int phase);
    int touchPointer(std::int64_t fingerId, bool lifted);
    std::filesystem::path nextScreenshotPath() const;

    engine::World& world_;
    engine::Input& input_;
    std::unique_ptr<engine::SdlGamepads> gamepads_;
    const Options& options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<DiagnosticsOverlay> overlay_;
    bool screenshotRequested_ = false;
    bool fixedFrames_ = false; // picture runs step like headless ones
    bool screenshotFailed_ = false;
    bool focused_ = true; // a window starts in front until the window system says otherwise
    bool minimised_ = false;
    bool redraw_ = false; // a paused window's picture was lost and is drawn again
    bool resumed_ = true; // the next frame's time starts now, not at the last frame
    int framesWanted_ = -1;
    int stepped_ = 0;
    double totalSeconds_ = 0, worstSeconds_ = 0;
    std::chrono::steady_clock::time_point last_;
    std::map<std::int64_t, int> touchPointers_;
};

} // namespace app
