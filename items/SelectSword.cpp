/*
 * Shows the swords the hero owns as rows of a list and puts a chosen one in his hand. Row
 * position, inventory number and database position are the same number, so one index leads to all
 * three. SetSwords redraws the whole list from the hero and the database; SwordButton changes the
 * hero, redraws, and then raises eventSetSwordModel, on which PlayerSword swaps the model.
 */
#include "items/SelectSword.h"

#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"

#include <string>

SelectSword::SwordModel SelectSword::eventSetSwordModel;

namespace {
const engine::StaticReset selectSwordStatics{"SelectSword", engine::StaticScope::program,
                                             &SelectSword::ResetStatics};

const engine::Color kControlTint{0.6f, 0.6f, 0.6f, 1};
const engine::Color kInHand{0, 1, 0, 1};

// The object at a path of child positions, or null where the row is shorter.
engine::GameObject* at(engine::GameObject* o, std::initializer_list<std::size_t> path) {
    // The test before each step lets a missing child anywhere on the path end in null. {0, 1, 0}
    // means child 0, then its child 1, then that one's child 0.
    for (std::size_t i : path) {
        if (!o) return nullptr;
        o = o->child(i);
    }
    return o;
}

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* label = o ? o->getComponent<engine::Text>() : nullptr) label->text = text;
}

engine::Image* imageOf(engine::GameObject* o) {
    return o ? o->getComponent<engine::Image>() : nullptr;
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
} // namespace

SelectSword::SelectSword() {
    onMessage("SetSwords", &SelectSword::SetSwords);
    // Sent by each row's SwordButton with the row's position.
    onMessage("SwordButton", &SelectSword::SwordButton);
}

void SelectSword::onCreate() {
    if (engine::GameObject* manager = world().findIncludingInactive("GameManager")) {
        gameManager = manager;
        audioManager = manager->getComponent<AudioManager>();
    }
}

// Keeps its own shared reference, so the records stay alive for this list even after
// ItemDataManager forgets the database. While there is none, each call tries to load again.
ItemDataBase* SelectSword::dataBase() {
    if (!itemDataBase && ItemDataManager::Load()) itemDataBase = ItemDataManager::itemDataBase;
    return itemDataBase.get();
}

void SelectSword::onEnable() {
    SetSwords();
}

void SelectSword::SetSwords() {
    engine::GameObject& list = gameObject();
    // Hiding every row first means only owned swords are switched on below, and without a hero or
    // database the list is left empty.
    for (std::size_t i = 0; i < list.childCount(); ++i)
        list.child(i)->setActive(false);
    const auto& hero = HeroInformation::player;
    ItemDataBase* db = dataBase();
    if (!hero || !db) return;
    const int language = LocalizationManager::localizationIndex;
    for (std::int32_t index : hero->inventorySword) {
        // The sign test keeps a negative number from being cast to a huge position.
        engine::GameObject* row =
            index >= 0 ? list.child(static_cast<std::size_t>(index)) : nullptr;
        if (!row || static_cast<std::size_t>(index) >= db->swords.size()) {
            // A record from a larger database, or a list short of rows: the other swords still
            // show.
            if (!warned_)
                engine::Log::warning("sword list \"", list.name(), "\" has ", list.childCount(),
                                     " rows and the database ", db->swords.size(),
                                     " swords; the hero owns sword ", index);
            // Limits the warning to one per component, as the list is redrawn on each enable and
            // each change of sword.
            warned_ = true;
            continue;
        }
        row->setActive(true);
        const Item& item = *db->swords[static_cast<std::size_t>(index)];
        engine::GameObject* identity = row->child(3);
        if (engine::Image* icon = imageOf(at(identity, {0}))) icon->sprite = item.icon;
        setText(at(identity, {1}), item.Name(language));
        setText(at(row, {0, 1, 0}),
                "+ " + std::to_string(item.damageMin) + " ... " + std::to_string(item.damageMax));
        engine::GameObject* magic = at(row, {0, 2});
        const bool magical = item.swordMageType != TypeDamageMage::none;
        show(magic, magical);
        // The chance is written only for magical swords; for the others its holder was just
        // hidden.
        if (magical) setText(at(magic, {0}), std::to_string(item.mageDamage) + " %");
        engine::GameObject* control = row->child(1);
        engine::GameObject* lock = row->child(2);
        // A level equal to the requirement is enough. At level 3 a sword that needs 5 shows the
        // lock with "5", and the rest of the row's setup is skipped because its equip control is
        // hidden.
        if (hero->playerLevel < item.requierLevel) {
            show(control, false);
            show(lock, true);
            setText(at(lock, {0}), std::to_string(item.requierLevel));
            continue;
        }
        show(control, true);
        show(lock, false);
        // Compares positions, which the loader guarantees to be unique within the list. With no
        // sword in hand, no row is marked.
        const bool inHand = hero->sword && item.index == hero->sword->index;
        if (engine::Image* picture = imageOf(at(control, {0}))) {
            const std::size_t k = inHand ? 1 : 0;
            if (k < swordComponents.size()) picture->sprite = swordComponents[k];
            picture->color = kControlTint;
        }
        if (engine::Image* tinted = imageOf(at(row, {0, 0, 0})))
            tinted->color = inHand ? kInHand : engine::Color::white();
    }
    // In a scrolling list the shown rows close up at once, in database order.
    if (engine::GameObject* parent = list.parent())
        if (auto* scroll = parent->getComponent<engine::ScrollView>()) scroll->layout();
}

// Choosing the sword already in hand does nothing: no sound, no redraw and no event.
void SelectSword::SwordButton(std::int32_t i) {
    const auto& hero = HeroInformation::player;
    ItemDataBase* db = dataBase();
    if (!hero || !db || i == hero->currentSwordIndex) return;
    // Only a sword of the database can be taken in hand.
    if (i < 0 || static_cast<std::size_t>(i) >= db->swords.size()) {
        engine::Log::warning("sword list: no sword at position ", i, " of ", db->swords.size());
        return;
    }
    // The number and the record must change together and before the calls below: SetSwords marks
    // the row by hero->sword, and PlayerSword reads the same record when the event arrives.
    hero->currentSwordIndex = i;
    hero->sword = db->swords[static_cast<std::size_t>(i)];
    if (AudioManager* audio = audioManager.get()) audio->MenuAudio(kEquipSound);
    SetSwords();
    eventSetSwordModel.raise();
}

// Announces the sword in hand again without changing the hero or redrawing the rows; PlayerSword
// then sets its model afresh.
void SelectSword::SetSword() {
    eventSetSwordModel.raise();
}

void SelectSword::ResetStatics() {
    eventSetSwordModel.clear();
}
