#pragma once

namespace engine {
class ComponentRegistry;
// SocialScreen for scene files.
void registerSocialComponents(ComponentRegistry& registry);
} // namespace engine
