/*
 * Carries out the sell and equip presses of one inventory row. Both handlers take the row's
 * sibling position as the inventory index, check it, change the hero record, play a sound if there
 * is one to play, and send the panel "SetArtifactes". That message comes after the record changes
 * because the panel redraws from the record.
 */
#include "items/ArtifacteButton.h"

#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <limits>

ArtifacteButton::ArtifacteButton() {
    onMessage("SellButton", &ArtifacteButton::SellButton);
    onMessage("GetButton", &ArtifacteButton::GetButton);
}

void ArtifacteButton::onCreate() {
    index = gameObject().siblingIndex();
    if (!audioManager)
        if (engine::GameObject* manager = world().findIncludingInactive("GameManager"))
            audioManager = manager->getComponent<AudioManager>();
}

// Climbs from the row to its holder, then the list, then the panel; a missing ancestor on the way
// gives null.
engine::GameObject* ArtifacteButton::panel() const {
    engine::GameObject* o = gameObject().parent();
    for (int up = 0; up < 2 && o; ++up)
        o = o->parent();
    return o;
}

void ArtifacteButton::SellButton() {
    index = gameObject().siblingIndex();
    const auto& hero = HeroInformation::player;
    const auto& db = ItemDataManager::itemDataBase;
    if (!hero || !db || index < 0 ||
        static_cast<std::size_t>(index) >= hero->inventoryArtifacte.size())
        return;
    const std::int32_t id = hero->inventoryArtifacte[static_cast<std::size_t>(index)];
    if (id < 0 || static_cast<std::size_t>(id) >= db->artifactes.size()) return;
    // The price is read before the removal, since afterwards this position belongs to the next
    // artifact or to none. An id the database lacks has already returned, leaving the inventory
    // and the gold untouched.
    const std::int32_t price = db->artifactes[static_cast<std::size_t>(id)]->price;
    hero->inventoryArtifacte.removeAt(static_cast<std::size_t>(index));
    // A hoard at the top of the range stays there rather than wrapping round to a debt.
    const std::int64_t gold = std::int64_t{hero->gold} + price;
    hero->gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        gold, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    HeroInformation::UpdateInformation();
    if (AudioManager* audio = audioManager.get()) audio->MenuAudio(kSellSound);
    if (engine::GameObject* p = panel()) p->sendMessage("SetArtifactes");
}

void ArtifacteButton::GetButton() {
    index = gameObject().siblingIndex();
    const auto& hero = HeroInformation::player;
    if (!hero || index < 0 || static_cast<std::size_t>(index) >= hero->inventoryArtifacte.size())
        return;
    // No free cell, no equip: the count of free cells never goes below 0.
    if (hero->cellArtifactes < 1) return;
    // The artifact is copied to the worn list before it leaves the inventory, because the index is
    // valid only until the removal. UpdateAbilitys runs with the new artifact already in the worn
    // list.
    hero->currentArtifactes.push_back(hero->inventoryArtifacte[static_cast<std::size_t>(index)]);
    hero->UpdateAbilitys();
    hero->inventoryArtifacte.removeAt(static_cast<std::size_t>(index));
    // Must drop before the panel is rebuilt: the panel offers the equip control only while this
    // count is at least 1.
    hero->cellArtifactes -= 1;
    if (AudioManager* audio = audioManager.get()) audio->MenuAudio(kEquipSound);
    if (engine::GameObject* p = panel()) p->sendMessage("SetArtifactes");
    HeroInformation::ButtonSet(true);
}
