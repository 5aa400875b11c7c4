#pragma once
// The item database: every sword and artifact of the game, authored as content in
// content/DataBase/Items/ItemData.json and loaded once (ItemDataManager).
//
// The file is one JSON object with the three lists, each an array of item records:
//
//   { "swords": [ ... ], "artifactes": [ ... ], "relic": [ ... ] }
//
// Every record names every field (nothing is silently defaulted, so a typo is an error):
//   "itemType"          "SWORD" or "ARTIFACTE"
//   "itemCategory"      "ordinary", "rare" or "relic"
//   "icon"              sprite resource path, "Sprites/Items/Sword1"
//   "index"             the record's position in its list (checked)
//   "itemLocalizations" two objects, Russian first, then the second menu language, each with the
//                       strings "name", "category", "title", "description"
//   "price"             gold paid when the artifact is sold
//   "isQuestItem"       true or false
//   "damageMin"         lowest base damage of a sword blow
//   "damageMax"         highest base damage of a sword blow, included; not below damageMin
//   "mageDamage"        chance in percent of an elemental blow (magical swords)
//   "requierLevel"      hero level from which the item may be equipped
//   "isUse"             true or false
//   "avialable"         true or false
//   "swordMageType"     "none", "fire", "ice", "electricity" or "death"
//   "bonus"             the characteristic an artifact raises: "fire", "ice", "electricity",
//                       "death", "attack", "helth", "armor", "accurcy", "miner", "jesus",
//                       "medal" or "lucky"
//   "bonusValue"        what the artifact adds to it while equipped
//
// An enumeration may also be given by its number, the position of its name in the lists above
// (a "bonus" of 5 is "helth"); a number outside the list is an error.
//
// The game needs the starting sword at swords[0] and at least one artifact.

#include "items/Item.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/LoadResult.h"

#include <memory>
#include <string>
#include <vector>

struct ItemDataBase {
    // In the order the game hands them out: position 0 is a new hero's sword.
    std::vector<ItemRef> swords;
    std::vector<ItemRef> artifactes;
    // A third list of records that nothing in the game reads.
    std::vector<ItemRef> relic;

    // Reads a database from its JSON form. A fault names the place and the entry and says what
    // is wrong: `DataBase/Items/ItemData.json:14:21: swords[2].damageMax: expected a whole
    // number, found "7"`.
    static engine::LoadResult<std::shared_ptr<ItemDataBase>>
    FromJson(const engine::JsonDocument& document);
};
