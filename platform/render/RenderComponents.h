#pragma once

namespace engine {
class ComponentRegistry;
// Camera, Light, MeshRenderer and Bloom for scene files.
void registerRenderComponents(ComponentRegistry& registry);
} // namespace engine
