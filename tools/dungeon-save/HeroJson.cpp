/*
 * Turns a hero into JSON and back by walking the field tables of hero/HeroFields.h, so both
 * directions share names and order. A table row has a kind and, for most kinds, a pointer to the
 * member; fieldToJson and readField switch on that kind. Reading fills a new hero field by field
 * while problems collect in one JsonReader, which heroFromJson asks at the end. The characteristic
 * list is not read into the hero: it is built from the named fields and then compared with the
 * list in the JSON, if there is one.
 */
#include "tools/dungeon-save/HeroJson.h"

#include "hero/HeroFields.h"
#include "platform/resources/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace savetool {

using Json = nlohmann::ordered_json;
using engine::JsonReader;
using engine::JsonRecord;
using Kind = HeroField::Kind;

namespace {

// A float printed with the fewest digits that read back as the same float (0.1, not
// 0.10000000149011612), so hand edits stay readable.
Json number(float f) {
    // JSON has no infinity or NaN; nlohmann prints such a double as null.
    if (!std::isfinite(f)) return Json(static_cast<double>(f));
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    double d = 0;
    // The short text is read again as a double: 0.1f gives "0.1", and the double nearest to that
    // prints as 0.1.
    std::from_chars(buffer, end, d);
    return Json(d);
}

Json list(const IntList& l) {
    // Null and empty lists differ in the hero, so one becomes null and the other []. readList
    // keeps the same distinction.
    if (l.isNull()) return nullptr;
    Json a = Json::array();
    for (std::int32_t v : l)
        a.push_back(v);
    return a;
}

Json characteristic(const CharacteristicRef& c) {
    if (!c) return nullptr;
    Json j = Json::object();
    // A row has either i32 or flag set, and an unset member pointer tests as false. Both branches
    // are wrapped in Json to give the conditional one type.
    for (const CharacteristicField& f : kCharacteristicFields)
        j[f.name] = f.i32 ? Json((*c).*f.i32) : Json((*c).*f.flag);
    return j;
}

Json settings(const Settings& s) {
    Json j = Json::object();
    for (const SettingsField& f : kSettingsFields)
        j[f.name] = f.flag ? Json(s.*f.flag) : number(s.*f.single);
    return j;
}

// Kinds that stand for one particular member name it directly; the others go through the row's
// pointer. A new kind needs a case here and in readField.
Json fieldToJson(const PlayerClass& p, const HeroField& f) {
    switch (f.kind) {
    case Kind::Int32:
        return p.*f.i32;
    case Kind::Boolean:
        return p.*f.flag;
    case Kind::String:
        return p.name;
    case Kind::Settings:
        return settings(p.settings);
    case Kind::List:
        return list(p.*f.list);
    case Kind::CharacteristicArray: {
        Json characters = Json::array();
        for (const CharacteristicRef& c : p.characterList)
            characters.push_back(characteristic(c));
        return characters;
    }
    case Kind::Characteristic:
        return characteristic(p.*f.characteristic);
    case Kind::State:
        return static_cast<std::int32_t>(p.statePlayerForDialogue);
    case Kind::Carma:
        return static_cast<std::int32_t>(p.carma);
    }
    return nullptr;
}

// The views point at the tables' own names and copy nothing. Callers keep the result in a static,
// so those names have to last as long as the program.
template <class Table>
std::vector<std::string_view> namesOf(const Table& table) {
    std::vector<std::string_view> names;
    for (const auto& f : table)
        names.emplace_back(f.name);
    return names;
}

// One characteristic object at `path` ("attack", "characterList[4]").
void readCharacteristic(JsonReader& reader, const nlohmann::json& j, const std::string& path,
                        Characteristic& c) {
    static const std::vector<std::string_view> known = namesOf(kCharacteristicFields);
    JsonRecord r(reader, j, path, "an object {value, maxValue, k, plus, percent, bonus, isUp}");
    // A conditional used as a statement: it picks the call by which member pointer the row has
    // set.
    for (const CharacteristicField& f : kCharacteristicFields)
        f.i32 ? r.int32(f.name, c.*f.i32) : r.boolean(f.name, c.*f.flag);
    r.noOthers(known);
}

void readList(JsonRecord& r, const char* name, IntList& out) {
    const nlohmann::json* j = r.field(name);
    if (!j) return;
    if (j->is_null()) return void(out = IntList::null());
    if (!j->is_array()) return void(r.fail(name, "expected an array of numbers or null"));
    // Starts from a fresh list, so nothing the new hero came with is left in front of the values
    // read.
    out = IntList();
    // Stops after the first bad entry. For [0, "one"] that is i = 1, reported as
    // inventorySword[1].
    for (std::size_t i = 0; i < j->size() && r.ok(); ++i) {
        std::int32_t v = 0;
        r.reader().int32((*j)[i], r.pathOf(name) + "[" + std::to_string(i) + "]", v);
        out.push_back(v);
    }
}

// Writes straight into the hero, so after a failure p may be half filled; heroFromJson then drops
// it.
void readField(JsonRecord& r, const HeroField& f, PlayerClass& p) {
    std::int32_t number = 0;
    switch (f.kind) {
    case Kind::Int32:
        r.int32(f.name, p.*f.i32);
        return;
    case Kind::Boolean:
        r.boolean(f.name, p.*f.flag);
        return;
    case Kind::String:
        r.text(f.name, p.name);
        return;
    case Kind::Settings:
        // The nested record carries the field's name as its path, which gives messages such as
        // "settings.volume: unknown field".
        if (auto s = r.record(f.name)) {
            static const std::vector<std::string_view> known = namesOf(kSettingsFields);
            for (const SettingsField& sf : kSettingsFields)
                sf.flag ? s->boolean(sf.name, p.settings.*sf.flag)
                        : s->number(sf.name, p.settings.*sf.single);
            s->noOthers(known);
        }
        return;
    case Kind::List:
        readList(r, f.name, p.*f.list);
        return;
    case Kind::CharacteristicArray:
        return; // checked against the named fields once they are read
    case Kind::Characteristic:
        // Fills the characteristic object the hero already has instead of putting in a new one, so
        // the reference must not be null here.
        if (const nlohmann::json* c = r.field(f.name))
            readCharacteristic(r.reader(), *c, f.name, *(p.*f.characteristic));
        return;
    case Kind::State:
        // The number is read into a local first, and the enumeration is set only when that worked.
        if (r.int32(f.name, number))
            p.statePlayerForDialogue = static_cast<CharactersClass::StatePlayerForDialogue>(number);
        return;
    case Kind::Carma:
        if (r.int32(f.name, number)) p.carma = static_cast<CharactersClass::Carma>(number);
        return;
    }
}

// Finds the field by the reference it holds, for use in the error message.
const char* nameOf(const PlayerClass& p, const CharacteristicRef& c) {
    for (const NamedCharacteristic& n : kNamedCharacteristics)
        if (p.*n.field == c) return n.name;
    return "a named characteristic";
}

// characterList is the named fields again. It may be left out; when given it has to say the same
// as the fields, so an edit made to only one of the two is not silently lost.
void checkCharacterList(JsonRecord& r, const PlayerClass& p) {
    // After an earlier failure the hero may be incomplete, and a comparison with it would only
    // report differences that follow from that.
    if (!r.ok() || !r.has("characterList")) return;
    const nlohmann::json& list = *r.field("characterList");
    // The sizes must agree before the loop, which uses one index for both lists.
    if (!list.is_array() || list.size() != p.characterList.size())
        return void(r.fail("characterList", "expected an array of the twelve characteristics"));
    for (std::size_t i = 0; i < list.size() && r.ok(); ++i) {
        const std::string at = "characterList[" + std::to_string(i) + "]";
        Characteristic given;
        readCharacteristic(r.reader(), list[i], at, given);
        // If attack.bonus is changed to 50 and the list keeps the old value, entry 4 is the first
        // to differ and the message names "attack".
        if (r.ok() && !(given == *p.characterList[i]))
            r.reader().fail(list[i], at,
                            std::string("differs from \"") + nameOf(p, p.characterList[i]) +
                                "\"; they are one characteristic: change both alike, or leave "
                                "characterList out");
    }
}

} // namespace

Json heroToJson(const PlayerClass& p) {
    Json j = Json::object();
    for (const HeroField& f : heroFields())
        j[f.name] = fieldToJson(p, f);
    return j;
}

engine::LoadResult<std::shared_ptr<PlayerClass>> heroFromJson(const engine::JsonDocument& json) {
    JsonReader reader(json);
    JsonRecord r(reader, json.root, "", "one JSON object with the hero's fields");
    auto p = std::make_shared<PlayerClass>("");
    for (const HeroField& f : heroFields())
        readField(r, f, *p);
    // Has to come before the check below, which compares the JSON with this list.
    p->CreateCharacteristicList();
    checkCharacterList(r, *p);
    static const std::vector<std::string_view> known = namesOf(heroFields());
    r.noOthers(known);
    // The one place where reading is judged: the steps above run on after a failure, and the hero
    // is returned only if the reader has none.
    if (!reader.ok()) return reader.failure();
    return p;
}

} // namespace savetool
