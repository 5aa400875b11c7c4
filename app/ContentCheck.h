#pragma once
// `dungeon --check-content`: loads everything the game ships and checks it the way the game will
// use it. The item database, every animation controller, every sound, every prefab and every scene
// file are read; each scene of the build list is started as the program starts it and run for a
// few frames, and whatever it warns about is a problem; then the game's layout rules (objects the
// code finds by name or by child position) run against it. Every problem is printed, with where
// it is; the exit code is 0 only when there are none.

#include "platform/scene/ContentRules.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct Options;

class ContentCheck {
public:
    // `options` gives the content folder (or the built-in one) and the log level.
    ContentCheck(const Options& options, std::string builtInContentDir,
                 std::vector<engine::SceneRule> rules);

    engine::ContentReport run();

private:
    void checkItemDatabase(engine::ContentReport& report);
    void checkControllers(engine::ContentReport& report);
    void checkSounds(engine::ContentReport& report);
    void checkPrefabs(engine::ContentReport& report);
    void checkSceneFiles(engine::ContentReport& report);
    void checkBuildListScenes(engine::ContentReport& report);
    void checkImages(engine::World& world, const std::string& where, engine::ContentReport& report);

    std::string contentDir_;
    std::vector<engine::SceneRule> rules_;
};

// The rules of every game folder.
std::vector<engine::SceneRule> gameContentRules();

// Runs the whole check and prints its report to `out`; returns the exit code.
int checkContent(const Options& options, const std::string& builtInContentDir, std::ostream& out);

} // namespace app
