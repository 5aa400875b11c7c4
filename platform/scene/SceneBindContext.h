#pragma once
// What field readers see while a scene or prefab is being built: where the value was written
// (for messages), references to resolve once every object of the load exists, and object paths.
//
// Paths: "/Root/Child" starts at the roots of the file that wrote the value (a scene's root
// objects, or a prefab's root, also when it was placed under another name); "Child/Grand" starts
// at the object carrying the field; "." is that object, ".." its parent, and the two mix freely
// ("../Sibling/Part").

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneNode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneBindContext;

struct PendingReference {
    std::function<bool(std::string& error)> resolve;
    SceneBindContext* context = nullptr;
    ValueOrigin origin;
    std::string component;
    std::string field;
    const Json* value = nullptr;
};

// Shared by every object of one build.
struct SceneBindLoad {
    std::string file;             // the file being loaded ("Scenes/GameScene.json")
    GameObject* parent = nullptr; // where the load's roots hang; null for scene roots
    std::vector<GameObject*> roots;
    PrefabLibrary* prefabs = nullptr;
    std::vector<PendingReference> pending;
};

class SceneBindContext final : public BindContext {
public:
    SceneBindContext(SceneBindLoad& load, GameObject& object) : load_(load), object_(object) {}

    // The value about to be read (or resolved): its origin, the field it fills and the value
    // itself (for its line and column in messages).
    void setCurrent(const ValueOrigin& origin, std::string_view component, std::string_view field,
                    const Json* value = nullptr);
    // "<file>:<line>:<column>: <path in that file>: component \"C\": field \"f\": <detail>",
    // with the object's place in the loaded file added when the value was written in a prefab
    // placed by it.
    std::string message(std::string_view detail) const;

    std::string where() const override;
    void later(std::function<bool(std::string& error)> resolve) override;
    GameObject* resolveObject(std::string_view path) const override;
    PrefabLibrary* prefabs() const override { return load_.prefabs; }

private:
    std::string pathInLoad() const;

    SceneBindLoad& load_;
    GameObject& object_;
    ValueOrigin current_;
    std::string component_;
    std::string field_;
    const Json* value_ = nullptr;
};

} // namespace engine
