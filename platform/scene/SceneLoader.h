#pragma once
// Scene files by name: "GameScene" is content/Scenes/GameScene.json. The scene manager loads
// scenes in place of the current one; this loads one beside whatever the world holds (tools,
// tests, a scene of extra objects).

#include "platform/resources/LoadResult.h"
#include "platform/scene/SceneNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class PrefabLibrary;
class World;

class SceneLoader {
public:
    // "GameScene" -> "Scenes/GameScene".
    static std::string resourcePath(std::string_view sceneName);
    // The parsed file, ready for a SceneReader; fails for an unknown scene or bad JSON.
    static LoadResult<std::shared_ptr<SceneSource>> open(std::string_view sceneName);

    // Reads and builds the scene now, in one batch, and returns its root objects. On failure
    // nothing of it stays in the world; the error is logged and returned.
    static LoadResult<std::vector<GameObject*>> loadAdditive(World& world, PrefabLibrary& prefabs,
                                                             std::string_view sceneName);
};

} // namespace engine
