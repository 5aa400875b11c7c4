#pragma once
// A world holds the live objects of the loaded scenes and runs their frames:
//   1. time advances (scaled by the time scale, capped by maximumDeltaTime)
//   2. pending start() calls
//   3. physics steps of 0.02 s for the time accumulated: fixedUpdate, then each system's step,
//      then start() of what the step enabled; the clock reads the step's time meanwhile
//   4. update()                5. timed sequences whose wait is over
//   6. systems' update         7. lateUpdate(), then systems' lateUpdate
//   8. objects destroyed during the frame go away
// Objects created in a batch (a scene load, a prefab) get onCreate for all of them first and
// onEnable afterwards, so every component can rely on the others being created.

#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Routine.h"
#include "platform/core/WorldSystem.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects. A new object is active, a root of the current scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destroys at the end of the frame (with its children); with a delay, after that many seconds
    // of game time.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // Destroys now, with its children, instead of at the end of the frame. Components that were
    // enabled get onDisable, created ones onDestroy; a component still waiting in an open batch
    // gets no call at all. Loaders use it to take back a load that failed half way and to unload
    // a scene between frames; never call it on an object whose component is running right now.
    void destroyImmediate(GameObject& object);
    // The same for many objects at once, in this order (a scene unload).
    void destroyImmediate(const std::vector<Ref<GameObject>>& objects);
    // Keeps a root object (and its children) alive across scene loads.
    void keepAcrossLoads(GameObject& root);

    // The first active object with this name, or with this path of names ("GameUI/Panel/Text").
    GameObject* find(std::string_view nameOrPath) const;
    // The first object with this name, switched off or not (a menu waiting hidden), in the same
    // walk order as find; objects on their way out are left out.
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Components of a type (or derived from it) in hierarchy order: roots in order, each
    // object's components before its children's; inactive objects' only when asked. The first
    // call for a type makes an index of it that the world keeps up to date, so later calls cost
    // what they find rather than the size of the scene.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        const ComponentIndex& index = indexed<T>();
        for (const auto& e : index.entries())
            if (findable(*e.component, includeInactive)) return static_cast<T*>(e.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        const ComponentIndex& index = indexed<T>();
        for (const auto& e : index.entries())
            if (findable(*e.component, includeInactive)) out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Scenes: the index new roots are given, and removal of every root of other scenes.
    int currentScene() const { return currentScene_; }
    void setCurrentScene(int scene) { currentScene_ = scene; }
    // Destroys every root not kept across loads, at once (as a scene load does).
    void unloadSceneObjects();

    // Batches: callbacks of components added inside a batch wait for its end.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // Time and frames.
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    void step(float unscaledDeltaSeconds);
    RoutineScheduler& routines() { return routines_; }

    // Application pause (going to the background); platform/system's Application delivers it.
    void applicationPause(bool paused);
    // Runs after everything else of the current frame (scene loads use it), or at the end of the
    // next frame when called between frames.
    void runAtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

    // Systems.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systemIndex_[typeid(T)] = owned.get();
        systems_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Counters for diagnostics.
    std::size_t objectCount() const;
    std::size_t behaviourCount() const { return behaviours_.size(); }

private:
    friend class GameObject;
    friend class Component;

    template <class T>
    const ComponentIndex& indexed() const {
        using Type = std::remove_cv_t<T>;
        auto it = indexes_.find(typeid(Type));
        ComponentIndex& index =
            it != indexes_.end() ? *it->second : makeIndex(typeid(Type), [](Component& c) -> void* {
                return dynamic_cast<Type*>(&c);
            });
        refreshIndex(index);
        return index;
    }
    ComponentIndex& makeIndex(std::type_index type, ComponentIndex::Cast cast) const;
    void refreshIndex(ComponentIndex& index) const;
    bool findable(const Component& c, bool includeInactive) const;
    GameObject* findByName(std::string_view name, bool includeInactive) const;
    void indexComponent(Component& c);
    void objectMoved() { ++moves_; }

    void attachRoot(std::unique_ptr<GameObject> object);
    // Takes an object out of its parent's list (or the roots), found by its slot.
    std::unique_ptr<GameObject> takeOut(GameObject& object);
    // Inside a sweep, destroyed objects stay in their lists (marked) and leave them all at once
    // when the outermost sweep ends, so destroying many siblings costs one pass over their list
    // rather than one per object.
    void beginSweep() { ++sweepDepth_; }
    void endSweep();
    void unlink(GameObject& object);
    void componentAdded(Component& c);
    void createComponent(Component& c);
    void refreshEnabled(Component& c);
    void hierarchyActivationChanged(GameObject& object, bool nowActive);
    void runStarts();
    void flushDestroyed();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void markDestroyed(GameObject& object);
    void disableSubtree(GameObject& object);
    void notifyDestroySubtree(GameObject& object);
    bool subtreeHasLiveComponents(const GameObject& object) const;
    void forgetSubtree(GameObject& object);
    void compactBehaviours();
    void enlist(Component& c);
    void delist(Component& c);
    template <class Fn>
    void forEachWithHook(Component::Hook hook, Fn fn);

    GameTime time_;
    RoutineScheduler routines_;
    // Declared before the objects, so that it outlives every component it lists.
    mutable std::unordered_map<std::type_index, std::unique_ptr<ComponentIndex>> indexes_;
    // For each dynamic type of component met, the indexes it belongs in.
    mutable std::unordered_map<std::type_index, std::vector<ComponentIndex*>> indexesOf_;
    std::uint64_t moves_ = 0; // objects moved in the hierarchy: components found in a new order
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> behaviours_; // enabled and active; null slots are compacted
    // The enabled and active ones by hook they override, in the same order as behaviours_.
    std::vector<Component*> hookLists_[Component::kHooks];
    bool delisted_ = false; // the lists above have holes to close
    std::vector<Ref<Component>> startPending_;
    std::vector<Ref<Component>> batchCreated_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    std::vector<Ref<GameObject>> sweepParents_;
    bool sweepRoots_ = false;
    int sweepDepth_ = 0;
    int batchDepth_ = 0;
    int currentScene_ = 0;
    double fixedAccumulator_ = 0;
    bool tearingDown_ = false;
};

} // namespace engine
