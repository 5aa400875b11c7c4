#pragma once
// A JSON file as the game read it: the name messages use, the text, and the parsed value. The
// text is kept so that a fault found in a value long after parsing can still be placed at the
// line and column where the value was written; nothing is spent on that until a fault is found.

#include "platform/resources/LoadResult.h"
#include "platform/resources/TextPosition.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonDocument {
    std::string file; // "Scenes/GameScene.json", "standard input"
    std::string text; // empty for a value made in code: faults then name the file alone
    nlohmann::json root;

    // Where `value` (inside `root`) was written: "file:line:column", or "file" when the text
    // does not tell (no text, or a value from elsewhere).
    std::string place(const nlohmann::json& value) const;
    // The same for the key of the member `key` of `object`.
    std::string placeOfKey(const nlohmann::json& object, std::string_view key) const;

    std::optional<TextPosition> positionOf(const nlohmann::json& value) const;
    std::optional<TextPosition> positionOfKey(const nlohmann::json& object,
                                              std::string_view key) const;
};

// Parses `text` (a leading UTF-8 byte order mark is dropped). Fails with
// "file:line:column: what is wrong", the column counted in characters, for bad syntax and for a
// number too large for any float ("1e999") alike.
LoadResult<JsonDocument> parseJson(std::string file, std::string text);

} // namespace engine
