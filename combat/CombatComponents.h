#pragma once
// Registers the combat components with the scene loader.

namespace engine {
class ComponentRegistry;
}

void registerCombatComponents(engine::ComponentRegistry& registry);
