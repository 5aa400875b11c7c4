#pragma once
// One characteristic of the hero (the enemies' statistics use it too). `bonus` is what the hero
// has bought; `value` is what the game reads: `bonus` plus the equipped artifacts, capped at
// `maxValue` (HeroClass::UpdateAbilitys).

#include <cstdint>
#include <memory>

class Characteristic {
public:
    std::int32_t value = 0;
    std::int32_t maxValue = 0;
    // What one upgrade adds to `bonus`.
    std::int32_t k = 0;
    // Shown with a leading "+".
    bool plus = false;
    // Shown with a trailing "%".
    bool percent = false;
    std::int32_t bonus = 0;
    // Equipped artifacts raise it: the upgrade panel shows it in green.
    bool isUp = false;

    Characteristic() = default;
    // A hero characteristic: starts at `v` (both value and bonus).
    Characteristic(std::int32_t v, std::int32_t mV, std::int32_t kC, bool pl, bool per);
    // An enemy statistic: `value` v out of 100, nothing else set.
    explicit Characteristic(std::int32_t v);

    bool operator==(const Characteristic&) const = default;
};

using CharacteristicRef = std::shared_ptr<Characteristic>;
