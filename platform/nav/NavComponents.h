#pragma once

namespace engine {
class ComponentRegistry;
// NavMeshSurface, NavMeshSource, NavMeshAgent and NavAvoidanceFocus for scene files.
void registerNavComponents(ComponentRegistry& registry);
} // namespace engine
