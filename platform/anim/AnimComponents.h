#pragma once
// Registers the animation components with the scene loader's registry.

namespace engine {

class ComponentRegistry;

void registerAnimComponents(ComponentRegistry& registry);

} // namespace engine
