#pragma once
// The windowed frame loop: events from SDL to the application, the interface and the input
// layer (keyboard, mouse, game controllers with hot-plug, touch); a world step with the real frame
// time; a rendered frame; F11 fullscreen, F12 screenshot into the data folder, F3 diagnostics.

#include "app/CommandLine.h"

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
    // Writes the current frame as a PNG; returns false with a logged reason.
    bool screenshot(const std::filesystem::path& file);

private:
    bool open();
    void handle(const SDL_Event& e);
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
    std::map<std::int64_t, int> touchPointers_;
};

} // namespace app
