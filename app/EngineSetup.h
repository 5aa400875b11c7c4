#pragma once
// Puts the engine together for the game: every engine component scene files may name, and the
// systems a world runs (physics, navigation, animation, effects, audio, interface).

namespace engine {
class ComponentRegistry;
class World;
} // namespace engine

namespace app {

void registerEngineComponents(engine::ComponentRegistry& registry);

struct SystemOptions {
    bool soundDevice = true; // false: the null audio device (headless runs, tests)
};
void installEngineSystems(engine::World& world, const SystemOptions& options);

} // namespace app
