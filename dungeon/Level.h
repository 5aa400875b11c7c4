#pragma once
// The descriptor of one room: what the rest of the game needs to know about the room the hero is
// in. A plain value, copied by assignment; the current room's copy is GamePlayManager::level.

#include "platform/core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

struct Level {
    enum class LevelType : std::int32_t {
        // Ten kills clear it; killed enemies are not replaced.
        commonLevel = 0,
        // Cleared by the boss's death (or by ten kills once the quests are far enough).
        bossLevel = 1,
        // Killed enemies come back until the demon dies.
        demonLevel = 2,
        // Enemies come in waves; leaving the room does not stop them.
        arena = 3,
    };

    LevelType levelType = LevelType::commonLevel;
    // Difficulty number of the room, authored per room; scales the enemies and the experience.
    std::int32_t currentLevel = 0;
    // Position of the room among its sibling rooms (0 for the first).
    std::int32_t index = 0;
    // The room is cleared: doors open, teleporters carry, locked chests open.
    bool isSweep = false;
    // The most archers, monsters, liches, bosses and demons alive at once; every other enemy
    // placed is a skeleton. Replaced whole, never element by element.
    std::array<std::int32_t, 5> enemyType{};

    bool operator==(const Level&) const = default;
};

template <>
struct engine::EnumNames<Level::LevelType> {
    static constexpr std::array<std::string_view, 4> names = {"commonLevel", "bossLevel",
                                                              "demonLevel", "arena"};
};
