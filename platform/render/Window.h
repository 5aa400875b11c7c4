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

    // The size in pixels of the surface GL really draws into. SDL reports the size it asked the
    // system for, which is not always what the system did: an X display with no window manager
    // leaves a fullscreen request unanswered, and the offscreen driver keeps the surface it made
    // first. Everything drawn, hit-tested or read back uses this size, so a mode change that did
    // not happen leaves a whole picture rather than a corner of a larger one.
    Vec2 drawableSize() const;
    // The window's size in window points (what mouse and touch positions are given in), scaled
    // like drawableSize() when the system did not give SDL the size it asked for.
    Vec2 size() const;
    void swap();
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setVsync(bool on);
    SDL_Window* sdlWindow() const { return window_; }
    std::string rendererName() const;

    // Why a window would be seen by no one, or empty when it would: SDL falls back to its
    // offscreen driver when there is no display, which draws into memory only. A caller that
    // asked for that driver by name (SDL_VIDEODRIVER=offscreen, as tests and picture runs do)
    // gets an empty answer. Valid once SDL's video is initialised.
    static std::string missingDisplay();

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
