#pragma once
// Rarity class of an item, kept with the record for the item texts.

#include "platform/core/EnumNames.h"

#include <cstdint>

enum class ItemCategory : std::int32_t {
    ordinary = 0,
    rare = 1,
    relic = 2,
};

template <>
struct engine::EnumNames<ItemCategory> {
    static constexpr std::array<std::string_view, 3> names = {"ordinary", "rare", "relic"};
};
