#include "app/GameApp.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <filesystem>

namespace app {

namespace {
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

engine::LogLevel parseLevel(const std::string& name) {
    if (name == "debug") return engine::LogLevel::debug;
    if (name == "warning") return engine::LogLevel::warning;
    if (name == "error") return engine::LogLevel::error;
    if (name == "off") return engine::LogLevel::off;
    return engine::LogLevel::info;
}
} // namespace

GameApp::GameApp(Options options, std::string builtInContentDir)
    : options_(std::move(options)), builtInContentDir_(std::move(builtInContentDir)) {}

GameApp::~GameApp() = default;

bool GameApp::setUp() {
    engine::Log::setMinimumLevel(parseLevel(options_.logLevel));
    engine::Random::reset(options_.seed);
    std::filesystem::path content =
        options_.contentDir.empty() ? builtInContentDir_ : options_.contentDir;
    if (!std::filesystem::is_directory(content)) {
        engine::Log::error("content folder \"", content.string(), "\" does not exist");
        return false;
    }
    world_ = std::make_unique<engine::World>();
    return true;
}

int GameApp::run() {
    if (!setUp()) return 1;
    return runHeadless();
}

int GameApp::runHeadless() {
    for (int frame = 0; frame < options_.frames && !world_->quitRequested(); ++frame)
        world_->step(kHeadlessFrameSeconds);
    engine::Log::info("headless run ended after ", world_->time().frameCount, " frames");
    return 0;
}

} // namespace app
