#pragma once
// The characteristic an artifact raises. The value is the characteristic's position in the hero's
// characteristic list, so it indexes that list and the characteristic icons directly.

#include "platform/core/EnumNames.h"

#include <cstdint>

enum class Bonus : std::int32_t {
    fire = 0,
    ice = 1,
    electricity = 2,
    death = 3,
    attack = 4,
    helth = 5,
    armor = 6,
    accurcy = 7,
    miner = 8,
    jesus = 9,
    medal = 10,
    lucky = 11,
};

template <>
struct engine::EnumNames<Bonus> {
    static constexpr std::array<std::string_view, 12> names = {
        "fire",  "ice",     "electricity", "death", "attack", "helth",
        "armor", "accurcy", "miner",       "jesus", "medal",  "lucky"};
};

// Number of characteristics an artifact can raise.
inline constexpr int kBonusCount = static_cast<int>(engine::enumCount<Bonus>());
