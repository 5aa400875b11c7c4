#pragma once
// JSON resources for loaders that hand back the reason a file failed (scenes, prefabs, the build
// list, the item database, animation controllers), unlike Resources::loadJson, which logs it.

#include "platform/resources/JsonDocument.h"
#include "platform/resources/LoadResult.h"

#include <string>
#include <string_view>

namespace engine {

// The file name messages use for a JSON resource: "Scenes/GameScene" -> "Scenes/GameScene.json".
std::string jsonResourceFile(std::string_view resourcePath);

// Whether `<content>/<resourcePath>.json` exists.
bool jsonResourceExists(std::string_view resourcePath);

// Reads and parses `<content>/<resourcePath>.json`. Fails with "Scenes/X.json: no such file" or
// "Scenes/X.json:12:5: <what the parser found>" (line and column counted in characters).
LoadResult<JsonDocument> loadJsonResource(std::string_view resourcePath);

} // namespace engine
