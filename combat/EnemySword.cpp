/*
 * Turns one base damage into a range: 12 gives 12 to 17.
 */
#include "combat/EnemySword.h"

#include "combat/Int32.h"

EnemySword EnemySword::FromDamage(std::int32_t d) {
    return {d, int32::add(d, 5)};
}
