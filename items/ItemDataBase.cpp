#include "items/ItemDataBase.h"

#include "platform/scene/EnumField.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

using nlohmann::json;

// Reads one record, keeping the first fault with the path of the entry it was found in.
class RecordReader {
public:
    RecordReader(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool ok() const { return error_.empty(); }

    const json* field(std::string_view name) {
        if (!ok()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) {
            fail(std::string(name), "missing");
            return nullptr;
        }
        return &*it;
    }

    void integer(std::string_view name, std::int32_t& out) {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_number_integer()) return fail(std::string(name), expected("a whole number", *j));
        bool fits = j->is_number_unsigned()
                        ? j->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : j->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              j->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return fail(std::string(name), "out of range: " + j->dump());
        auto v = j->get<std::int64_t>();
        out = static_cast<std::int32_t>(v);
    }

    void boolean(std::string_view name, bool& out) {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_boolean()) return fail(std::string(name), expected("true or false", *j));
        out = j->get<bool>();
    }

    void text(std::string_view name, std::string& out) {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_string()) return fail(std::string(name), expected("a string", *j));
        out = j->get<std::string>();
    }

    template <engine::NamedEnum E>
    void enumeration(std::string_view name, E& out) {
        const json* j = field(name);
        if (!j) return;
        std::string err;
        if (!engine::readEnum(*j, out, err)) fail(std::string(name), err);
    }

    // Fields the format does not know are faults too: a misspelt field would otherwise be lost.
    void noOthers(std::initializer_list<std::string_view> known) {
        if (!ok()) return;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool found = false;
            for (std::string_view k : known)
                found = found || k == it.key();
            if (!found) return fail(it.key(), "unknown field");
        }
    }

    void fail(const std::string& name, const std::string& message) {
        if (ok()) error_ = path_ + "." + name + ": " + message;
    }
    void failHere(const std::string& message) {
        if (ok()) error_ = path_ + ": " + message;
    }

    static std::string expected(const char* what, const json& found) {
        std::string shown = found.dump();
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        return std::string("expected ") + what + ", found " + shown;
    }

private:
    const json& object_;
    std::string path_;
    std::string& error_;
};

bool readLocalizations(const json& j, const std::string& path, std::vector<ItemLocalization>& out,
                       std::string& error) {
    if (!j.is_array() || j.size() != 2) {
        error = path + ": expected an array of two entries (Russian, then the second language)";
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string at = path + "[" + std::to_string(i) + "]";
        if (!j[i].is_object()) {
            error = at + ": expected an object with name, category, title and description";
            return false;
        }
        ItemLocalization loc;
        RecordReader r(j[i], at, error);
        r.text("name", loc.name);
        r.text("category", loc.category);
        r.text("title", loc.title);
        r.text("description", loc.description);
        r.noOthers({"name", "category", "title", "description"});
        if (!r.ok()) return false;
        out.push_back(std::move(loc));
    }
    return true;
}

ItemRef readItem(const json& j, const std::string& path, std::size_t position, std::string& error) {
    if (!j.is_object()) {
        error = path + ": expected an item object, found " + j.dump().substr(0, 40);
        return nullptr;
    }
    auto item = std::make_shared<Item>();
    RecordReader r(j, path, error);
    r.enumeration("itemType", item->itemType);
    r.enumeration("itemCategory", item->itemCategory);
    r.text("icon", item->icon);
    r.integer("index", item->index);
    if (const json* loc = r.field("itemLocalizations"))
        readLocalizations(*loc, path + ".itemLocalizations", item->itemLocalizations, error);
    r.integer("price", item->price);
    r.boolean("isQuestItem", item->isQuestItem);
    r.integer("damageMin", item->damageMin);
    r.integer("damageMax", item->damageMax);
    r.integer("mageDamage", item->mageDamage);
    r.integer("requierLevel", item->requierLevel);
    r.boolean("isUse", item->isUse);
    r.boolean("avialable", item->avialable);
    r.enumeration("swordMageType", item->swordMageType);
    r.enumeration("bonus", item->bonus);
    r.integer("bonusValue", item->bonusValue);
    r.noOthers({"itemType", "itemCategory", "icon", "index", "itemLocalizations", "price",
                "isQuestItem", "damageMin", "damageMax", "mageDamage", "requierLevel", "isUse",
                "avialable", "swordMageType", "bonus", "bonusValue"});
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

bool readList(const json& root, std::string_view name, std::vector<ItemRef>& out,
              std::string& error) {
    auto it = root.find(name);
    if (it == root.end()) {
        error = std::string(name) + ": missing list";
        return false;
    }
    if (!it->is_array()) {
        error = std::string(name) + ": expected an array of items";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        ItemRef item =
            readItem((*it)[i], std::string(name) + "[" + std::to_string(i) + "]", i, error);
        if (!item) return false;
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

std::shared_ptr<ItemDataBase> ItemDataBase::FromJson(const nlohmann::json& json,
                                                     std::string& error) {
    error.clear();
    if (!json.is_object()) {
        error = "expected an object with the lists \"swords\", \"artifactes\" and \"relic\"";
        return nullptr;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "swords" && it.key() != "artifactes" && it.key() != "relic") {
            error = it.key() + ": unknown list";
            return nullptr;
        }
    auto db = std::make_shared<ItemDataBase>();
    if (!readList(json, "swords", db->swords, error) ||
        !readList(json, "artifactes", db->artifactes, error) ||
        !readList(json, "relic", db->relic, error))
        return nullptr;
    if (db->swords.empty()) {
        error = "swords: empty; position 0 must hold the starting sword";
        return nullptr;
    }
    if (db->artifactes.empty()) {
        error = "artifactes: empty; artifact rewards need at least one";
        return nullptr;
    }
    return db;
}
