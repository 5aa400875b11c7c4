#include "tools/dungeon-save/HeroJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace savetool {

using Json = nlohmann::ordered_json;

namespace {

// A float printed with the fewest digits that read back as the same float (0.1, not
// 0.10000000149011612), so hand edits stay readable.
Json number(float f) {
    if (!std::isfinite(f)) return Json(static_cast<double>(f));
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    double d = 0;
    std::from_chars(buffer, end, d);
    return Json(d);
}

Json list(const IntList& l) {
    if (l.isNull()) return nullptr;
    Json a = Json::array();
    for (std::int32_t v : l)
        a.push_back(v);
    return a;
}

Json characteristic(const CharacteristicRef& c) {
    if (!c) return nullptr;
    return Json{{"value", c->value}, {"maxValue", c->maxValue}, {"k", c->k},
                {"plus", c->plus},   {"percent", c->percent},   {"bonus", c->bonus},
                {"isUp", c->isUp}};
}

// Reads fields of one JSON object, keeping the first fault with the path it was found at.
class Reader {
public:
    Reader(const Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool ok() const { return error_.empty(); }

    const Json* field(std::string_view name) {
        if (!ok()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) return fail(name, "missing"), nullptr;
        return &*it;
    }

    void int32(std::string_view name, std::int32_t& out) {
        const Json* j = field(name);
        if (j) readInt32(*j, name, out);
    }
    void boolean(std::string_view name, bool& out) {
        const Json* j = field(name);
        if (!j) return;
        if (!j->is_boolean()) return fail(name, "expected true or false, found " + shown(*j));
        out = j->get<bool>();
    }
    void single(std::string_view name, float& out) {
        const Json* j = field(name);
        if (!j) return;
        if (!j->is_number()) return fail(name, "expected a number, found " + shown(*j));
        double d = j->get<double>();
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return fail(name, "out of the range of a 32-bit float: " + j->dump());
        out = static_cast<float>(d);
    }
    void text(std::string_view name, std::string& out) {
        const Json* j = field(name);
        if (!j) return;
        if (!j->is_string()) return fail(name, "expected a string, found " + shown(*j));
        out = j->get<std::string>();
    }
    void intList(std::string_view name, IntList& out) {
        const Json* j = field(name);
        if (!j) return;
        if (j->is_null()) return void(out = IntList::null());
        if (!j->is_array()) return fail(name, "expected an array of numbers or null");
        out = IntList();
        for (std::size_t i = 0; i < j->size() && ok(); ++i) {
            std::int32_t v = 0;
            readInt32((*j)[i], std::string(name) + "[" + std::to_string(i) + "]", v);
            out.push_back(v);
        }
    }
    Reader object(std::string_view name) {
        const Json* j = field(name);
        if (j && !j->is_object()) fail(name, "expected an object, found " + shown(*j));
        static const Json none = Json::object();
        return Reader(j && j->is_object() ? *j : none, path_ + std::string(name) + ".", error_);
    }
    void noOthers(std::initializer_list<std::string_view> known) {
        if (!ok()) return;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool found = false;
            for (std::string_view k : known)
                found = found || k == it.key();
            if (!found) return fail(it.key(), "unknown field");
        }
    }
    void fail(std::string_view name, const std::string& message) {
        if (ok()) error_ = path_ + std::string(name) + ": " + message;
    }

private:
    void readInt32(const Json& j, std::string_view name, std::int32_t& out) {
        if (!j.is_number_integer()) return fail(name, "expected a whole number, found " + shown(j));
        bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                        : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return fail(name, "out of the 32-bit range: " + j.dump());
        out = static_cast<std::int32_t>(j.get<std::int64_t>());
    }
    static std::string shown(const Json& j) {
        std::string s = j.dump();
        return s.size() > 40 ? s.substr(0, 40) + "..." : s;
    }

    const Json& object_;
    std::string path_;
    std::string& error_;
};

// One characteristic object at `path` ("attack", "characterList[4]").
void readCharacteristic(const Json& j, const std::string& path, std::string& error,
                        Characteristic& c) {
    if (!error.empty()) return;
    if (!j.is_object()) {
        error = path + ": expected an object {value, maxValue, k, plus, percent, bonus, isUp}";
        return;
    }
    Reader r(j, path + ".", error);
    r.int32("value", c.value);
    r.int32("maxValue", c.maxValue);
    r.int32("k", c.k);
    r.boolean("plus", c.plus);
    r.boolean("percent", c.percent);
    r.int32("bonus", c.bonus);
    r.boolean("isUp", c.isUp);
    r.noOthers({"value", "maxValue", "k", "plus", "percent", "bonus", "isUp"});
}

} // namespace

Json heroToJson(const PlayerClass& p) {
    Json j;
    j["name"] = p.name;
    j["level"] = p.level;
    j["playerLevel"] = p.playerLevel;
    j["gold"] = p.gold;
    j["keys"] = p.keys;
    j["score"] = p.score;
    j["experience"] = p.experience;
    j["experiencePoint"] = p.experiencePoint;
    j["experiencePointBonus"] = p.experiencePointBonus;
    j["currentExperience"] = p.currentExperience;
    j["settings"] = Json{{"mute", p.settings.mute},
                         {"music", number(p.settings.music)},
                         {"sound", number(p.settings.sound)},
                         {"joystick", number(p.settings.joystick)},
                         {"firstStart", p.settings.firstStart}};
    j["inventorySword"] = list(p.inventorySword);
    j["indicatorSwordList"] = p.indicatorSwordList;
    j["currentSwordIndex"] = p.currentSwordIndex;
    j["indicatorRelicList"] = p.indicatorRelicList;
    j["indicatorStory"] = p.indicatorStory;
    j["indicatorStoryDialogue"] = p.indicatorStoryDialogue;
    j["inventoryArtifacte"] = list(p.inventoryArtifacte);
    j["currentArtifactes"] = list(p.currentArtifactes);
    j["cellArtifactes"] = p.cellArtifactes;
    Json characters = Json::array();
    for (const CharacteristicRef& c : p.characterList)
        characters.push_back(characteristic(c));
    j["characterList"] = std::move(characters);
    for (const NamedCharacteristic& n : kNamedCharacteristics)
        j[n.name] = characteristic(p.*n.field);
    j["statePlayerForDialogue"] = static_cast<std::int32_t>(p.statePlayerForDialogue);
    j["itemMeet"] = p.itemMeet;
    j["storyMeet"] = p.storyMeet;
    j["bossMeet"] = p.bossMeet;
    j["demonMeet"] = p.demonMeet;
    j["firstBoss"] = p.firstBoss;
    j["firstDemon"] = p.firstDemon;
    j["firstDead"] = p.firstDead;
    j["carma"] = static_cast<std::int32_t>(p.carma);
    j["nul"] = p.nul;
    j["currentDead"] = p.currentDead;
    j["dungeonLevel"] = p.dungeonLevel;
    j["gameLevel"] = p.gameLevel;
    return j;
}

std::shared_ptr<PlayerClass> heroFromJson(const Json& json, std::string& error) {
    error.clear();
    if (!json.is_object()) {
        error = "expected one JSON object with the hero's fields";
        return nullptr;
    }
    auto p = std::make_shared<PlayerClass>("");
    Reader r(json, "", error);
    r.text("name", p->name);
    r.int32("level", p->level);
    r.int32("playerLevel", p->playerLevel);
    r.int32("gold", p->gold);
    r.int32("keys", p->keys);
    r.int32("score", p->score);
    r.int32("experience", p->experience);
    r.int32("experiencePoint", p->experiencePoint);
    r.int32("experiencePointBonus", p->experiencePointBonus);
    r.int32("currentExperience", p->currentExperience);
    {
        Reader s = r.object("settings");
        s.boolean("mute", p->settings.mute);
        s.single("music", p->settings.music);
        s.single("sound", p->settings.sound);
        s.single("joystick", p->settings.joystick);
        s.boolean("firstStart", p->settings.firstStart);
        s.noOthers({"mute", "music", "sound", "joystick", "firstStart"});
    }
    r.intList("inventorySword", p->inventorySword);
    r.int32("indicatorSwordList", p->indicatorSwordList);
    r.int32("currentSwordIndex", p->currentSwordIndex);
    r.int32("indicatorRelicList", p->indicatorRelicList);
    r.int32("indicatorStory", p->indicatorStory);
    r.int32("indicatorStoryDialogue", p->indicatorStoryDialogue);
    r.intList("inventoryArtifacte", p->inventoryArtifacte);
    r.intList("currentArtifactes", p->currentArtifactes);
    r.int32("cellArtifactes", p->cellArtifactes);
    for (const NamedCharacteristic& n : kNamedCharacteristics) {
        if (const Json* c = r.field(n.name))
            readCharacteristic(*c, n.name, error, *((*p).*n.field));
    }
    std::int32_t state = 0, carma = 0;
    r.int32("statePlayerForDialogue", state);
    r.boolean("itemMeet", p->itemMeet);
    r.boolean("storyMeet", p->storyMeet);
    r.boolean("bossMeet", p->bossMeet);
    r.boolean("demonMeet", p->demonMeet);
    r.boolean("firstBoss", p->firstBoss);
    r.boolean("firstDemon", p->firstDemon);
    r.boolean("firstDead", p->firstDead);
    r.int32("carma", carma);
    r.int32("nul", p->nul);
    r.boolean("currentDead", p->currentDead);
    r.int32("dungeonLevel", p->dungeonLevel);
    r.int32("gameLevel", p->gameLevel);
    p->statePlayerForDialogue = static_cast<CharactersClass::StatePlayerForDialogue>(state);
    p->carma = static_cast<CharactersClass::Carma>(carma);

    // characterList is the named fields again. It may be left out; when given it has to say the
    // same as the fields, so an edit made to only one of the two is not silently lost.
    p->CreateCharacteristicList();
    auto list = json.find("characterList");
    if (r.ok() && list != json.end()) {
        if (!list->is_array() || list->size() != p->characterList.size()) {
            r.fail("characterList", "expected an array of the twelve characteristics");
        } else {
            static constexpr const char* kOrder[] = {"fire",   "ice",   "electricity", "death",
                                                     "attack", "helth", "armor",       "accurcy",
                                                     "miner",  "jesus", "medal",       "lucky"};
            for (std::size_t i = 0; i < list->size() && r.ok(); ++i) {
                std::string at = "characterList[" + std::to_string(i) + "]";
                Characteristic given;
                readCharacteristic((*list)[i], at, error, given);
                if (r.ok() && !(given == *p->characterList[i]))
                    r.fail(at, std::string("differs from \"") + kOrder[i] +
                                   "\"; they are one characteristic: change both alike, or "
                                   "leave characterList out");
            }
        }
    }
    r.noOthers({"name",
                "level",
                "playerLevel",
                "gold",
                "keys",
                "score",
                "experience",
                "experiencePoint",
                "experiencePointBonus",
                "currentExperience",
                "settings",
                "inventorySword",
                "indicatorSwordList",
                "currentSwordIndex",
                "indicatorRelicList",
                "indicatorStory",
                "indicatorStoryDialogue",
                "inventoryArtifacte",
                "currentArtifactes",
                "cellArtifactes",
                "characterList",
                "attack",
                "helth",
                "armor",
                "accurcy",
                "miner",
                "jesus",
                "medal",
                "lucky",
                "fire",
                "ice",
                "electricity",
                "death",
                "statePlayerForDialogue",
                "itemMeet",
                "storyMeet",
                "bossMeet",
                "demonMeet",
                "firstBoss",
                "firstDemon",
                "firstDead",
                "carma",
                "nul",
                "currentDead",
                "dungeonLevel",
                "gameLevel"});
    if (!r.ok()) return nullptr;
    return p;
}

} // namespace savetool
