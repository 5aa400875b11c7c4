#pragma once
// The hero record as the game makes it: a new hero, and the level-up step.

#include "hero/HeroClass.h"

#include <memory>
#include <string>

class PlayerClass : public HeroClass {
public:
    // A new hero named `n`, at level 1 with 1150 experience to the next level.
    explicit PlayerClass(std::string n);

    // Raises `playerLevel` by one, opens an artifact cell on reaching level 2, 4, 6, 10 or 15,
    // and adds the new level times 1150 to the experience needed.
    void SetExperience();
};

using PlayerRef = std::shared_ptr<PlayerClass>;
