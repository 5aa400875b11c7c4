#pragma once
// Registers the combat components scene files may name.

namespace engine {
class ComponentRegistry;
}

void registerCombatComponents(engine::ComponentRegistry& registry);
