#pragma once
// Scene, prefab and build-list files are JSON resources; unlike the general resource loader,
// the scene loader needs the reason a file failed as a message it can hand back.

#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The file name messages use for a JSON resource: "Scenes/GameScene" -> "Scenes/GameScene.json".
std::string jsonResourceFile(std::string_view resourcePath);

// Whether `<content>/<resourcePath>.json` exists.
bool jsonResourceExists(std::string_view resourcePath);

// Reads and parses `<content>/<resourcePath>.json`. Fails with "Scenes/X.json: no such file" or
// "Scenes/X.json:12:5: <what the parser found>" (line and column counted in characters).
LoadResult<nlohmann::json> loadJsonResource(std::string_view resourcePath);

} // namespace engine
