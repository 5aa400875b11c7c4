/*
 * Collects problems and looks objects up from the world's roots downwards; when two roots share a
 * name, the first one wins.
 */
#include "platform/scene/ContentRules.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

void ContentReport::add(std::string where, std::string what) {
    problems_.push_back({std::move(where), std::move(what)});
}

GameObject* findRoot(World& world, std::string_view name) {
    for (const auto& root : world.roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

GameObject* findPath(World& world, std::string_view path) {
    // "GameUI/HUD" splits into the root "GameUI" and the rest "HUD"; without a slash the whole
    // path names the root, which is returned.
    const std::size_t slash = path.find('/');
    GameObject* root = findRoot(world, path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->findChild(path.substr(slash + 1));
}

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent())
        path = o->name() + "/" + path;
    return path;
}

} // namespace engine
