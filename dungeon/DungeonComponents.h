#pragma once
// Registers the dungeon's components with the scene loader.

namespace engine {
class ComponentRegistry;
}

void registerDungeonComponents(engine::ComponentRegistry& registry);
