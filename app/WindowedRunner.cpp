#include "app/WindowedRunner.h"

#include "app/ControlLayout.h"
#include "app/DiagnosticsOverlay.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/input/SdlGamepads.h"
#include "platform/input/SdlInputMapping.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/system/Application.h"
#include "platform/ui/NoticeLine.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace app {

namespace {
enum PointerPhase { down, move, up };
}

WindowedRunner::WindowedRunner(engine::World& world, engine::Input& input, const Options& options,
                               std::filesystem::path dataDir)
    : world_(world), input_(input), options_(options), dataDir_(std::move(dataDir)) {}

WindowedRunner::~WindowedRunner() {
    overlay_.reset();
    renderer_.reset(); // GL objects go while the context still exists
    window_.reset();
}

bool WindowedRunner::displayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::error("video: ", SDL_GetError());
        return false;
    }
    // A window nobody can see is a game nobody can play: say so at once instead of running one.
    std::string missing = engine::Window::missingDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (missing.empty()) return true;
    engine::Log::error("cannot open the game window: ", missing,
                       ". Run with --headless to play without a window, or set "
                       "SDL_VIDEODRIVER=offscreen to draw into memory on purpose");
    return false;
}

bool WindowedRunner::open() {
    if (!displayAvailable()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        engine::Log::error("video: ", SDL_GetError());
        return false;
    }
    engine::WindowSettings ws;
    ws.width = options_.width;
    ws.height = options_.height;
    ws.fullscreen = options_.fullscreen;
    ws.vsync = options_.vsync && options_.screenshot.empty();
    std::string error;
    window_ = engine::Window::open(ws, error);
    if (!window_) {
        engine::Log::error("cannot open the game window: ", error);
        return false;
    }
    renderer_ = std::make_unique<engine::Renderer>();
    if (!renderer_->init(error)) {
        engine::Log::error("renderer: ", error);
        return false;
    }
    renderer_->setBloomAllowed(options_.bloom);
    // Effects glow: their particles are drawn additively over the scene.
    renderer_->setParticleSource(
        [](engine::World& world, std::vector<engine::BillboardBatch>& out) {
            for (engine::ParticleEffect* fx : world.findComponents<engine::ParticleEffect>()) {
                if (!fx->isActiveAndEnabled() || fx->particles().empty()) continue;
                engine::BillboardBatch batch;
                batch.particles.reserve(fx->particles().size());
                for (const engine::Particle& p : fx->particles())
                    batch.particles.push_back({p.worldPosition, p.size, p.color});
                out.push_back(std::move(batch));
            }
        });
    if (!world_.system<engine::UiSystem>()) world_.addSystem<engine::UiSystem>();
    overlay_ = std::make_unique<DiagnosticsOverlay>(world_);
    engine::NoticeLine::create(world_); // tells the player when progress could not be saved
    gamepads_ = std::make_unique<engine::SdlGamepads>();
    engine::Log::info("window ", ws.width, "x", ws.height, " on ", window_->rendererName());
    fixedFrames_ = !options_.screenshot.empty();
    framesWanted_ = options_.frames >= 0 ? options_.frames : (fixedFrames_ ? 60 : -1);
    return true;
}

void WindowedRunner::pointer(int id, float wx, float wy, int phase) {
    // Window coordinates (top-left origin, in window points) to drawable pixels with y up.
    engine::Vec2 points = window_->size();
    engine::Vec2 size = window_->drawableSize();
    engine::Vec2 p{wx * size.x / std::max(points.x, 1.0f),
                   size.y - wy * size.y / std::max(points.y, 1.0f)};
    auto* ui = world_.system<engine::UiSystem>();
    if (!ui) return;
    if (phase == down) ui->pointerDown(world_, id, p);
    if (phase == move) ui->pointerMove(world_, id, p);
    if (phase == up) ui->pointerUp(world_, id, p);
}

void WindowedRunner::handle(const SDL_Event& e) {
    engine::Vec2 points = window_->size();
    float ww = std::max(points.x, 1.0f), wh = std::max(points.y, 1.0f);
    gamepads_->handle(e);
    if (auto event = engine::inputEventFromSdl(e, {ww, wh})) input_.feed(*event);
    switch (e.type) {
    case SDL_QUIT:
        // Closing the window (or Ctrl+C under SDL's own signal handling) leaves through the game.
        engine::Application::requestClose();
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e);
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
        if (e.key.keysym.sym == SDLK_F3) overlay_->toggle();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointer(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y), down);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointer(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y), up);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            pointer(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), move);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            // The list under the mouse scrolls; the wheel's own axis still reaches the game.
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            engine::Vec2 size = window_->drawableSize();
            float steps = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (auto* ui = world_.system<engine::UiSystem>())
                ui->scroll(world_,
                           {static_cast<float>(mx) * size.x / ww,
                            size.y - static_cast<float>(my) * size.y / wh},
                           steps);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int phase = e.type == SDL_FINGERDOWN ? down : e.type == SDL_FINGERUP ? up : move;
        // Touch ids start after the mouse's pointer 0.
        pointer(1 + static_cast<int>(e.tfinger.fingerId % 1000), e.tfinger.x * ww, e.tfinger.y * wh,
                phase);
        break;
    }
    default:
        break;
    }
}

void WindowedRunner::windowEvent(const SDL_Event& e) {
    // Going to the background on a phone is losing focus or being minimised here. The game is
    // paused while either holds, and comes back when both are over.
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        redraw_ = true;
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        break;
    default:
        return;
    }
    // A picture run is scripted: it draws its frames whether or not anyone looks.
    if (!options_.runInBackground && !fixedFrames_)
        engine::Application::setPaused(world_, minimised_ || !focused_);
}

int WindowedRunner::touchPointer(std::int64_t fingerId, bool lifted) {
    // Pointer 0 is the mouse; each finger on the screen gets the smallest free number above it.
    auto it = touchPointers_.find(fingerId);
    int id = 0;
    if (it != touchPointers_.end()) {
        id = it->second;
    } else {
        id = 1;
        auto taken = [&](int n) {
            return std::any_of(touchPointers_.begin(), touchPointers_.end(),
                               [n](const auto& entry) { return entry.second == n; });
        };
        while (taken(id))
            ++id;
        touchPointers_[fingerId] = id;
    }
    if (lifted) touchPointers_.erase(fingerId);
    return id;
}

std::filesystem::path WindowedRunner::nextScreenshotPath() const {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path dir = dataDir_ / "screenshots";
    std::filesystem::path file = dir / (std::string("dungeon-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / (std::string("dungeon-") + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

bool WindowedRunner::screenshot(const std::filesystem::path& file) {
    engine::Vec2 size = window_->drawableSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    auto pixels = renderer_->readPixels(w, h);
    // The window's alpha is whatever blending left in it; the picture the player sees is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!engine::writePng(file.string(), w, h, pixels.data(), error)) {
        engine::Log::error("screenshot: ", error);
        return false;
    }
    engine::Log::info("screenshot written to ", file.string());
    return true;
}

int WindowedRunner::run() {
    if (!open()) return 1;
    while (!engine::Application::quitRequested() &&
           (framesWanted_ < 0 || stepped_ < framesWanted_)) {
        frame();
        if (screenshotFailed_) return 1;
    }
    if (stepped_ > 0) {
        std::string timing;
        if (stepped_ > 1) // the first frame's time includes start-up, so it is left out
            timing = ", mean " + std::to_string(totalSeconds_ * 1000 / (stepped_ - 1)) +
                     " ms, worst " + std::to_string(worstSeconds_ * 1000) + " ms after the first";
        engine::Log::info("frames: ", stepped_, timing);
    }
    return 0;
}

bool WindowedRunner::frame() {
    // Presses are hit-tested against the interface at the size it is drawn at.
    if (auto* ui = world_.system<engine::UiSystem>()) ui->setScreenSize(window_->drawableSize());
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    engine::Application::deliverCloseRequest();
    if (engine::Application::quitRequested()) return false;
    if (engine::Application::paused()) {
        // The world stands still and the loop sleeps until the window system has something to
        // say, so a game in the background costs next to nothing. The still picture is drawn
        // again only when the window system has lost it (uncovered or resized).
        if (redraw_ && !minimised_) {
            renderer_->render(world_, window_->drawableSize());
            window_->swap();
        }
        redraw_ = false;
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
        resumed_ = true;
        return false;
    }
    using Clock = std::chrono::steady_clock;
    auto now = Clock::now();
    // After a pause the frame time starts again: the time away is not a frame to catch up on.
    float dt = resumed_ ? 1.0f / 60.0f : std::chrono::duration<float>(now - last_).count();
    last_ = now;
    resumed_ = false;
    // A screenshot run steps like a headless one, so the same frames give the same picture.
    float step = fixedFrames_ ? 1.0f / 60.0f : dt;
    engine::Vec2 points = window_->size();
    input_.setScreenSize(points);
    syncControlAreas(world_, window_->drawableSize(), points);
    input_.beginFrame(step);
    world_.step(step);
    renderer_->render(world_, window_->drawableSize());
    overlay_->frame(dt, &renderer_->stats());
    if (stepped_ > 0) {
        totalSeconds_ += dt;
        worstSeconds_ = std::max<double>(worstSeconds_, dt);
    }
    ++stepped_;
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        screenshot(nextScreenshotPath());
    }
    if (fixedFrames_ && stepped_ == framesWanted_ && !screenshot(options_.screenshot))
        screenshotFailed_ = true;
    window_->swap();
    return true;
}

} // namespace app
