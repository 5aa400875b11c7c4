/*
 * Registers two checks of the game scene and appends every finding to the shared report instead of
 * stopping at the first one. The first check takes the published item database, goes through the
 * icons and texts of its records, then compares the number of swords with the rows under each
 * SelectSword and the models under each PlayerSword. The second goes over sprite lists whose
 * entries are picked by position while the game runs. checkItemRecords needs no world, so a
 * database can also be checked on its own.
 */
#include "items/ItemContentRules.h"

#include "hero/SetStars.h"
#include "items/ItemDataManager.h"
#include "items/PlayerSword.h"
#include "items/SelectSword.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

#include <array>
#include <string>
#include <string_view>

void checkItemRecords(const ItemDataBase& db, const std::string& where,
                      engine::ContentReport& report);

namespace {

constexpr const char* kGameScene = "GameScene";
// The formats the renderer's texture loader reads.
constexpr std::array<std::string_view, 2> kImageExtensions = {".png", ".jpg"};
// Russian, then the second menu language.
constexpr std::array<const char*, 2> kLanguages = {"Russian", "second-language"};

// Gathers the components of type T root by root. The pointers are borrowed from the world's
// objects and are good only as long as those objects live.
template <class T>
std::vector<T*> everywhere(engine::World& world) {
    std::vector<T*> found;
    for (const auto& root : world.roots())
        for (T* c : root->getComponentsInChildren<T>(true))
            found.push_back(c);
    return found;
}

// A short list is reported once, and the entries that do exist are still checked. A record with a
// single entry that lacks its description gives two findings: "has 1 localisations; the menu shows
// 2" and "has no Russian description".
void checkTexts(const Item& item, const std::string& at, engine::ContentReport& report) {
    if (item.itemLocalizations.size() < kLanguages.size()) {
        report.add(at, "has " + std::to_string(item.itemLocalizations.size()) +
                           " localisations; the menu shows " + std::to_string(kLanguages.size()));
    }
    // Both bounds matter: the second keeps a short list from being read past its end, the first
    // leaves entries beyond the two languages unchecked.
    for (std::size_t l = 0; l < kLanguages.size() && l < item.itemLocalizations.size(); ++l) {
        const ItemLocalization& text = item.itemLocalizations[l];
        if (text.name.empty()) report.add(at, std::string("has no ") + kLanguages[l] + " name");
        if (text.description.empty())
            report.add(at, std::string("has no ") + kLanguages[l] + " description");
    }
    // Two empty names are equal too, but the loop has already reported them as missing, so they
    // are left out here. The comparison is exact, so a name that is rightly spelled the same in
    // both languages is reported as well.
    if (item.itemLocalizations.size() >= 2 && !item.itemLocalizations[0].name.empty() &&
        item.itemLocalizations[0].name == item.itemLocalizations[1].name)
        report.add(at, "has the same name \"" + item.itemLocalizations[0].name +
                           "\" in both languages: one of them is not translated");
}

void checkList(const std::vector<std::shared_ptr<Item>>& list, const char* listName,
               const std::string& where, engine::ContentReport& report) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Entries must not be null. The loader keeps to this: readList gives up at the first
        // record that fails and never stores an empty reference.
        const Item& item = *list[i];
        const std::string at = where + ", " + listName + "[" + std::to_string(i) + "]";
        // An empty icon gets its own message and is not looked up; otherwise the report would name
        // a picture with no name.
        if (item.icon.empty())
            report.add(at, "has no icon");
        else if (!engine::Resources::locate(item.icon, kImageExtensions))
            report.add(at, "names the icon \"" + item.icon + "\", which is not in the content");
        checkTexts(item, at, report);
    }
}

// Reads the database already published by ItemDataManager and does not load it, so loading must
// come before this rule. Without a database there is no sword count to compare with, and the rule
// ends after one finding.
void swordLayouts(engine::World& world, engine::ContentReport& report) {
    const std::shared_ptr<ItemDataBase> db = ItemDataManager::itemDataBase;
    if (!db) {
        report.add(kGameScene, "has no item database loaded");
        return;
    }
    checkItemRecords(*db, std::string(ItemDataManager::kResourcePath), report);

    // Only a shortage is reported. With 5 swords, a list of 4 rows gives "has 4 sword rows; the
    // database has 5 swords", while 6 rows pass.
    const std::size_t swords = db->swords.size();
    // Row i of the sword list and model i in the hand stand for swords[i]; a sword added to the
    // database without them could be granted but never shown or held.
    for (SelectSword* list : everywhere<SelectSword>(world))
        if (list->gameObject().childCount() < swords)
            report.add(engine::pathOf(list->gameObject()),
                       "has " + std::to_string(list->gameObject().childCount()) +
                           " sword rows; the database has " + std::to_string(swords) + " swords");
    for (PlayerSword* hand : everywhere<PlayerSword>(world)) {
        // PlayerSword::onCreate fills an unset holder with child 0, so once that has run, null
        // means the scene names no holder and the object has no child to stand in.
        const engine::GameObject* models = hand->model.get();
        if (!models)
            report.add(engine::pathOf(hand->gameObject()), "has no sword models");
        else if (models->childCount() < swords)
            report.add(engine::pathOf(*models), "has " + std::to_string(models->childCount()) +
                                                    " sword models; the database has " +
                                                    std::to_string(swords) + " swords");
    }
}

// Length and entries are judged separately, so a short list with a missing picture gives two
// findings. A list longer than `needed` is accepted, but its extra entries must still be found in
// the content.
void checkSprites(const std::vector<std::string>& sprites, std::size_t needed,
                  const std::string& where, engine::ContentReport& report) {
    if (sprites.size() < needed)
        report.add(where, "names " + std::to_string(sprites.size()) + " sprites; the game shows " +
                              std::to_string(needed));
    for (const std::string& sprite : sprites)
        if (sprite.empty() || !engine::Resources::locate(sprite, kImageExtensions))
            report.add(where, "names the sprite \"" + sprite + "\", which is not in the content");
}

// Sprite lists that the menus and the HUD pick from at run time, so no image shows them yet when
// the scene has just started.
void spriteLists(engine::World& world, engine::ContentReport& report) {
    // SelectSword::SetSwords uses entry 0 for a sword not in hand and entry 1 for the one in hand.
    // It silently keeps the old picture when the entry does not exist, so a short list gives no
    // message there.
    for (SelectSword* list : everywhere<SelectSword>(world))
        checkSprites(list->swordComponents, 2,
                     engine::pathOf(list->gameObject()) + ", SelectSword.swordComponents", report);
    for (UpdateCharacteristicsInfo* rows : everywhere<UpdateCharacteristicsInfo>(world))
        checkSprites(rows->characteristicSprite, 12,
                     engine::pathOf(rows->gameObject()) +
                         ", UpdateCharacteristicsInfo.characteristicSprite",
                     report);
    for (SetStars* stars : everywhere<SetStars>(world))
        checkSprites(stars->starsSprite, 4,
                     engine::pathOf(stars->gameObject()) + ", SetStars.starsSprite", report);
}

} // namespace

// The relic list is held to the same rules as the other two, although the game does not read it.
void checkItemRecords(const ItemDataBase& db, const std::string& where,
                      engine::ContentReport& report) {
    checkList(db.swords, "swords", where, report);
    checkList(db.artifactes, "artifactes", where, report);
    checkList(db.relic, "relic", where, report);
}

// Appends to `rules` and keeps what is already there. As the two are separate rules, the early
// return for a missing database skips none of the sprite checks.
void addItemContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "item icons, texts and sword rows", swordLayouts});
    rules.push_back({kGameScene, "sprite lists", spriteLists});
}
