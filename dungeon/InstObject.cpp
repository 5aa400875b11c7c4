/*
 * Makes a fixed set of objects at creation and reuses it by moving it. onCreate copies the prefab
 * under the pool, then lists the children; SetItem later pairs item i with place i of the layout
 * it receives. A pool with isItem false only makes its copies: it lists nothing and does not
 * subscribe.
 */
#include "dungeon/InstObject.h"

#include "dungeon/EnemyEvent.h"
#include "dungeon/SetEnemyRoom.h"
#include "dungeon/Srystall.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/PrefabLibrary.h"
#include "shell/AudioManager.h"

void InstObject::onCreate() {
    if (engine::GameObject* gm = world().find("GameManager"))
        audioManager = gm->getComponent<AudioManager>();
    if (thisObject && number > 0) {
        engine::PrefabLibrary* prefabs = world().system<engine::PrefabLibrary>();
        if (!prefabs)
            engine::Log::warning("dungeon: pool \"", gameObject().name(),
                                 "\" finds no prefabs to copy \"", thisObject.name, "\"");
        // The first failed copy ends the loop, so the pool may hold fewer than number objects.
        for (std::int32_t i = 0; prefabs && i < number; ++i)
            if (!prefabs->instantiate(thisObject.name, &gameObject())) break;
    }
    if (!isItem) return;
    items.clear();
    scriptes.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* item = gameObject().child(i);
        items.emplace_back(item);
        // Added even when the child has no Srystall, which keeps scriptes and items on the same
        // index.
        if (crystall) scriptes.emplace_back(item->getComponent<Srystall>());
    }
}

void InstObject::onEnable() {
    if (isItem) SetEnemyRoom::itemPositionEvent.subscribe(this, &InstObject::SetItem);
}

void InstObject::onDisable() {
    if (isItem) SetEnemyRoom::itemPositionEvent.unsubscribe(this, &InstObject::SetItem);
}

void InstObject::SetItem(const std::vector<engine::Vec3>& positions,
                         const std::vector<engine::Ref<engine::GameObject>>& places) {
    const std::size_t placesHere = crystall ? positions.size() : places.size();
    if (placesHere < items.size())
        engine::Log::warning("dungeon: the room has ", placesHere, " places for the ", items.size(),
                             " items of pool \"", gameObject().name(), "\"");
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* item = items[i].get();
        if (!item) continue;
        if (crystall) {
            // A crystal the room has no place for stays out of sight, not in the last room.
            if (i >= positions.size()) {
                // Five crystals and three positions leave items 3 and 4 hidden here.
                item->setActive(false);
                continue;
            }
            item->transform().setPosition(positions[i]);
            if (Srystall* crystal = i < scriptes.size() ? scriptes[i].get() : nullptr)
                crystal->SetObject();
            continue;
        }
        const engine::GameObject* place = i < places.size() ? places[i].get() : nullptr;
        // A chest without a place keeps its old pose and, unlike a crystal, is not hidden.
        if (!place) continue;
        item->transform().setPositionAndRotation(place->transform().position(),
                                                 place->transform().rotation());
        // Raised once per chest moved, on the channel that the wooden chests share.
        EnemyEvent::ChestClose(true);
    }
}
