#pragma once
// Rarity class of an item, kept with the record for the item texts.

#include <cstdint>

enum class ItemCategory : std::int32_t {
    ordinary = 0,
    rare = 1,
    relic = 2,
};
