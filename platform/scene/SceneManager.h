#pragma once
// Which scene the world shows, and moving to another: by name or build index, at once (at the
// end of the current frame) or in the background with a progress value and held activation.
// Loading a scene replaces every object of the current one; objects kept across loads
// (world.keepAcrossLoads) stay. The replacement happens between frames, never while a component
// of the old scene is running: the new scene is built first (no calls yet), then the old one is
// destroyed (onDisable, onDestroy; whatever it makes while going goes with it), then the new one
// comes alive (onCreate of all, then onEnable) and sceneLoaded is raised. A scene that fails to
// load leaves the old one in place.
//
//   auto& scenes = world.addSystem<SceneManager>(world, prefabs, BuildList::load().value());
//   scenes.loadScene("GameScene");            // from a component: at the end of this frame

#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"
#include "platform/resources/LoadResult.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneLoadOperation.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefabLibrary;
class World;

class SceneManager : public WorldSystem {
public:
    SceneManager(World& world, PrefabLibrary& prefabs, BuildList buildList);

    // Replaces the current scene at the end of this frame (of the next one when called between
    // frames). The operation reports the outcome.
    std::shared_ptr<SceneLoadOperation> loadScene(std::string_view sceneName);
    std::shared_ptr<SceneLoadOperation> loadScene(int buildIndex);
    // Reads the scene over the next frames, objectsPerFrame descriptions each, then replaces the
    // current scene at the end of the frame in which it is read and activation is allowed.
    // Background loads run one after the other, in the order asked.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view sceneName);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    // Replaces the current scene right now; only between frames (the program's first scene).
    LoadResult<void> loadSceneNow(std::string_view sceneName);
    LoadResult<void> loadSceneNow(int buildIndex);

    // The scene loaded last; "" and -1 before the first.
    const std::string& currentSceneName() const { return currentName_; }
    int currentSceneIndex() const { return currentIndex_; }
    const BuildList& buildList() const { return buildList_; }

    // Raised after a scene has replaced the old one and its components have been created and
    // enabled: (scene name, build index).
    Event<const std::string&, int> sceneLoaded;

    // How many object descriptions a background load reads per frame.
    void setObjectsPerFrame(std::size_t count) { objectsPerFrame_ = count == 0 ? 1 : count; }

    void update(World& world, float dt) override;

private:
    std::shared_ptr<SceneLoadOperation> byName(std::string_view name);
    std::shared_ptr<SceneLoadOperation> byIndex(int index);
    std::shared_ptr<SceneLoadOperation> atEndOfFrame(std::shared_ptr<SceneLoadOperation> op);
    std::shared_ptr<SceneLoadOperation> inBackground(std::shared_ptr<SceneLoadOperation> op);
    LoadResult<void> now(std::shared_ptr<SceneLoadOperation> op);
    void read(SceneLoadOperation& op, std::size_t budget);
    void activate(SceneLoadOperation& op);
    void failed(SceneLoadOperation& op, std::string message);

    World& world_;
    PrefabLibrary& prefabs_;
    BuildList buildList_;
    std::deque<std::shared_ptr<SceneLoadOperation>> background_;
    std::size_t objectsPerFrame_ = 200;
    std::string currentName_;
    int currentIndex_ = -1;
};

} // namespace engine
