/*
 * Redraws the artifact panel from the hero record. onCreate finds the two containers and places
 * the first rows; after that, onEnable and the "SetArtifactes" message both run the same full
 * rebuild, which hides the rows, draws the cells and then fills one row per inventory entry. Row i
 * must stand for inventory entry i, because ArtifacteButton uses a row's sibling position as its
 * index into the inventory.
 */
#include "items/ArtifactesInfo.h"

#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {
// Follows child positions downward, so {1, 0} is child 0 of child 1. A null at the start or on the
// way gives null, which setText, setSprite and show accept, so an absent part of a row is skipped.
engine::GameObject* at(engine::GameObject* o, std::initializer_list<std::size_t> path) {
    for (std::size_t i : path) {
        if (!o) return nullptr;
        o = o->child(i);
    }
    return o;
}

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* label = o ? o->getComponent<engine::Text>() : nullptr) label->text = text;
}

void setSprite(engine::GameObject* o, const std::string& sprite) {
    if (auto* image = o ? o->getComponent<engine::Image>() : nullptr) image->sprite = sprite;
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// The artifact at a list position the hero record holds, or null for a position the database
// does not have (a record from another version of the content).
const Item* artifact(std::int32_t id) {
    const auto& db = ItemDataManager::itemDataBase;
    if (!db || id < 0 || static_cast<std::size_t>(id) >= db->artifactes.size()) return nullptr;
    return db->artifactes[static_cast<std::size_t>(id)].get();
}
} // namespace

ArtifactesInfo::ArtifactesInfo() {
    onMessage("SetArtifactes", &ArtifactesInfo::SetArtifactes);
}

void ArtifactesInfo::onCreate() {
    currentArtifactes = at(&gameObject(), {0});
    inventoryArtifactes = at(&gameObject(), {1, 0});
    if (const UpdateCharacteristicsInfo* abilities = abilityObject.get())
        bonusAbility = abilities->characteristicSprite;
    // Needs inventoryArtifactes, so it follows the lookups above.
    growRows(kRows);
}

// Only adds rows and never removes any; surplus ones stay hidden for reuse. Without a holder, a
// template or the prefab library the number of rows stays as it is.
void ArtifactesInfo::growRows(std::size_t count) {
    engine::GameObject* holder = inventoryArtifactes.get();
    if (!holder || !row) return;
    auto* prefabs = world().system<engine::PrefabLibrary>();
    if (!prefabs) return;
    while (holder->childCount() < count) {
        auto placed = prefabs->instantiate(row.name, holder);
        if (!placed) return; // the library has logged why
        // A new row stays hidden until SetArtifactes has filled it.
        placed.value()->setActive(false);
    }
}

void ArtifactesInfo::onEnable() {
    SetArtifactes();
}

void ArtifactesInfo::SetArtifactes() {
    engine::GameObject* holder = inventoryArtifactes.get();
    const auto& hero = HeroInformation::player;
    if (!hero) return;
    if (holder) {
        // With 25 artifacts and 20 rows, five more are added. All are then hidden, so rows filled
        // for a longer inventory do not linger after a sale.
        growRows(hero->inventoryArtifacte.size());
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            holder->child(i)->setActive(false);
    }

    if (engine::GameObject* cells = currentArtifactes.get())
        for (std::size_t s = 0; s < cells->childCount() && s < currentArtifactesValue.size(); ++s) {
            engine::GameObject* cell = cells->child(s);
            engine::GameObject* lock = cell->child(0);
            engine::GameObject* worn = cell->child(1);
            // The lock depends on the hero's level alone: at level 5 cells 0 and 1 are open, while
            // cell 2 shows its lock with the number 6.
            if (hero->playerLevel < currentArtifactesValue[s]) {
                show(lock, true);
                setText(at(lock, {0, 0}), std::to_string(currentArtifactesValue[s]));
                show(worn, false);
                continue;
            }
            show(lock, false);
            // Worn artifacts fill the cells in list order, so an open cell past the end of the
            // list, or one whose id the database lacks, shows no artifact.
            const Item* item =
                s < hero->currentArtifactes.size() ? artifact(hero->currentArtifactes[s]) : nullptr;
            show(worn, item != nullptr);
            if (item) setSprite(at(worn, {0}), item->icon);
        }

    indexUI = 0;
    // Tested only here, so the cells are drawn even when the panel has no row holder.
    if (!holder) return;
    const int language = LocalizationManager::localizationIndex;
    for (std::int32_t id : hero->inventoryArtifacte) {
        engine::GameObject* r = holder->child(static_cast<std::size_t>(indexUI));
        const Item* item = artifact(id);
        // An entry that cannot be shown is logged once per panel, not on every rebuild. With ids
        // 4, 99 and 7 where 99 is unknown, row 1 stays hidden and 7 still lands in row 2.
        if (!r || !item) {
            if (!warned_)
                engine::Log::warning("artifact panel \"", gameObject().name(),
                                     "\": cannot show "
                                     "artifact ",
                                     id, " in row ", indexUI);
            warned_ = true;
            // The row stays with its artifact so that the rows keep the inventory's positions.
            if (r) ++indexUI;
            continue;
        }
        r->setActive(true);
        engine::GameObject* sell = r->child(3);
        show(sell, true);
        setText(at(sell, {1}), std::to_string(item->price));
        engine::GameObject* about = r->child(1);
        show(about, true);
        setSprite(at(about, {0}), item->icon);
        setText(at(about, {1}), item->Name(language));
        const auto bonus = static_cast<std::size_t>(item->bonus);
        // The bound check keeps a bonus outside the icon list from indexing it; the row then keeps
        // the icon it had.
        if (bonus < bonusAbility.size()) setSprite(at(about, {3}), bonusAbility[bonus]);
        // Whether the bonus is a percentage comes from the hero's characteristic, not from the
        // artifact; if that characteristic is absent, the text has no percent sign.
        const bool percent = bonus < hero->characterList.size() && hero->characterList[bonus] &&
                             hero->characterList[bonus]->percent;
        setText(at(about, {4}), item->BonusText(percent));
        engine::GameObject* equip = r->child(2);
        engine::GameObject* lock = r->child(4);
        // Both controls are set in either branch because rows are reused. An artifact requiring
        // level 6 shows a lock with 6 to a level 5 hero; at level 6 the lock goes, and the equip
        // control appears only if a cell is free.
        if (hero->playerLevel < item->requierLevel) {
            show(equip, false);
            show(lock, true);
            setText(at(lock, {0}), std::to_string(item->requierLevel));
        } else {
            show(lock, false);
            show(equip, hero->cellArtifactes >= 1);
        }
        ++indexUI;
    }
    // The list restacks its rows now, so the panel is right before the next frame is drawn.
    if (auto* list =
            holder->parent() ? holder->parent()->getComponent<engine::ScrollView>() : nullptr)
        list->layout();
}
