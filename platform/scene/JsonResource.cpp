/*
 * Turns a resource path into parsed JSON, or into a failure message that begins with the file
 * name. Loading locates the file, reads it whole and then parses it. The text stays in memory
 * because a parse error's byte offset is turned into a line and column from it.
 */
#include "platform/scene/JsonResource.h"

#include "platform/resources/Resources.h"
#include "platform/resources/TextPosition.h"

#include <array>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr std::array<std::string_view, 1> kJsonExtension = {".json"};

// nlohmann's message without its own byte-counted "at line L, column C".
std::string parseDetail(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // The first ": " ends the library's prefix with its error id and position; the reason follows
    // it.
    std::size_t colon = what.find(": ");
    what = colon == std::string::npos ? what : what.substr(colon + 2);
    if (what.starts_with("syntax error while parsing value - "))
        what = "syntax error: " + what.substr(35);
    return what;
}
} // namespace

std::string jsonResourceFile(std::string_view resourcePath) {
    return std::string(resourcePath) + ".json";
}

bool jsonResourceExists(std::string_view resourcePath) {
    return Resources::locate(resourcePath, kJsonExtension).has_value();
}

LoadResult<nlohmann::json> loadJsonResource(std::string_view resourcePath) {
    const std::string name = jsonResourceFile(resourcePath);
    auto file = Resources::locate(resourcePath, kJsonExtension);
    if (!file) return LoadFailure{name + ": no such file under " + Resources::root().string()};
    std::ifstream in(*file, std::ios::binary);
    if (!in) return LoadFailure{name + ": cannot be opened"};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (in.bad()) return LoadFailure{name + ": cannot be read"};
    // A UTF-8 byte order mark is dropped before parsing, so that the parser's offsets and the text
    // used for positions agree.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1: byte 5 becomes offset 4, while 0 stays 0 instead of
        // wrapping round.
        TextPosition at = textPosition(text, e.byte == 0 ? 0 : e.byte - 1);
        return LoadFailure{name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                           ": " + parseDetail(e)};
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any float ("1e999") has no position of its own.
        return LoadFailure{name + ": " + e.what()};
    }
}

} // namespace engine
