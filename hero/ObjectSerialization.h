#pragma once
// The stored hero record: the hero as .NET's binary object-graph format (MS-NRBF) lays it out,
// as Base64 text under one stored-settings key ("GameSave").
//
// The graph is the one the earlier versions of the game wrote and read: the root `PlayerClass`
// with its 46 stored fields in declaration order (`sword` is not stored), `Settings` inline, the
// three lists as the runtime's List<int> (`_items`, `_size`, `_version`), `characterList` as an
// array of twelve `Characteristic` objects shared with the named fields, and the two enumerations
// as inline values. Old records load, and a record saved here loads in the older game.
//
// Loading accepts a hero record and nothing else: any other class, a missing or unknown member,
// a member of the wrong type, a bad length, or text that is not Base64 is an error that names
// what is wrong. It never crashes and never builds anything but the hero's own classes.

#include "hero/PlayerClass.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ObjectSerialization {
public:
    // A loaded hero, or why the stored text is not one.
    struct LoadResult {
        std::shared_ptr<PlayerClass> player; // null when `error` is set
        std::string error;
        explicit operator bool() const { return player != nullptr; }
    };

    // Stores `obj` under `saveTag` in the current stored settings, replacing what was there.
    // False when the record cannot be written (the disk is full, the data folder is read-only):
    // the reason is logged and shown to the player as a notice, and the old record stays.
    static bool Save(std::string_view saveTag, const PlayerClass& obj);
    // Reads the hero stored under `saveTag`.
    static LoadResult Load(std::string_view saveTag);

    // The same steps one at a time, for tools and tests.
    static std::optional<std::vector<std::uint8_t>> ToBytes(const PlayerClass& obj,
                                                            std::string* error = nullptr);
    static std::optional<std::string> ToText(const PlayerClass& obj, std::string* error = nullptr);
    static LoadResult FromBytes(std::span<const std::uint8_t> bytes);
    static LoadResult FromText(std::string_view base64);

    // The same through the general object graph. The steps above write and read the record
    // directly (HeroRecordCodec) and give exactly the same result; a stream the direct reader
    // does not know goes this way, and tests hold the two side by side.
    static std::optional<std::vector<std::uint8_t>>
    ToBytesThroughGraph(const PlayerClass& obj, std::string* error = nullptr);
    static LoadResult FromBytesThroughGraph(std::span<const std::uint8_t> bytes);
};
