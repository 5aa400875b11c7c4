/*
 * Turns members of a parsed JSON document into C++ values, checking type and range, and keeps the
 * first fault as one message. JsonRecord looks a member up with field and hands it to the
 * JsonReader method of the same kind, which sets the output or records a fault through fail.
 * Records hold the reader by reference, so a fault in a nested record also stops the typed reads
 * of its parents. The document and the reader must outlive the records made from them.
 */
#include "platform/resources/JsonReader.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

// Static, because JsonRecord keeps a reference to the object it reads; a temporary would be gone
// after the constructor.
const Json& emptyObject() {
    static const Json none = Json::object();
    return none;
}

std::string joined(std::string_view path, std::string_view what) {
    std::string out;
    if (!path.empty()) out.append(path).append(": ");
    return out.append(what);
}

} // namespace

bool JsonReader::fail(const Json& value, std::string_view path, std::string_view what) {
    // The test comes before the message is built, so the position in the text is looked up for the
    // first fault alone.
    if (ok()) error_ = document_.place(value) + ": " + joined(path, what);
    return false;
}

bool JsonReader::failAtKey(const Json& object, std::string_view key, std::string_view path,
                           std::string_view what) {
    if (ok()) error_ = document_.placeOfKey(object, key) + ": " + joined(path, what);
    return false;
}

std::string JsonReader::shown(const Json& value) {
    std::string s = value.dump();
    return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

bool JsonReader::int32(const Json& value, std::string_view path, std::int32_t& out) {
    if (!ok()) return false;
    if (!value.is_number_integer())
        return fail(value, path, "expected a whole number, found " + shown(value));
    // The library stores non-negative parsed integers as unsigned, so each kind is compared in its
    // own type. Read as int64, 18446744073709551615 would turn into -1 and pass; compared as
    // unsigned it exceeds 2147483647 and is refused.
    const bool fits =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <=
                  static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
            : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                  value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) return fail(value, path, "out of the 32-bit range: " + value.dump());
    out = static_cast<std::int32_t>(value.get<std::int64_t>());
    return true;
}

bool JsonReader::number(const Json& value, std::string_view path, float& out) {
    if (!ok()) return false;
    if (!value.is_number()) return fail(value, path, "expected a number, found " + shown(value));
    const double d = value.get<double>();
    // Checked as a double before the cast, since converting a value outside the float range is
    // undefined. 1e39 is a finite double but above the float limit of about 3.4e38, so it is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return fail(value, path, "out of the range of a 32-bit float: " + value.dump());
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::boolean(const Json& value, std::string_view path, bool& out) {
    if (!ok()) return false;
    if (!value.is_boolean())
        return fail(value, path, "expected true or false, found " + shown(value));
    out = value.get<bool>();
    return true;
}

bool JsonReader::text(const Json& value, std::string_view path, std::string& out) {
    if (!ok()) return false;
    if (!value.is_string()) return fail(value, path, "expected a string, found " + shown(value));
    out = value.get<std::string>();
    return true;
}

// A value that is not an object is replaced by the shared empty one, so later lookups stay valid
// and find nothing. The body uses path_ because the parameter has already been moved from.
JsonRecord::JsonRecord(JsonReader& reader, const Json& value, std::string path,
                       std::string_view what)
    : reader_(reader), object_(value.is_object() ? value : emptyObject()), path_(std::move(path)) {
    if (!value.is_object())
        reader_.fail(value, path_,
                     "expected " + std::string(what) + ", found " + JsonReader::shown(value));
}

std::string JsonRecord::pathOf(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (key.empty()) return path_;
    return path_ + "." + std::string(key);
}

bool JsonRecord::has(std::string_view key) const {
    return object_.contains(key);
}

const Json* JsonRecord::field(std::string_view key, Need need) {
    if (!ok()) return nullptr;
    auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    // There is no value to point at, so the message gives the place of the enclosing object and
    // the path of the absent member.
    if (need == required) reader_.fail(object_, pathOf(key), "missing");
    return nullptr;
}

bool JsonRecord::int32(std::string_view key, std::int32_t& out, Need need) {
    const Json* j = field(key, need);
    // A null from field means a fault or an optional member left out; ok() tells them apart, so
    // the second case returns true.
    return j ? reader_.int32(*j, pathOf(key), out) : ok();
}

bool JsonRecord::number(std::string_view key, float& out, Need need) {
    const Json* j = field(key, need);
    return j ? reader_.number(*j, pathOf(key), out) : ok();
}

bool JsonRecord::boolean(std::string_view key, bool& out, Need need) {
    const Json* j = field(key, need);
    return j ? reader_.boolean(*j, pathOf(key), out) : ok();
}

bool JsonRecord::text(std::string_view key, std::string& out, Need need) {
    const Json* j = field(key, need);
    return j ? reader_.text(*j, pathOf(key), out) : ok();
}

std::optional<JsonRecord> JsonRecord::record(std::string_view key, Need need,
                                             std::string_view what) {
    const Json* j = field(key, need);
    if (!j) return std::nullopt;
    JsonRecord inner(reader_, *j, pathOf(key), what);
    // The constructor cannot return a failure, so a member of the wrong type shows up here through
    // the shared reader.
    if (!ok()) return std::nullopt;
    return inner;
}

const Json* JsonRecord::array(std::string_view key, Need need, std::string_view what) {
    const Json* j = field(key, need);
    if (!j) return nullptr;
    if (!j->is_array()) {
        reader_.fail(*j, pathOf(key),
                     "expected " + std::string(what) + ", found " + JsonReader::shown(*j));
        return nullptr;
    }
    return j;
}

bool JsonRecord::fail(std::string_view key, std::string_view what) {
    if (key.empty()) return reader_.fail(object_, path_, what);
    auto it = object_.find(key);
    // An absent member has no place of its own, so the fault is placed at the record while the
    // path still names the key.
    return reader_.fail(it != object_.end() ? *it : object_, pathOf(key), what);
}

bool JsonRecord::noOthers(std::span<const std::string_view> known) {
    if (!ok()) return false;
    // Returns in the first pass, so one unknown key is reported. Keys come in the sorted order of
    // the JSON object: with "zeta" written before "alpha", "alpha" is named.
    for (const std::string& key : othersThan(known))
        return reader_.failAtKey(object_, key, pathOf(key), "unknown field");
    return true;
}

// Does not look at ok(), so it also answers after a fault; a record built from a non-object gives
// an empty list.
std::vector<std::string> JsonRecord::othersThan(std::span<const std::string_view> known) const {
    std::vector<std::string> others;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == it.key();
        if (!found) others.push_back(it.key());
    }
    return others;
}

} // namespace engine
