#pragma once

namespace engine {
class ComponentRegistry;
// NavMeshSurface, NavMeshSource and NavMeshAgent for scene files.
void registerNavComponents(ComponentRegistry& registry);
} // namespace engine
