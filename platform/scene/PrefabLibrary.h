#pragma once
// Prefabs: object trees written once under content/Prefabs/ and placed many times, by scene
// files ({"prefab": "Enemies/Skeleton"}) and by the game at run time (enemies, chests, effects).
// Each prefab is read and checked on first use and kept; instances are built from the kept copy.
//
//   auto* prefabs = world().system<PrefabLibrary>();
//   auto skeleton = prefabs->instantiate("Enemies/Skeleton", room, place.position(), Quat{});
//   if (skeleton) skeleton.value()->setActive(true);

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/resources/LoadResult.h"
#include "platform/scene/SceneNode.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class World;

class PrefabLibrary : public WorldSystem {
public:
    explicit PrefabLibrary(World& world,
                           const ComponentRegistry& registry = ComponentRegistry::global());

    // The prefab "Enemies/Skeleton" (content/Prefabs/Enemies/Skeleton.json), read on the first
    // call and kept. Fails for a missing file, bad JSON, any content error inside it or in a
    // prefab it places, and for prefabs that place each other in a cycle.
    LoadResult<std::shared_ptr<const PrefabTemplate>> load(std::string_view name);

    // Builds an instance under `parent` (a root when null) at a world position and rotation. The
    // components get onCreate for all of them, then onEnable, before this returns (or when the
    // caller's own batch ends). On failure nothing is left in the world; the error is logged.
    LoadResult<GameObject*> instantiate(std::string_view name, GameObject* parent, Vec3 position,
                                        Quat rotation);
    // The same, keeping the pose the prefab's root was written with, relative to `parent`.
    LoadResult<GameObject*> instantiate(std::string_view name, GameObject* parent = nullptr);

    bool isLoaded(std::string_view name) const { return cache_.find(name) != cache_.end(); }
    std::size_t loadedCount() const { return cache_.size(); }
    // Forgets every kept prefab (content changed on disk; tests).
    void clear() { cache_.clear(); }

    World& world() const { return world_; }
    const ComponentRegistry& registry() const { return registry_; }

private:
    LoadResult<GameObject*> build(std::string_view name, GameObject* parent, const Vec3* position,
                                  const Quat* rotation);

    World& world_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::shared_ptr<const PrefabTemplate>, std::less<>> cache_;
    std::vector<std::string> reading_; // prefabs being read, outermost first
};

} // namespace engine
