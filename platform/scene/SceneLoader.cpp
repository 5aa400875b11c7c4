/*
 * Opens scene files by name and, for loadAdditive, carries one through a complete read and a build
 * inside a world batch. Errors travel as LoadFailure values, which loadAdditive also logs.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/JsonResource.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"

namespace engine {

std::string SceneLoader::resourcePath(std::string_view sceneName) {
    return "Scenes/" + std::string(sceneName);
}

LoadResult<std::shared_ptr<SceneSource>> SceneLoader::open(std::string_view sceneName) {
    const std::string resource = resourcePath(sceneName);
    // An empty name would turn into the bare resource "Scenes/", so it is refused without a
    // lookup.
    if (sceneName.empty() || !jsonResourceExists(resource))
        return LoadFailure{"unknown scene \"" + std::string(sceneName) + "\" (no file " +
                           jsonResourceFile(resource) + ")"};
    LoadResult<JsonDocument> doc = loadJsonResource(resource);
    if (!doc) return LoadFailure{doc.error()};
    auto source = std::make_shared<SceneSource>();
    // Assigns just the JsonDocument part: prefab stays false, which makes SceneReader expect a
    // scene with "objects".
    static_cast<JsonDocument&>(*source) = std::move(doc).value();
    return source;
}

LoadResult<std::vector<GameObject*>> SceneLoader::loadAdditive(World& world, PrefabLibrary& prefabs,
                                                               std::string_view sceneName) {
    auto fail = [](std::string message) {
        Log::error("scene: ", message);
        return LoadFailure{std::move(message)};
    };
    auto source = open(sceneName);
    if (!source) return fail(source.error());
    SceneReader reader(source.value(), prefabs.registry(), prefabs);
    if (auto read = reader.run(); !read) return fail(read.error());

    // The whole file has been read by now, so a read error returns without opening a batch. The
    // batch is closed before the result is checked, so a failed build does not leave it open.
    world.beginBatch();
    SceneBuilder builder(world, &prefabs, source.value()->file);
    auto built = builder.build(reader.roots());
    world.endBatch();
    if (!built) return fail(built.error());
    return built;
}

} // namespace engine
