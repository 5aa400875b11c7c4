#pragma once

namespace engine {
class ComponentRegistry;
}

// The reward offers and the leaderboard and achievement components, for scene files.
void registerServicesComponents(engine::ComponentRegistry& registry);
