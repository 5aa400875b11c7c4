#pragma once
// Reading records out of a JSON document, the one way every data file of the game is read (the
// item database, animation controllers, scene files, the save tool's hero). The first fault
// wins and reads as
//
//   DataBase/Items/ItemData.json:14:21: swords[2].damageMax: expected a whole number, found "7"
//
// file and line and column of the value (of the key, for a key the format does not know), the
// place in the record, what is wrong. Every read after a fault does nothing, so a reader can go
// through its fields in order and look at ok() once.
//
//   JsonReader reader(document);
//   JsonRecord item(reader, document.root["swords"][0], "swords[0]");
//   item.int32("price", sword.price);
//   item.boolean("isQuestItem", sword.isQuestItem);
//   item.noOthers({"price", "isQuestItem"});
//   if (!reader.ok()) return reader.failure();

#include "platform/resources/JsonDocument.h"
#include "platform/resources/LoadResult.h"

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonReader {
public:
    explicit JsonReader(const JsonDocument& document) : document_(document) {}

    const JsonDocument& document() const { return document_; }
    bool ok() const { return error_.empty(); }
    // Empty until a fault is found.
    const std::string& error() const { return error_; }
    LoadFailure failure() const { return LoadFailure{error_}; }

    // Records a fault in `value`, found at `path` ("states[2].events[0].time"; empty at the
    // top). Only the first fault is kept. Always false, so a reader can `return fail(...)`.
    bool fail(const nlohmann::json& value, std::string_view path, std::string_view what);
    // The same, placed at the key of the member `key` of `object`.
    bool failAtKey(const nlohmann::json& object, std::string_view key, std::string_view path,
                   std::string_view what);

    // Value readers: true with `out` set, or false with the fault recorded.
    bool int32(const nlohmann::json& value, std::string_view path, std::int32_t& out);
    // Any number that fits a 32-bit float.
    bool number(const nlohmann::json& value, std::string_view path, float& out);
    bool boolean(const nlohmann::json& value, std::string_view path, bool& out);
    bool text(const nlohmann::json& value, std::string_view path, std::string& out);
    // A value as a message shows it: its JSON, cut short.
    static std::string shown(const nlohmann::json& value);

private:
    const JsonDocument& document_;
    std::string error_;
};

// One JSON object of a document, read member by member. A member is required unless the read
// says JsonRecord::optional: an optional member left out leaves `out` as it was.
class JsonRecord {
public:
    enum Need { required, optional };

    // A record that is not a JSON object is a fault ("expected <what>") at once.
    JsonRecord(JsonReader& reader, const nlohmann::json& value, std::string path,
               std::string_view what = "an object");

    bool ok() const { return reader_.ok(); }
    JsonReader& reader() const { return reader_; }
    const nlohmann::json& json() const { return object_; }
    const std::string& path() const { return path_; }
    // The path of a member: "swords[2]" and "price" make "swords[2].price".
    std::string pathOf(std::string_view key) const;
    bool has(std::string_view key) const;

    // The member, or null: left out ("missing" when required), or after an earlier fault.
    const nlohmann::json* field(std::string_view key, Need need = required);
    bool int32(std::string_view key, std::int32_t& out, Need need = required);
    bool number(std::string_view key, float& out, Need need = required);
    bool boolean(std::string_view key, bool& out, Need need = required);
    bool text(std::string_view key, std::string& out, Need need = required);
    // A member that is itself an object; empty when left out (optional) or wrong.
    std::optional<JsonRecord> record(std::string_view key, Need need = required,
                                     std::string_view what = "an object");
    // A member that is an array; null when left out (optional) or not an array.
    const nlohmann::json* array(std::string_view key, Need need = required,
                                std::string_view what = "an array");

    // Records a fault in member `key` (in the record itself when `key` is empty). Always false.
    bool fail(std::string_view key, std::string_view what);
    // Members outside `known` are faults: a misspelt key would otherwise be lost.
    bool noOthers(std::span<const std::string_view> known);
    bool noOthers(std::initializer_list<std::string_view> known) {
        return noOthers(std::span(known.begin(), known.size()));
    }
    // Members outside `known`, for formats that only warn about them.
    std::vector<std::string> othersThan(std::span<const std::string_view> known) const;
    std::vector<std::string> othersThan(std::initializer_list<std::string_view> known) const {
        return othersThan(std::span(known.begin(), known.size()));
    }

private:
    JsonReader& reader_;
    const nlohmann::json& object_;
    std::string path_;
};

} // namespace engine
