/*
 * Builds the table that pairs each stored hero field's name with its kind and, for kinds shared by
 * several fields, a member pointer to the value. Small helpers append the integer, flag and list
 * rows; the rest are pushed directly. Push order is the stored order, so a moved row changes the
 * record's layout.
 */
#include "hero/HeroFields.h"

#include <vector>

namespace {
using Kind = HeroField::Kind;
} // namespace

std::span<const HeroField> heroFields() {
    using C = CharactersClass;
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<HeroField> all = [] {
        std::vector<HeroField> f;
        auto i32 = [&](const char* n, std::int32_t C::*m) { f.push_back({n, Kind::Int32, m}); };
        // Rows are filled by position, so the nullptrs must match HeroField's member order: i32,
        // flag, list, characteristic.
        auto flag = [&](const char* n, bool C::*m) { f.push_back({n, Kind::Boolean, nullptr, m}); };
        auto list = [&](const char* n, IntList C::*m) {
            f.push_back({n, Kind::List, nullptr, nullptr, m});
        };
        // A kind used by one field leaves all four pointers null; the kind alone identifies the
        // field.
        f.push_back({"name", Kind::String});
        i32("level", &C::level);
        i32("playerLevel", &C::playerLevel);
        i32("gold", &C::gold);
        i32("keys", &C::keys);
        i32("score", &C::score);
        i32("experience", &C::experience);
        i32("experiencePoint", &C::experiencePoint);
        i32("experiencePointBonus", &C::experiencePointBonus);
        i32("currentExperience", &C::currentExperience);
        f.push_back({"settings", Kind::Settings});
        list("inventorySword", &C::inventorySword);
        i32("indicatorSwordList", &C::indicatorSwordList);
        i32("currentSwordIndex", &C::currentSwordIndex);
        i32("indicatorRelicList", &C::indicatorRelicList);
        i32("indicatorStory", &C::indicatorStory);
        i32("indicatorStoryDialogue", &C::indicatorStoryDialogue);
        list("inventoryArtifacte", &C::inventoryArtifacte);
        list("currentArtifactes", &C::currentArtifactes);
        i32("cellArtifactes", &C::cellArtifactes);
        f.push_back({"characterList", Kind::CharacteristicArray});
        // Adds twelve rows, "attack" first and "death" last, unlike characterList, which starts
        // with fire.
        for (const auto& c : kNamedCharacteristics)
            f.push_back({c.name, Kind::Characteristic, nullptr, nullptr, nullptr, c.field});
        f.push_back({"statePlayerForDialogue", Kind::State});
        flag("itemMeet", &C::itemMeet);
        flag("storyMeet", &C::storyMeet);
        flag("bossMeet", &C::bossMeet);
        flag("demonMeet", &C::demonMeet);
        flag("firstBoss", &C::firstBoss);
        flag("firstDemon", &C::firstDemon);
        flag("firstDead", &C::firstDead);
        f.push_back({"carma", Kind::Carma});
        i32("nul", &C::nul);
        flag("currentDead", &C::currentDead);
        i32("dungeonLevel", &C::dungeonLevel);
        i32("gameLevel", &C::gameLevel);
        return f;
    }();
    return all;
}
