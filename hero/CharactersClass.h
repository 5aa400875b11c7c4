#pragma once
// Every field of the hero record, in declaration order. The order, names and types are those of
// the stored record (ObjectSerialization), so fields are never reordered or renamed here.
//
// The twelve characteristics are shared objects: `characterList` holds the very objects the named
// fields hold, so an upgrade through either is seen through both.

#include "hero/Characteristic.h"
#include "hero/IntList.h"
#include "hero/Settings.h"
#include "items/Item.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CharactersClass {
public:
    // What the hero and the non-player character have been through together.
    enum class StatePlayerForDialogue : std::int32_t {
        FirstMeet = 0,
        CommonMeet = 1,
        QuestMeet = 2,
        ItemMeet = 3,
        OrgeMeet = 4,
        GolemMeet = 5,
        MinoMeet = 6,
        IfritMeet = 7,
        DemonMeet = 8,
        BastardMeet = 9,
        NegativeMeet = 10,
    };

    // The hero's karma.
    enum class Carma : std::int32_t {
        nul = 0,
        bastard = 1,
        negative = 2,
        neutral = 3,
        positive = 4,
        divine = 5,
    };

    std::string name;
    std::int32_t level = 0;
    // The hero level shown on the HUD; items and cells open by it.
    std::int32_t playerLevel = 0;
    std::int32_t gold = 0;
    std::int32_t keys = 0;
    // Score of the current run; never carried over to the next launch.
    std::int32_t score = 0;
    // Experience needed for the next level.
    std::int32_t experience = 0;
    // Crystals, spent one per characteristic upgrade.
    std::int32_t experiencePoint = 0;
    // Crystals granted at each level-up.
    std::int32_t experiencePointBonus = 0;
    std::int32_t currentExperience = 0;
    Settings settings;
    // Swords owned, as positions in the sword list.
    IntList inventorySword;
    // Position in the sword list of the next sword a reward grants.
    std::int32_t indicatorSwordList = 1;
    // Position in the sword list of the sword in hand.
    std::int32_t currentSwordIndex = 0;
    // The sword in hand: the sword-list record at `currentSwordIndex`. Not stored; restored from
    // `currentSwordIndex` when the hero is loaded.
    std::shared_ptr<Item> sword = std::make_shared<Item>();
    std::int32_t indicatorRelicList = 0;
    std::int32_t indicatorStory = 0;
    std::int32_t indicatorStoryDialogue = 0;
    // Artifacts owned and not worn, as positions in the artifact list; repeats allowed.
    IntList inventoryArtifacte;
    // Artifacts worn, in the order equipped.
    IntList currentArtifactes;
    // Free artifact cells.
    std::int32_t cellArtifactes = 0;
    // fire, ice, electricity, death, attack, helth, armor, accurcy, miner, jesus, medal, lucky.
    std::vector<CharacteristicRef> characterList;
    CharacteristicRef attack = std::make_shared<Characteristic>(1, 99, 1, true, false);
    CharacteristicRef helth = std::make_shared<Characteristic>(100, 999, 10, false, false);
    CharacteristicRef armor = std::make_shared<Characteristic>(1, 99, 1, false, false);
    CharacteristicRef accurcy = std::make_shared<Characteristic>(45, 80, 1, false, true);
    CharacteristicRef miner = std::make_shared<Characteristic>(0, 99, 1, true, false);
    CharacteristicRef jesus = std::make_shared<Characteristic>(25, 55, 1, false, true);
    CharacteristicRef medal = std::make_shared<Characteristic>(0, 999, 50, true, true);
    CharacteristicRef lucky = std::make_shared<Characteristic>(1, 25, 1, false, false);
    CharacteristicRef fire = std::make_shared<Characteristic>(0, 99, 1, false, false);
    CharacteristicRef ice = std::make_shared<Characteristic>(0, 99, 1, false, false);
    CharacteristicRef electricity = std::make_shared<Characteristic>(0, 99, 1, false, false);
    CharacteristicRef death = std::make_shared<Characteristic>(0, 99, 1, false, false);
    StatePlayerForDialogue statePlayerForDialogue = StatePlayerForDialogue::FirstMeet;
    bool itemMeet = false;
    bool storyMeet = false;
    bool bossMeet = false;
    bool demonMeet = false;
    bool firstBoss = false;
    bool firstDemon = false;
    bool firstDead = false;
    Carma carma = Carma::neutral;
    std::int32_t nul = 0;
    bool currentDead = false;
    // Dungeon levels cleared in this cycle (the star row).
    std::int32_t dungeonLevel = 0;
    // Cycle of the dungeon; scales enemies, gold and experience.
    std::int32_t gameLevel = 1;
};

// The twelve characteristics by their field names, in declaration order (the stored order);
// the stored record and the save tool walk them alike.
struct NamedCharacteristic {
    const char* name;
    CharacteristicRef CharactersClass::*field;
};
inline constexpr NamedCharacteristic kNamedCharacteristics[] = {
    {"attack", &CharactersClass::attack},
    {"helth", &CharactersClass::helth},
    {"armor", &CharactersClass::armor},
    {"accurcy", &CharactersClass::accurcy},
    {"miner", &CharactersClass::miner},
    {"jesus", &CharactersClass::jesus},
    {"medal", &CharactersClass::medal},
    {"lucky", &CharactersClass::lucky},
    {"fire", &CharactersClass::fire},
    {"ice", &CharactersClass::ice},
    {"electricity", &CharactersClass::electricity},
    {"death", &CharactersClass::death},
};
