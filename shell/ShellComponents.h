#pragma once
// Registers the game shell's components with the scene loader.

namespace engine {
class ComponentRegistry;
}

void registerShellComponents(engine::ComponentRegistry& registry);
