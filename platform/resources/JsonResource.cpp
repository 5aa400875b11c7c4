/*
 * Finds a .json resource through Resources::locate, reads its bytes and passes them to parseJson,
 * handing each failure back as a message. Messages name the resource path plus ".json", not the
 * full path on disk.
 */
#include "platform/resources/JsonResource.h"

#include "platform/resources/Resources.h"

#include <array>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr std::array<std::string_view, 1> kJsonExtension = {".json"};
} // namespace

std::string jsonResourceFile(std::string_view resourcePath) {
    return std::string(resourcePath) + ".json";
}

bool jsonResourceExists(std::string_view resourcePath) {
    return Resources::locate(resourcePath, kJsonExtension).has_value();
}

LoadResult<JsonDocument> loadJsonResource(std::string_view resourcePath) {
    std::string name = jsonResourceFile(resourcePath);
    auto file = Resources::locate(resourcePath, kJsonExtension);
    // locate is also empty for a path it refuses; that case gets this message too, and the reason
    // goes to the log.
    if (!file) return LoadFailure{name + ": no such file under " + Resources::root().string()};
    std::ifstream in(*file, std::ios::binary);
    if (!in) return LoadFailure{name + ": cannot be opened"};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return LoadFailure{name + ": cannot be read"};
    return parseJson(std::move(name), buffer.str());
}

} // namespace engine
