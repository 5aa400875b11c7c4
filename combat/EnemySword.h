#pragma once
// The weapon of an enemy: the inclusive range of the base damage of one of its blows.

#include <cstdint>

struct EnemySword {
    std::int32_t damageMin = 0;
    std::int32_t damageMax = 0;

    // A weapon whose blows reach from d to d + 5.
    static EnemySword FromDamage(std::int32_t d);

    bool operator==(const EnemySword&) const = default;
};
