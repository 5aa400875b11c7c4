#pragma once
// The magic of a sword. Any value other than `none` makes the sword magical: its blows may turn
// elemental and its glow plays. The four kinds of magic play alike.

#include "platform/core/EnumNames.h"

#include <cstdint>

enum class TypeDamageMage : std::int32_t {
    none = 0,
    fire = 1,
    ice = 2,
    electricity = 3,
    death = 4,
};

template <>
struct engine::EnumNames<TypeDamageMage> {
    static constexpr std::array<std::string_view, 5> names = {"none", "fire", "ice", "electricity",
                                                              "death"};
};
