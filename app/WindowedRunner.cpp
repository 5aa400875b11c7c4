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

bool WindowedRunner::open() {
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
    return true;
}

void WindowedRunner::pointer(int id, float wx, float wy, int phase) {
    // Window coordinates (top-left origin, in window points) to drawable pixels with y up.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
    engine::Vec2 size = window_->drawableSize();
    engine::Vec2 p{wx * size.x / static_cast<float>(ww),
                   size.y - wy * size.y / static_cast<float>(wh)};
    auto* ui = world_.system<engine::UiSystem>();
    if (!ui) return;
    if (phase == down) ui->pointerDown(world_, id, p);
    if (phase == move) ui->pointerMove(world_, id, p);
    if (phase == up) ui->pointerUp(world_, id, p);
}

void WindowedRunner::handle(const SDL_Event& e) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
    gamepads_->handle(e);
    if (auto event = engine::inputEventFromSdl(e, {static_cast<float>(ww), static_cast<float>(wh)}))
        input_.feed(*event);
    switch (e.type) {
    case SDL_QUIT:
        engine::Application::requestQuit();
        break;
    case SDL_WINDOWEVENT:
        // Going to the background on a phone is losing focus or being minimised here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            engine::Application::setPaused(world_, true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
            engine::Application::setPaused(world_, false);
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
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool fixedFrames = !options_.screenshot.empty();
    int frames = options_.frames >= 0 ? options_.frames : (fixedFrames ? 60 : -1);
    double totalSeconds = 0, worstSeconds = 0;
    int drawn = 0;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        // Presses are hit-tested against the interface at the size it is drawn at.
        if (auto* ui = world_.system<engine::UiSystem>())
            ui->setScreenSize(window_->drawableSize());
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        if (engine::Application::quitRequested()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A screenshot run steps like a headless one, so the same frames give the same picture.
        float step = fixedFrames ? 1.0f / 60.0f : dt;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
        input_.setScreenSize({static_cast<float>(ww), static_cast<float>(wh)});
        syncControlAreas(world_, window_->drawableSize(),
                         {static_cast<float>(ww), static_cast<float>(wh)});
        input_.beginFrame(step);
        world_.step(step);
        renderer_->render(world_, window_->drawableSize());
        overlay_->frame(dt, &renderer_->stats());
        if (frame > 0) { // the first frame includes start-up
            totalSeconds += dt;
            worstSeconds = std::max<double>(worstSeconds, dt);
            ++drawn;
        }
        if (screenshotRequested_) {
            screenshotRequested_ = false;
            screenshot(nextScreenshotPath());
        }
        if (fixedFrames && frame + 1 == frames) {
            if (!screenshot(options_.screenshot)) return 1;
        }
        window_->swap();
    }
    if (drawn > 0)
        engine::Log::info("frames: ", drawn, ", mean ", totalSeconds * 1000 / drawn, " ms, worst ",
                          worstSeconds * 1000, " ms");
    return 0;
}

} // namespace app
