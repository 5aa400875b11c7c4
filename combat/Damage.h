#pragma once
// One blow, in either direction: the hero's sword and skills send it to enemies as the message
// "Damage"; enemy swords, projectiles and standing fire hand it to the hero. A plain value,
// copied by assignment; a value-initialised blow is all zero and false.

#include <cstdint>

struct Damage {
    // Physical part of the blow.
    std::int32_t damage = 0;
    // Element of the elemental part. Against the hero: the enemy's magic (0 none, 1 fire, 2 ice,
    // 3 light, 4 dead). From the hero's sword: the element's position in his characteristic
    // list (0 fire, 1 ice, 2 electricity, 3 death). Hero skills send 0.
    std::int32_t elementalType = 0;
    // Elemental part of the blow.
    std::int32_t damageElemental = 0;
    // Critical extra; 0 when the blow is not critical.
    std::int32_t crit = 0;
    // The blow comes from an enemy that owns projectile emitters. Carried only.
    bool isBow = false;
    // The blow comes from a hero skill: the enemy is knocked back.
    bool isSpell = false;
    // 0 for ordinary blows, 1 the ground skill, 2 the bird skill: picks the enemy's hit effect.
    std::int32_t spellID = 0;

    bool operator==(const Damage&) const = default;
};
