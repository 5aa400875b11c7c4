#pragma once
// Registers the physics components with their authored fields: BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, CharacterBody and PhysicsSettings.

namespace engine {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
