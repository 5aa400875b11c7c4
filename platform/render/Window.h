#pragma once
// The game's window with an OpenGL 3.3 core context (SDL2 + libepoxy). Works under a real
// display, under Xvfb, and with no display at all through SDL's offscreen video driver.

#include "platform/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Dungeon";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
};

class Window {
public:
    // Null with the reason in `error` when no window or context can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Vec2 drawableSize() const;
    void swap();
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setVsync(bool on);
    SDL_Window* sdlWindow() const { return window_; }
    std::string rendererName() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

// Writes RGBA8 pixels (top row first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba,
              std::string& error);

} // namespace engine
