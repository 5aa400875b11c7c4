#pragma once
// The program around the game: sets up the engine services, loads the first scene and runs the
// frame loop, windowed or headless.

#include "app/CommandLine.h"
#include "platform/core/World.h"

namespace engine {
class BuildList;
class ComponentRegistry;
class Input;
class LocalSocialService;
class StoredSettings;
} // namespace engine

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// Every component scene files may name: the engine's and the game's.
void registerComponents(engine::ComponentRegistry& registry);

class GameApp {
public:
    GameApp(Options options, std::string builtInContentDir);
    ~GameApp();

    // Returns the process exit code: 0 on a clean end, 1 when the game could not start, 2 for a
    // scene named on the command line that the game does not have.
    int run();
    engine::World& world() { return *world_; }

    // Registers every component with the global registry, once per process.
    static void registerOnce();

private:
    // These return an exit code: 0 when the game can go on.
    int setUp();
    int loadFirstScene();
    int checkFirstScene(const engine::BuildList& buildList) const;
    int runHeadless();
    int runAutoplay();

    Options options_;
    std::string builtInContentDir_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::StoredSettings> settings_;
    std::unique_ptr<engine::LocalSocialService> social_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::World> world_;
};

} // namespace app
