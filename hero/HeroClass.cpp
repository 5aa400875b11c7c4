#include "hero/HeroClass.h"

#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "items/ItemDataManager.h"

#include <cstdint>

namespace {
// The game's numbers are 32-bit and wrap; a hand-edited record must not make the sum undefined.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

void HeroClass::CreateCharacteristicList() {
    characterList = {fire,  ice,     electricity, death, attack, helth,
                     armor, accurcy, miner,       jesus, medal,  lucky};
}

void HeroClass::UpdateAbilitys() {
    // The worn artifacts are those of the live hero, which is this record in play.
    const PlayerClass* live = HeroInformation::player.get();
    const ItemDataBase* db = ItemDataManager::itemDataBase.get();
    for (std::size_t i = 0; i < characterList.size(); ++i) {
        Characteristic& c = *characterList[i];
        c.value = c.bonus;
        std::int32_t sum = 0;
        if (live && db)
            for (std::int32_t a : live->currentArtifactes) {
                // A position the database does not have adds nothing rather than failing.
                if (a < 0 || static_cast<std::size_t>(a) >= db->artifactes.size()) continue;
                const Item& artifact = *db->artifactes[static_cast<std::size_t>(a)];
                if (static_cast<std::size_t>(artifact.bonus) == i)
                    sum = wrappingAdd(sum, artifact.bonusValue);
            }
        c.value = wrappingAdd(c.value, sum);
        c.isUp = sum > 0;
        if (c.value > c.maxValue) c.value = c.maxValue;
    }
}
