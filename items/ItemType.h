#pragma once
// Kind of an item record. Kept with the record; the list that holds a record already says what
// it is, so nothing in the game branches on it.

#include <cstdint>

enum class ItemType : std::int32_t {
    SWORD = 0,
    ARTIFACTE = 1,
};
