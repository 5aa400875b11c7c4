#pragma once
// The stored fields of the hero record, one table each for the hero, its settings and a
// characteristic: name, kind and where the value lives. The order is the declaration order the
// stored record keeps (ObjectSerialization), and the save tool's JSON walks the same tables, so a
// field is named in one place only.

#include "hero/CharactersClass.h"

#include <cstdint>
#include <span>

struct HeroField {
    enum class Kind {
        Int32,
        Boolean,
        String,              // name
        Settings,            // settings, see kSettingsFields
        List,                // a List<int>
        CharacteristicArray, // characterList: the twelve named characteristics again
        Characteristic,      // see kCharacteristicFields
        State,               // statePlayerForDialogue, stored as its number
        Carma,               // carma, stored as its number
    };

    const char* name;
    Kind kind;
    std::int32_t CharactersClass::*i32 = nullptr;
    bool CharactersClass::*flag = nullptr;
    IntList CharactersClass::*list = nullptr;
    CharacteristicRef CharactersClass::*characteristic = nullptr;
};

// Every stored field of the hero (the sword in hand is not stored), in the stored order.
std::span<const HeroField> heroFields();

struct SettingsField {
    const char* name;
    bool Settings::*flag = nullptr;    // set for a Boolean
    float Settings::*single = nullptr; // set for a Single
};
inline constexpr SettingsField kSettingsFields[] = {
    {"mute", &Settings::mute, nullptr},
    {"music", nullptr, &Settings::music},
    {"sound", nullptr, &Settings::sound},
    {"joystick", nullptr, &Settings::joystick},
    {"firstStart", &Settings::firstStart, nullptr},
};

struct CharacteristicField {
    const char* name;
    std::int32_t Characteristic::*i32 = nullptr; // set for an Int32
    bool Characteristic::*flag = nullptr;        // set for a Boolean
};
inline constexpr CharacteristicField kCharacteristicFields[] = {
    {"value", &Characteristic::value, nullptr},
    {"maxValue", &Characteristic::maxValue, nullptr},
    {"k", &Characteristic::k, nullptr},
    {"plus", nullptr, &Characteristic::plus},
    {"percent", nullptr, &Characteristic::percent},
    {"bonus", &Characteristic::bonus, nullptr},
    {"isUp", nullptr, &Characteristic::isUp},
};
