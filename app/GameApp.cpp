#include "app/GameApp.h"

#include "app/WindowedRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"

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

GameApp::~GameApp() {
    world_.reset(); // components save and leave their channels while the store still exists
    engine::StoredSettings::setCurrent(nullptr);
}

bool GameApp::setUp() {
    engine::Log::setMinimumLevel(parseLevel(options_.logLevel));
    engine::Random::reset(options_.seed);
    engine::Application::reset();
    if (!options_.language.empty()) engine::setLanguageOverride(options_.language);

    std::filesystem::path content =
        options_.contentDir.empty() ? builtInContentDir_ : options_.contentDir;
    if (!std::filesystem::is_directory(content)) {
        engine::Log::error("content folder \"", content.string(), "\" does not exist");
        return false;
    }
    engine::Resources::setRoot(content);

    std::filesystem::path dataDir = options_.dataDir.empty()
                                        ? engine::StoredSettings::defaultDataDir()
                                        : std::filesystem::path(options_.dataDir);
    std::string error;
    settings_ = engine::StoredSettings::open(dataDir_ / "settings.db", &error);
    if (!settings_) {
        engine::Log::error("stored settings: ", error);
        return false;
    }
    engine::StoredSettings::setCurrent(settings_.get());

    world_ = std::make_unique<engine::World>();
    return true;
}

int GameApp::run() {
    if (!setUp()) return 1;
    if (options_.headless) return runHeadless();
    WindowedRunner windowed(*world_, options_, dataDir_);
    return windowed.run();
}

int GameApp::runHeadless() {
    for (int frame = 0; frame < options_.frames && !engine::Application::quitRequested(); ++frame)
        world_->step(kHeadlessFrameSeconds);
    engine::Log::info("headless run ended after ", world_->time().frameCount, " frames");
    return 0;
}

} // namespace app
