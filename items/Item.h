#pragma once
// One sword or one artifact of the item database. Records are shared, never copied: the hero's
// sword in hand is the very record of the sword list, so a flag set on it at run time (`avialable`)
// is seen by every reader of the database.

#include "items/Bonus.h"
#include "items/ItemCategory.h"
#include "items/ItemLocalization.h"
#include "items/ItemType.h"
#include "items/TypeDamageMage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Item {
    ItemType itemType = ItemType::SWORD;
    ItemCategory itemCategory = ItemCategory::ordinary;
    // Sprite resource shown in the item lists and the reward panel ("Sprites/Items/Sword1").
    std::string icon;
    // Position of the record in its own list; hero inventories store this number.
    std::int32_t index = 0;
    // Entry 0 Russian, entry 1 the second menu language.
    std::vector<ItemLocalization> itemLocalizations;
    // Gold paid when an artifact is sold.
    std::int32_t price = 0;
    bool isQuestItem = false;
    // Base damage of one sword blow, both ends included.
    std::int32_t damageMin = 0;
    std::int32_t damageMax = 0;
    // Chance in percent that a blow of a magical sword turns elemental.
    std::int32_t mageDamage = 0;
    // Hero level from which the item may be equipped.
    std::int32_t requierLevel = 0;
    bool isUse = false;
    // Set on the sword a reward offer grants.
    bool avialable = false;
    TypeDamageMage swordMageType = TypeDamageMage::none;
    // The characteristic an artifact raises, and by how much while it is equipped.
    Bonus bonus = Bonus::fire;
    std::int32_t bonusValue = 0;

    // A blank record: two localisation entries with empty texts, everything else zero.
    Item();

    // The item's name in a menu language (0 Russian, any other value the second language); an
    // empty text when the record has no entry for it.
    const std::string& Name(int languageIndex) const;
    // An artifact's bonus as its sell and reward panels show it: "+" and `bonusValue`, with "%"
    // behind when the characteristic it raises is a percentage (that characteristic's `percent`).
    std::string BonusText(bool percent) const;
};

using ItemRef = std::shared_ptr<Item>;
