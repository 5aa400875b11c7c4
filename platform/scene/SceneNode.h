#pragma once
// Scene and prefab files as the loader holds them between reading and building: plain
// descriptions of objects with every prefab instance already expanded and its overrides applied.
// Values stay pointers into the parsed documents, which the descriptions keep alive.

#include "platform/core/Math.h"
#include "platform/resources/JsonDocument.h"
#include "platform/scene/ComponentRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A scene or prefab file the loader read: its name ("Scenes/GameScene.json"), text and values.
struct SceneSource : JsonDocument {
    std::string rootName; // a prefab's root object as its file names it; empty for a scene
    bool prefab = false;
};

// Where an authored value was written: its file and, for a prefab, how many parents up from the
// object carrying the value that prefab's root stands. Values written in a scene have rootUp -1:
// their absolute paths start at the scene's own root objects.
struct ValueOrigin {
    const SceneSource* source = nullptr;
    int rootUp = -1;
};

struct FieldNode {
    int index = 0; // into ComponentType::fields
    const Json* value = nullptr;
    ValueOrigin origin;
};

struct ComponentNode {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldNode> fields; // by index: fields bind in the order their type registers them
};

struct ObjectNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children; // in child order
    ValueOrigin origin;               // where the object itself was written
};

// A prefab read once and kept: its root with nested prefabs expanded.
struct PrefabTemplate {
    std::string name; // "Enemies/Skeleton"
    ObjectNode root;
    std::vector<std::shared_ptr<const SceneSource>> sources; // every file the nodes point into
    std::size_t objectCount = 0;
};

} // namespace engine
