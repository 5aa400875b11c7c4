/*
 * Two starting states: a hero's bonus mirrors its value, an enemy's stays 0.
 */
#include "hero/Characteristic.h"

Characteristic::Characteristic(std::int32_t v, std::int32_t mV, std::int32_t kC, bool pl, bool per)
    : value(v), maxValue(mV), k(kC), plus(pl), percent(per), bonus(v), isUp(false) {}

Characteristic::Characteristic(std::int32_t v) : value(v), maxValue(100) {}
