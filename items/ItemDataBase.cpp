/*
 * Builds an item database from a parsed JSON document and hands it out only when the whole
 * document is good. FromJson opens the root object, readList walks each list, and readItem fills
 * one record and checks how its values fit together. All of them report into the one JsonReader,
 * whose state at the end decides between the database and the failure. Code that looks up records
 * by position relies on the index check made here.
 */
#include "items/ItemDataBase.h"

#include "platform/resources/JsonReader.h"
#include "platform/scene/EnumField.h"

#include <string_view>

namespace {

using nlohmann::json;

using engine::JsonReader;
using engine::JsonRecord;

// An enumeration by one of its names (or its number), through the engine's one reader of them.
template <engine::NamedEnum E>
void enumeration(JsonRecord& r, std::string_view key, E& out) {
    // When the field yields nothing, `out` keeps its value and no further message is added here;
    // `err` is used only for a value that readEnum refuses.
    std::string err;
    const json* j = r.field(key);
    if (j && !engine::readEnum(*j, out, err)) r.fail(key, err);
}

// readItem ignores the returned bool. Faults count because the nested records report into the same
// reader, which FromJson asks before it returns a database.
bool readLocalizations(JsonRecord& item, std::vector<ItemLocalization>& out) {
    const json* j = item.field("itemLocalizations");
    if (!j) return false;
    // Languages are told apart by position alone, so one entry or three are refused rather than
    // guessed at.
    if (!j->is_array() || j->size() != 2)
        return item.fail("itemLocalizations",
                         "expected an array of two entries (Russian, then the second language)");
    // A new Item already holds two blank entries. Without this the entries read would land behind
    // them at positions 2 and 3, and lookups by language would find the blank texts.
    out.clear();
    for (std::size_t i = 0; i < j->size(); ++i) {
        ItemLocalization loc;
        JsonRecord r(item.reader(), (*j)[i],
                     item.pathOf("itemLocalizations") + "[" + std::to_string(i) + "]",
                     "an object with name, category, title and description");
        r.text("name", loc.name);
        r.text("category", loc.category);
        r.text("title", loc.title);
        r.text("description", loc.description);
        if (!r.noOthers({"name", "category", "title", "description"})) return false;
        out.push_back(std::move(loc));
    }
    return true;
}

ItemRef readItem(JsonReader& reader, const json& j, const std::string& path, std::size_t position) {
    auto item = std::make_shared<Item>();
    JsonRecord r(reader, j, path, "an item object");
    enumeration(r, "itemType", item->itemType);
    enumeration(r, "itemCategory", item->itemCategory);
    r.text("icon", item->icon);
    r.int32("index", item->index);
    // The texts are read only while the record has no fault so far.
    if (r.ok()) readLocalizations(r, item->itemLocalizations);
    r.int32("price", item->price);
    r.boolean("isQuestItem", item->isQuestItem);
    r.int32("damageMin", item->damageMin);
    r.int32("damageMax", item->damageMax);
    r.int32("mageDamage", item->mageDamage);
    r.int32("requierLevel", item->requierLevel);
    r.boolean("isUse", item->isUse);
    r.boolean("avialable", item->avialable);
    enumeration(r, "swordMageType", item->swordMageType);
    enumeration(r, "bonus", item->bonus);
    r.int32("bonusValue", item->bonusValue);
    // This list must match the fields read above: a field added to the reader but not here would
    // make every record that carries it fail.
    r.noOthers({"itemType", "itemCategory", "icon", "index", "itemLocalizations", "price",
                "isQuestItem", "damageMin", "damageMax", "mageDamage", "requierLevel", "isUse",
                "avialable", "swordMageType", "bonus", "bonusValue"});
    // The checks below compare values with each other, which makes sense only once all of them
    // were really read and are not left at their defaults.
    if (!r.ok()) return nullptr;
    // Inventories store `index` and look records up by position: the two must agree.
    if (item->index < 0 || static_cast<std::size_t>(item->index) != position) {
        r.fail("index", std::to_string(item->index) + " differs from the record's position " +
                            std::to_string(position));
        return nullptr;
    }
    // A blow rolls from damageMin to damageMax; an upside-down range has no roll.
    if (item->damageMin > item->damageMax) {
        r.fail("damageMax", std::to_string(item->damageMax) + " is below damageMin " +
                                std::to_string(item->damageMin));
        return nullptr;
    }
    return item;
}

// On failure `out` keeps the records read before the bad one; FromJson then drops the whole
// database. An empty array counts as success here.
bool readList(JsonRecord& root, std::string_view name, std::vector<ItemRef>& out) {
    const json* list = root.array(name, JsonRecord::required, "an array of items");
    if (!list) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ItemRef item = readItem(root.reader(), (*list)[i],
                                std::string(name) + "[" + std::to_string(i) + "]", i);
        if (!item) return false;
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

engine::LoadResult<std::shared_ptr<ItemDataBase>>
ItemDataBase::FromJson(const engine::JsonDocument& document) {
    JsonReader reader(document);
    JsonRecord root(reader, document.root, "",
                    "an object with the lists \"swords\", \"artifactes\" and \"relic\"");
    auto db = std::make_shared<ItemDataBase>();
    root.noOthers({"swords", "artifactes", "relic"});
    // The chain stops at the first list that fails, so later lists are not read. Emptiness is
    // judged only after all three were read, and `relic` may be empty.
    if (reader.ok() && readList(root, "swords", db->swords) &&
        readList(root, "artifactes", db->artifactes) && readList(root, "relic", db->relic)) {
        if (db->swords.empty())
            root.fail("swords", "empty; position 0 must hold the starting sword");
        else if (db->artifactes.empty())
            root.fail("artifactes", "empty; artifact rewards need at least one");
    }
    // Faults from the emptiness checks above also end up here, since root.fail marks the same
    // reader.
    if (!reader.ok()) return reader.failure();
    return db;
}
