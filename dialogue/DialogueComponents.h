#pragma once
// Registers the text and dialogue components with the scene loader.

namespace engine {
class ComponentRegistry;
}

void registerDialogueComponents(engine::ComponentRegistry& registry);
