#pragma once
// The hero record with its characteristic list and the recomputation of the characteristics
// from what is bought and what is worn.

#include "hero/CharactersClass.h"

class HeroClass : public CharactersClass {
public:
    // Position of each characteristic in `characterList` (the artifacts' `Bonus` values).
    static constexpr int kCharacteristicCount = 12;

    // Makes `characterList` a new list of the twelve named characteristics, in list order.
    void CreateCharacteristicList();
    // Recomputes every `value` and `isUp` from `bonus` and the artifacts the live hero wears
    // (HeroInformation::player's `currentArtifactes`, looked up in ItemDataManager's database).
    void UpdateAbilitys();
};
