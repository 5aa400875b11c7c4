#pragma once
// Resources by path: the game names a resource without its extension, relative to the content
// folder ("DataBase/Items/ItemData", "RU/Знания/InfoMenuParts"), and gets the file with one of
// the extensions that kind of resource may have (content/DataBase/Items/ItemData.json).
//
// Resources come from the content folder only: a path that is absolute or that climbs out with
// a ".." segment is refused. A missing resource is not an error to the game; it gets an empty
// optional and a debug line with the reason. A file that exists but cannot be read, or a JSON
// file that does not parse, is logged as an error naming the file (and line and column).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // The folder resource paths are relative to; until set, the game's own content folder.
    static void setRoot(const std::filesystem::path& contentDir);
    static const std::filesystem::path& root();

    // The first existing regular file `<root>/<resourcePath><extension>`, trying the extensions
    // in the order given (each with its dot: ".json").
    static std::optional<std::filesystem::path>
    locate(std::string_view resourcePath, std::span<const std::string_view> extensions);
    // A text resource (.txt .json .xml .csv .bytes), its bytes as they are in the file except for
    // a leading UTF-8 byte order mark, which is dropped.
    static std::optional<std::string> loadText(std::string_view resourcePath);
    // A .json resource, parsed.
    static std::optional<nlohmann::json> loadJson(std::string_view resourcePath);
    // Any data resource (.bytes first, then text, image, sound and font files), byte for byte.
    static std::optional<std::vector<unsigned char>> loadBytes(std::string_view resourcePath);

    // The extensions each loader tries, in order.
    static std::span<const std::string_view> textExtensions();
    static std::span<const std::string_view> dataExtensions();
};

} // namespace engine
