/*
 * Describes the hero's classes once and builds hero objects from those descriptions. HeroClasses
 * holds the five class descriptions; its allow-list is derived from them for reading, and makeHero
 * creates objects from them for writing. The order in which members are declared here decides the
 * byte layout the tests compare, and a name passed to `set` has to match a declared member. Fields
 * that makeHero leaves out keep whatever ClassObject::make gives them. The caller supplies the
 * Int32Lists, the name, the twelve stats and the owned swords.
 */
#pragma once
// The hero record's classes and a hero graph built field by field through the public API, the
// way the game's save code does it, for comparison with the streams the runtime itself wrote.

#include "platform/serial/Nrbf.h"

#include <array>
#include <string>
#include <vector>

namespace fixtures {

using namespace engine::nrbf;

struct HeroClasses {
    ClassInfoRef player, characteristic, settings, state, carma;

    HeroClasses() {
        auto i32 = MemberType::primitive(PrimitiveType::Int32);
        auto flag = MemberType::primitive(PrimitiveType::Boolean);
        auto real = MemberType::primitive(PrimitiveType::Single);
        auto list = MemberType::systemClass(std::string(kInt32ListClass));
        auto ch = MemberType::userClass("Characteristic");
        characteristic = ClassInfo::make("Characteristic", kLibrary,
                                         {{"value", i32},
                                          {"maxValue", i32},
                                          {"k", i32},
                                          {"plus", flag},
                                          {"percent", flag},
                                          {"bonus", i32},
                                          {"isUp", flag}});
        settings = ClassInfo::make("Settings", kLibrary,
                                   {{"mute", flag},
                                    {"music", real},
                                    {"sound", real},
                                    {"joystick", real},
                                    {"firstStart", flag}});
        // An enum is described as a class with the one Int32 field value__; enumValue fills it.
        state =
            ClassInfo::make("CharactersClass+StatePlayerForDialogue", kLibrary, {{"value__", i32}});
        carma = ClassInfo::make("CharactersClass+Carma", kLibrary, {{"value__", i32}});
        // The members go in field order, and that order has to stay, because values are matched to
        // names by position. They come to 46, the count NrbfFixtureTest expects of the decoded
        // hero: the 12 named characteristics and 34 others.
        std::vector<Member> m{{"name", MemberType::string()}};
        for (const char* n : {"level", "playerLevel", "gold", "keys", "score", "experience",
                              "experiencePoint", "experiencePointBonus", "currentExperience"})
            m.push_back({n, i32});
        m.push_back({"settings", MemberType::userClass("Settings")});
        m.push_back({"inventorySword", list});
        for (const char* n : {"indicatorSwordList", "currentSwordIndex", "indicatorRelicList",
                              "indicatorStory", "indicatorStoryDialogue"})
            m.push_back({n, i32});
        m.push_back({"inventoryArtifacte", list});
        m.push_back({"currentArtifactes", list});
        m.push_back({"cellArtifactes", i32});
        m.push_back({"characterList", MemberType::userClass("Characteristic[]")});
        for (const char* n : kNamedOrder)
            m.push_back({n, ch});
        m.push_back({"statePlayerForDialogue",
                     MemberType::userClass("CharactersClass+StatePlayerForDialogue")});
        for (const char* n : {"itemMeet", "storyMeet", "bossMeet", "demonMeet", "firstBoss",
                              "firstDemon", "firstDead"})
            m.push_back({n, flag});
        m.push_back({"carma", MemberType::userClass("CharactersClass+Carma")});
        m.push_back({"nul", i32});
        m.push_back({"currentDead", flag});
        m.push_back({"dungeonLevel", i32});
        m.push_back({"gameLevel", i32});
        player = ClassInfo::make("PlayerClass", kLibrary, std::move(m));
    }

    AllowList allowList() const {
        // One entry for the List<int> class and one for each of the five classes above, six in
        // all. The array type Characteristic[] gets none of its own; its element class is on the
        // list.
        AllowList a{{std::string(kInt32ListClass), ""}};
        for (const ClassInfoRef& c : {player, characteristic, settings, state, carma})
            a.push_back({c->name, c->library});
        return a;
    }

    // Declaration order of the named characteristics, and their order in characterList.
    static constexpr const char* kNamedOrder[] = {"attack", "helth", "armor",       "accurcy",
                                                  "miner",  "jesus", "medal",       "lucky",
                                                  "fire",   "ice",   "electricity", "death"};
    // The last four names of kNamedOrder moved to the front. Index i here belongs with row i of
    // the stats: index 5 is "helth".
    static constexpr const char* kListOrder[] = {"fire",   "ice",   "electricity", "death",
                                                 "attack", "helth", "armor",       "accurcy",
                                                 "miner",  "jesus", "medal",       "lucky"};
};

struct Stat {
    int value, maxValue, k;
    bool plus, percent;
    int bonus;
    bool isUp;
};

// Starting characteristics of a new hero, in characterList order.
inline std::array<Stat, 12> newHeroStats() {
    // Rows pair with kListOrder: the first four are fire, ice, electricity and death, and the
    // sixth is helth with value 100 and maxValue 999. In these rows bonus equals value.
    return {{{0, 99, 1, false, false, 0, false},
             {0, 99, 1, false, false, 0, false},
             {0, 99, 1, false, false, 0, false},
             {0, 99, 1, false, false, 0, false},
             {1, 99, 1, true, false, 1, false},
             {100, 999, 10, false, false, 100, false},
             {1, 99, 1, false, false, 1, false},
             {45, 80, 1, false, true, 45, false},
             {0, 99, 1, true, false, 0, false},
             {25, 55, 1, false, true, 25, false},
             {0, 999, 50, true, true, 0, false},
             {1, 25, 1, false, false, 1, false}}};
}

inline Value enumValue(const ClassInfoRef& info, int v) {
    // Passed on as a structure, so the enum sits inside its owner and has no identity to refer to.
    ObjectRef e = ClassObject::make(info);
    e->set("value__", Value::int32(v));
    return Value::structure(e);
}

// A hero with new-hero values; tests change fields on the result.
inline ObjectRef makeHero(const HeroClasses& c, Int32Lists& lists, std::string name,
                          const std::array<Stat, 12>& stats, std::vector<int> swords = {}) {
    ObjectRef p = ClassObject::make(c.player);
    p->set("name", Value::string(std::move(name)));
    p->set("level", Value::int32(1));
    p->set("playerLevel", Value::int32(1));
    p->set("experience", Value::int32(1150));
    p->set("experiencePointBonus", Value::int32(5));
    // Settings go in as a structure, unlike the characteristics below, which are shared objects.
    // mute is not set here.
    ObjectRef s = ClassObject::make(c.settings);
    s->set("music", Value::single(0.5f));
    s->set("sound", Value::single(0.5f));
    s->set("joystick", Value::single(1.0f));
    s->set("firstStart", Value::boolean(true));
    p->set("settings", Value::structure(s));
    // All three lists come from the caller's one Int32Lists, because the new-hero stream has its
    // empty lists share a single `_items` array.
    p->set("inventorySword", Value::object(lists.fromAdds(swords)));
    p->set("indicatorSwordList", Value::int32(1));
    p->set("inventoryArtifacte", Value::object(lists.fromAdds({})));
    p->set("currentArtifactes", Value::object(lists.fromAdds({})));
    std::vector<Value> list;
    // Twelve is the length of both `stats` and kListOrder; element 0 lands in the field "fire".
    for (std::size_t i = 0; i < 12; ++i) {
        const Stat& st = stats[i];
        ObjectRef ch = ClassObject::make(c.characteristic);
        ch->set("value", Value::int32(st.value));
        ch->set("maxValue", Value::int32(st.maxValue));
        ch->set("k", Value::int32(st.k));
        ch->set("plus", Value::boolean(st.plus));
        ch->set("percent", Value::boolean(st.percent));
        ch->set("bonus", Value::int32(st.bonus));
        ch->set("isUp", Value::boolean(st.isUp));
        // One object goes both into the named field and into the list. Two equal copies would lose
        // the shared identity the streams carry and change the bytes.
        p->set(HeroClasses::kListOrder[i], Value::object(ch));
        list.push_back(Value::object(ch));
    }
    p->set("characterList",
           Value::array(ArrayObject::ofClass("Characteristic", kLibrary, std::move(list))));
    p->set("statePlayerForDialogue", enumValue(c.state, 0));
    p->set("carma", enumValue(c.carma, 3));
    p->set("gameLevel", Value::int32(1));
    return p;
}

} // namespace fixtures
