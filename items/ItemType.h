#pragma once
// Kind of an item record. Kept with the record; the list that holds a record already says what
// it is, so nothing in the game branches on it.

#include "platform/core/EnumNames.h"

#include <cstdint>

enum class ItemType : std::int32_t {
    SWORD = 0,
    ARTIFACTE = 1,
};

template <>
struct engine::EnumNames<ItemType> {
    static constexpr std::array<std::string_view, 2> names = {"SWORD", "ARTIFACTE"};
};
