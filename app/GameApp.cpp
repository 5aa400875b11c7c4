#include "app/GameApp.h"

#include "app/AutoplayBot.h"
#include "app/AutoplayWatch.h"
#include "app/EngineSetup.h"
#include "app/ShowcaseHero.h"
#include "app/WindowedRunner.h"
#include "combat/CombatComponents.h"
#include "dialogue/DialogueComponents.h"
#include "dialogue/GetButtonIndex.h"
#include "dungeon/DungeonComponents.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "items/ItemDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/ComponentReference.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/social/LocalSocialService.h"
#include "platform/social/SocialComponents.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"
#include "services/ServicesComponents.h"
#include "shell/ShellComponents.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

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

// Whether the autoplay run reached what --until asked for.
bool reached(const std::string& until, const AutoplayWatch& watch, engine::World& world) {
    // Quest 1 counts as reported once the talk that reports it is over: the quest key moves
    // before the hero has chosen his reward.
    if (until == "quest1")
        return AutoplayWatch::questKeys().at("QUEST_COUNT") >= 2 &&
               world.findComponents<GetButtonIndex>().empty();
    if (until == "cycle2")
        return HeroInformation::player && HeroInformation::player->gameLevel >= 2;
    if (until == "arena1") return watch.tally().wavesCleared >= 1;
    return false;
}
} // namespace

void registerComponents(engine::ComponentRegistry& registry) {
    registerEngineComponents(registry);
    // The showcase room stands at build index 0 until the game's loading scene does.
    registerShowcaseComponents(registry);
    engine::registerSocialComponents(registry);
    registerItemComponents(registry);
    registerHeroComponents(registry);
    registerCombatComponents(registry);
    registerShellComponents(registry);
    registerDungeonComponents(registry);
    registerDialogueComponents(registry);
    registerServicesComponents(registry);
}

void GameApp::registerOnce() {
    static bool registered = false;
    if (!registered) registerComponents(engine::ComponentRegistry::global());
    registered = true;
}

GameApp::GameApp(Options options, std::string builtInContentDir)
    : options_(std::move(options)), builtInContentDir_(std::move(builtInContentDir)) {}

GameApp::~GameApp() {
    world_.reset(); // components save and leave their channels while the store still exists
    engine::Input::setCurrent(nullptr);
    engine::SocialService::setCurrent(nullptr);
    social_.reset();
    engine::StoredSettings::setCurrent(nullptr);
}

int GameApp::setUp() {
    engine::Log::setMinimumLevel(parseLevel(options_.logLevel));
    engine::Random::reset(options_.seed);
    engine::Application::reset();
    // Ctrl+C and SIGTERM leave through the game, which saves the hero on the way out; one that
    // comes while the game is still starting is answered on the first frame.
    engine::Application::installSignalHandlers();
    if (!options_.language.empty()) engine::setLanguageOverride(options_.language);

    std::filesystem::path content =
        options_.contentDir.empty() ? builtInContentDir_ : options_.contentDir;
    if (!std::filesystem::is_directory(content)) {
        engine::Log::error("content folder \"", content.string(), "\" does not exist");
        return 1;
    }
    engine::Resources::setRoot(content);

    dataDir_ = options_.dataDir.empty() ? engine::StoredSettings::defaultDataDir()
                                        : std::filesystem::path(options_.dataDir);
    std::string error;
    settings_ = engine::StoredSettings::open(dataDir_ / "settings.db", &error);
    if (!settings_) return 1; // the store has logged why
    engine::StoredSettings::setCurrent(settings_.get());

    // Scores and achievements live in the same database, on their own connection.
    // A service that cannot use the file (or has no identifiers to serve) keeps its scores in
    // memory for this run; either way it is ours, so the world's frames deliver its answers.
    engine::SocialConfig config = engine::SocialConfig::load().value_or(engine::SocialConfig{});
    social_ = engine::LocalSocialService::open(settings_->path(), config, {}, &error);
    if (!social_) {
        engine::Log::warning("social service: ", error, "; scores stay in memory this run");
        social_ = engine::LocalSocialService::open(":memory:", std::move(config), {}, &error);
    }
    if (social_) engine::SocialService::setCurrent(social_.get());

    registerOnce();

    input_ = std::make_unique<engine::Input>();
    engine::Input::setCurrent(input_.get());
    world_ = std::make_unique<engine::World>();
    installEngineSystems(*world_, {.soundDevice = !options_.headless});
    if (social_) social_->setWorld(world_.get());
    return loadFirstScene();
}

int GameApp::loadFirstScene() {
    auto buildList = engine::BuildList::load();
    if (!buildList) {
        engine::Log::error(buildList.error());
        return 1;
    }
    if (int code = checkFirstScene(buildList.value()); code != 0) return code;
    auto& prefabs = world_->addSystem<engine::PrefabLibrary>(*world_);
    auto& scenes =
        world_->addSystem<engine::SceneManager>(*world_, prefabs, std::move(buildList).value());
    // The loading scene (build index 0) unless a scene was named.
    auto loaded =
        options_.scene.empty() ? scenes.loadSceneNow(0) : scenes.loadSceneNow(options_.scene);
    return loaded.ok() ? 0 : 1; // the scene manager has logged what went wrong
}

int GameApp::checkFirstScene(const engine::BuildList& buildList) const {
    const std::vector<std::string>& names = buildList.scenes();
    if (!options_.scene.empty() && buildList.indexOf(options_.scene) < 0) {
        // A name the game does not have is a slip on the command line, not broken content.
        std::string message = "there is no scene \"" + options_.scene + "\"";
        std::vector<std::string> close = closeNames(options_.scene, names);
        for (std::size_t i = 0; i < close.size(); ++i)
            message += (i == 0 ? "; did you mean \"" : "\" or \"") + close[i];
        if (!close.empty()) message += "\"?";
        message += " (the scenes are";
        for (std::size_t i = 0; i < names.size(); ++i)
            message += (i == 0 ? " \"" : ", \"") + names[i] + "\"";
        engine::Log::error(message, ")");
        return 2;
    }
    const std::string* first = options_.scene.empty() ? buildList.nameAt(0) : &options_.scene;
    if (!first) return 0; // an empty list: the scene manager reports it
    const std::string resource = engine::SceneLoader::resourcePath(*first);
    if (!engine::Resources::locate(resource, std::array<std::string_view, 1>{".json"})) {
        engine::Log::error("scene \"", *first, "\" (build index ", buildList.indexOf(*first),
                           ") is in the build list but its file ", resource,
                           ".json does not exist yet");
        return 1;
    }
    return 0;
}

int GameApp::run() {
    if (options_.listComponents) {
        registerOnce();
        engine::dumpComponentReference(std::cout, engine::ComponentRegistry::global());
        return 0;
    }
    if (!options_.headless && !WindowedRunner::displayAvailable()) return 1;
    if (int code = setUp(); code != 0) return code;
    if (options_.headless) return runHeadless();
    WindowedRunner windowed(*world_, *input_, options_, dataDir_);
    int code = windowed.run();
    return code != 0 ? code : engine::Application::exitCode();
}

int GameApp::runHeadless() {
    if (options_.autoplay) return runAutoplay();
    for (int frame = 0; frame < options_.frames; ++frame) {
        engine::Application::deliverCloseRequest();
        if (engine::Application::quitRequested()) break;
        input_->beginFrame(kHeadlessFrameSeconds);
        world_->step(kHeadlessFrameSeconds);
    }
    engine::Log::info("headless run ended after ", world_->time().frameCount, " frames");
    return engine::Application::exitCode();
}

int GameApp::runAutoplay() {
    const auto started = std::chrono::steady_clock::now();
    AutoplayBot bot(*world_, *input_, options_.seed);
    AutoplayWatch watch(std::cout);
    const std::int64_t maxFrames = std::llround(options_.maxMinutes * 60.0 / kHeadlessFrameSeconds);
    std::string stop = "max-minutes";
    for (std::int64_t frame = 1;; ++frame) {
        engine::Application::deliverCloseRequest();
        if (engine::Application::quitRequested()) {
            stop = "quit";
            break;
        }
        if (frame > maxFrames || (options_.frames >= 0 && frame > options_.frames)) break;
        bot.beforeFrame();
        input_->beginFrame(kHeadlessFrameSeconds);
        world_->step(kHeadlessFrameSeconds);
        watch.afterFrame(*world_, frame, double(frame) * kHeadlessFrameSeconds);
        if (reached(options_.until, watch, *world_)) {
            stop = options_.until;
            break;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << watch.reportJson(wall, stop) << std::endl;
    // A goal asked for and not reached is a failed run, not a clean end.
    if (!options_.until.empty() && stop != options_.until) return 3;
    return engine::Application::exitCode();
}

} // namespace app
