#pragma once
// Registers the particle-effect components with the scene loader's registry.

namespace engine {

class ComponentRegistry;

void registerFxComponents(ComponentRegistry& registry);

} // namespace engine
