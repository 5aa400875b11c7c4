#pragma once
// Turns object descriptions into live objects: creates the objects and their components, binds
// every authored field and, once every object of the load exists, resolves the references
// between them. Call it inside a world batch so that no component gets a call before the whole
// load stands (onCreate of all, then onEnable, when the batch ends).

#include "platform/resources/LoadResult.h"
#include "platform/scene/SceneNode.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class PrefabLibrary;
class World;

class SceneBuilder {
public:
    // `file` names the load in messages ("Scenes/GameScene.json").
    SceneBuilder(World& world, PrefabLibrary* prefabs, std::string file);

    // The objects for `roots`, under `parent` or as roots of the world, in order. On failure
    // every object made here is destroyed again before returning (with no component calls, as
    // the batch has not ended).
    LoadResult<std::vector<GameObject*>> build(std::span<const ObjectNode> roots,
                                               GameObject* parent = nullptr);

private:
    World& world_;
    PrefabLibrary* prefabs_;
    std::string file_;
};

} // namespace engine
