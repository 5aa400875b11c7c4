/*
 * Opens an SDL window with a current OpenGL 3.3 core context and reports how large its drawing
 * surface really is. open() builds everything in order and hands back a Window that owns both
 * handles. The size queries ask GLX or EGL about whatever surface is current on the calling thread
 * and use SDL's figures when neither answers, so they suit the thread where the context is
 * current. A separate helper saves RGBA pixels as a PNG.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <optional>
#include <stb_image_write.h>
#include <string_view>
#if defined(__linux__)
#include <epoxy/glx.h>
#endif

namespace engine {

namespace {

// SDL returns null until its video is initialised; the empty view then matches no driver name in
// the comparisons below.
std::string_view videoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// The current context's draw surface as the window system sees it, when it can be asked.
std::optional<Vec2> currentSurfaceSize() {
#if defined(__linux__)
    std::string_view driver = videoDriver();
    if (driver == "x11") {
        // SDL's X11 windows draw through GLX unless told to use EGL.
        if (Display* display = glXGetCurrentDisplay()) {
            if (GLXDrawable drawable = glXGetCurrentDrawable()) {
                unsigned w = 0, h = 0;
                glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
                glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
                if (w > 0 && h > 0) return Vec2{static_cast<float>(w), static_cast<float>(h)};
            }
        }
    }
    // An X11 window may also run on EGL, so x11 is tried again here when GLX had no current
    // drawable or gave a zero size.
    if (driver == "x11" || driver == "wayland" || driver == "offscreen" || driver == "kmsdrm") {
        EGLDisplay display = eglGetCurrentDisplay();
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        EGLint w = 0, h = 0;
        if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
            eglQuerySurface(display, surface, EGL_WIDTH, &w) &&
            eglQuerySurface(display, surface, EGL_HEIGHT, &h) && w > 0 && h > 0)
            return Vec2{static_cast<float>(w), static_cast<float>(h)};
    }
#endif
    return std::nullopt;
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& s, std::string& error) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes must be set before SDL_CreateWindow, which picks the pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Held by the unique_ptr from the start, so each early return below destroys whatever was made
    // so far; the destructor accepts null handles.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.width, s.height, flags);
    if (!w->window_) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->fullscreen_ = s.fullscreen;
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    w->setVsync(s.vsync);
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 Window::drawableSize() const {
    if (std::optional<Vec2> real = currentSurfaceSize()) return *real;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::size() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    Vec2 real = drawableSize();
    // Without a drawable size there is no ratio to scale by, and dividing would be by zero.
    // Otherwise 960x540 points with SDL reporting 1920x1080 pixels and a real surface of 1280x720
    // give 960 * 1280 / 1920 = 640 by 540 * 720 / 1080 = 360.
    if (dw <= 0 || dh <= 0) return {static_cast<float>(w), static_cast<float>(h)};
    return {static_cast<float>(w) * real.x / static_cast<float>(dw),
            static_cast<float>(h) * real.y / static_cast<float>(dh)};
}

std::string Window::missingDisplay() {
    std::string_view driver = videoDriver();
    if (driver != "offscreen" && driver != "dummy") return {};
    // SDL_VIDEODRIVER may list several drivers, separated by commas.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A search within the whole list, so "wayland,offscreen" counts as asking for offscreen. The
    // hint also reads the environment variable.
    if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return {};
    return "no display to show a window on (none could be reached through DISPLAY or "
           "WAYLAND_DISPLAY, and SDL fell back to its " +
           std::string(driver) + " driver, which draws into memory only)";
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::setFullscreen(bool on) {
    // The flag changes only when SDL accepts the switch, so after a refusal toggleFullscreen()
    // asks for the same mode again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void Window::setVsync(bool on) {
    // Adaptive sync first, then plain; a driver that refuses both simply runs free.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

std::string Window::rendererName() const {
    // glGetString gives null on error, which shows as "?".
    const GLubyte* r = glGetString(GL_RENDERER);
    const GLubyte* v = glGetString(GL_VERSION);
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", OpenGL " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

bool writePng(const std::string& path, int w, int h, const unsigned char* rgba,
              std::string& error) {
    // Four channels with w * 4 bytes per row: rows must be tightly packed, h of them.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace engine
