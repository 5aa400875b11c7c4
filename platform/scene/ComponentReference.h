#pragma once
// The content format in one listing: every key scene and prefab files take, then every
// registered component with each authored field and its doc line (`dungeon --list-components`).

#include <iosfwd>

namespace engine {

class ComponentRegistry;

void dumpComponentReference(std::ostream& out, const ComponentRegistry& registry);
// The registry scene files read, to standard output.
void dumpComponentReference();

} // namespace engine
