#pragma once
// Statics that outlive one scene or one test, and how they go back to their start values. Each
// class that owns statics registers its reset once, beside the statics' definitions:
//   const engine::StaticReset heroStatics{"HeroInformation", engine::StaticScope::program,
//                                         &HeroInformation::ResetStatics};
// The shared test environment resets everything before and after every test, so no test lists
// resets by hand and none leaks state into the next; a scene load resets what belongs to a scene.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StaticScope {
    // Lives for the whole run and is shared by every scene (the live hero, the dungeon state, the
    // current services, the random source): the game's rules keep it across scene loads, so only
    // a fresh start (a test) puts it back.
    program,
    // Belongs to the scene that made it (content caches filled for it): let go whenever a scene
    // replaces another, and before every test.
    scene,
};

class StaticState {
public:
    // Registers `reset` under `name` (for messages); resets run in the order they were added.
    static void add(std::string name, StaticScope scope, std::function<void()> reset);
    // Every registered reset, of both scopes.
    static void resetAll();
    // The resets of scene scope; called when a scene replaces another.
    static void resetScene();
    // The names registered for `scope`, in order.
    static std::vector<std::string> names(StaticScope scope);
};

// Registers a reset when constructed: a namespace-scope constant in the .cpp that defines the
// statics, so the registration is linked in whenever the statics are.
struct StaticReset {
    StaticReset(std::string name, StaticScope scope, std::function<void()> reset) {
        StaticState::add(std::move(name), scope, std::move(reset));
    }
};

} // namespace engine
