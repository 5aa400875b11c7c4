#pragma once
// Registers the upgrade page and the gem shop with the scene loader.

namespace engine {
class ComponentRegistry;
}

void registerUpgradeComponents(engine::ComponentRegistry& registry);
