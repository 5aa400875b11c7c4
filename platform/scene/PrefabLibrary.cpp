/*
 * Reads prefabs into shared templates, keeps them by name, and builds instances from them. Both
 * instantiate overloads go through build, which calls load first, so only the first use of a name
 * touches the disk. A failed load is not kept, and the next call tries the file again. The cache
 * and the list of prefabs being read are shared by nested loads.
 */
#include "platform/scene/PrefabLibrary.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/JsonResource.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"

#include <algorithm>

namespace engine {

namespace {
std::string prefabResource(std::string_view name) {
    return "Prefabs/" + std::string(name);
}
} // namespace

PrefabLibrary::PrefabLibrary(World& world, const ComponentRegistry& registry)
    : world_(world), registry_(registry) {}

LoadResult<std::shared_ptr<const PrefabTemplate>> PrefabLibrary::load(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // A name still being read has come round to itself. With A, B and C in progress, a request for
    // B reports "B" -> "C" -> "B"; A is left out because it is not part of the loop.
    if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) {
        std::string chain;
        for (auto it = std::find(reading_.begin(), reading_.end(), name); it != reading_.end();
             ++it)
            chain += "\"" + *it + "\" -> ";
        return LoadFailure{"prefab cycle: " + chain + "\"" + std::string(name) + "\""};
    }
    if (!jsonResourceExists(prefabResource(name)))
        return LoadFailure{"unknown prefab \"" + std::string(name) + "\" (no file " +
                           jsonResourceFile(prefabResource(name)) + ")"};
    LoadResult<JsonDocument> doc = loadJsonResource(prefabResource(name));
    if (!doc) return LoadFailure{doc.error()};
    auto source = std::make_shared<SceneSource>();
    static_cast<JsonDocument&>(*source) = std::move(doc).value();
    source->prefab = true;

    // The reader is given this library and may re-enter load for a prefab placed inside this one,
    // so the name must be listed before run and removed on success and failure alike.
    reading_.emplace_back(name);
    SceneReader reader(source, registry_, *this);
    LoadResult<void> read = reader.run();
    reading_.pop_back();
    if (!read) return LoadFailure{read.error()};

    auto prefab = std::make_shared<PrefabTemplate>();
    prefab->name = std::string(name);
    prefab->root = std::move(reader.roots().front());
    prefab->sources = std::move(reader.sources());
    prefab->objectCount = reader.objectCount();
    std::shared_ptr<const PrefabTemplate> kept = prefab;
    cache_.emplace(std::string(name), kept);
    return kept;
}

LoadResult<GameObject*> PrefabLibrary::instantiate(std::string_view name, GameObject* parent,
                                                   Vec3 position, Quat rotation) {
    return build(name, parent, &position, &rotation);
}

LoadResult<GameObject*> PrefabLibrary::instantiate(std::string_view name, GameObject* parent) {
    return build(name, parent, nullptr, nullptr);
}

LoadResult<GameObject*> PrefabLibrary::build(std::string_view name, GameObject* parent,
                                             const Vec3* position, const Quat* rotation) {
    auto loaded = load(name);
    if (!loaded) {
        Log::error("scene: ", loaded.error());
        return LoadFailure{loaded.error()};
    }
    // This shared pointer keeps the template alive even if clear() empties the cache during the
    // build.
    std::shared_ptr<const PrefabTemplate> prefab = loaded.value(); // kept while it is built
    // The batch holds back component callbacks until endBatch, so every path out of here has to
    // end it.
    world_.beginBatch();
    SceneBuilder builder(world_, this, prefab->sources.front()->file);
    auto built = builder.build(std::span<const ObjectNode>(&prefab->root, 1), parent);
    if (!built) {
        world_.endBatch();
        Log::error("scene: ", built.error());
        return LoadFailure{built.error()};
    }
    GameObject* root = built.value().front();
    // The pose is set inside the batch, so onCreate and onEnable already see the final position. A
    // null pointer leaves the value the prefab was written with.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    world_.endBatch();
    return root;
}

} // namespace engine
