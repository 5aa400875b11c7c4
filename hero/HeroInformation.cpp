#include "hero/HeroInformation.h"

#include "hero/ObjectSerialization.h"
#include "items/ItemDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"

std::shared_ptr<PlayerClass> HeroInformation::player;
bool HeroInformation::alive = false;
bool HeroInformation::isSkill = false;
bool HeroInformation::isShield = false;

namespace {
// The live hero lives for the whole run, across scenes; only a fresh start clears it.
const engine::StaticReset heroStatics{"HeroInformation", engine::StaticScope::program,
                                      &HeroInformation::ResetStatics};
} // namespace

void HeroInformation::onCreate() {
    CreatePlayer();
}

void HeroInformation::CreatePlayer() {
    if (!requireDataBase()) return;
    if (loadSaved() || migrateOld()) return;
    makeNew();
}

// The hero's sword is a record of the sword list, so nothing can be obtained without it.
bool HeroInformation::requireDataBase() {
    if (!itemDataBase && ItemDataManager::Load()) itemDataBase = ItemDataManager::itemDataBase;
    if (itemDataBase && !itemDataBase->swords.empty()) return true;
    engine::Log::error("hero: no item database to take the hero's sword from; quitting");
    engine::Application::requestQuit(1);
    return false;
}

bool HeroInformation::loadSaved() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    if (!store.hasKey(kSaveKey)) return false;
    ObjectSerialization::LoadResult loaded = ObjectSerialization::Load(kSaveKey);
    if (!loaded) {
        // Keep the player's record for a later fix instead of overwriting it at the next save.
        store.setString(kCorruptSaveKey, store.getString(kSaveKey));
        store.deleteKey(kSaveKey);
        engine::Log::error("hero: the stored hero cannot be read (", loaded.error,
                           "); it is kept under \"", kCorruptSaveKey, "\"");
        return false;
    }
    player = std::move(loaded.player);
    takeSword(player->currentSwordIndex);
    alive = true;
    player->score = 0;
    return true;
}

bool HeroInformation::migrateOld() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    if (!store.hasKey(kOldSaveKey)) return false;
    ObjectSerialization::LoadResult loaded = ObjectSerialization::Load(kOldSaveKey);
    if (!loaded) {
        // The old key is never written, so leaving it as it is loses nothing.
        engine::Log::error("hero: the hero of the earlier version cannot be read (", loaded.error,
                           "); starting a new hero");
        return false;
    }
    player = std::move(loaded.player);
    PlayerClass& p = *player;
    // The earlier version's swords do not carry over: the hero keeps only the first, in hand.
    p.inventorySword.clear();
    p.indicatorSwordList = 1;
    p.inventorySword.push_back(itemDataBase->swords[0]->index);
    p.currentSwordIndex = 0;
    takeSword(0);
    alive = true;
    p.score = 0;
    p.dungeonLevel = 0;
    p.gameLevel = 1;
    p.statePlayerForDialogue = CharactersClass::StatePlayerForDialogue::FirstMeet;
    p.itemMeet = p.storyMeet = p.bossMeet = p.demonMeet = false;
    p.firstBoss = p.firstDemon = p.firstDead = false;
    SetGlobalVar();
    ObjectSerialization::Save(kSaveKey, p);
    store.deleteKey(kOldSaveKey);
    return true;
}

void HeroInformation::makeNew() {
    player = std::make_shared<PlayerClass>("Player");
    SetGlobalVar();
    player->inventorySword.push_back(itemDataBase->swords[0]->index);
    takeSword(0);
    alive = true;
    player->UpdateAbilitys();
}

void HeroInformation::takeSword(std::int32_t position) {
    const auto& swords = itemDataBase->swords;
    if (position < 0 || static_cast<std::size_t>(position) >= swords.size()) {
        // A record from a database with more swords: hand the hero the first one rather than fail.
        engine::Log::warning("hero: the stored sword ", position, " is not in the sword list of ",
                             swords.size(), "; the hero takes the first sword");
        position = 0;
        player->currentSwordIndex = 0;
    }
    player->sword = swords[static_cast<std::size_t>(position)];
}

void HeroInformation::SetGlobalVar() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    for (const char* key : {"QUEST_COUNT", "QUEST_1", "QUEST_2", "QUEST_3", "QUEST_4", "QUEST_5"})
        store.setInt(key, 0);
}

void HeroInformation::Reset() {
    stopAllRoutines();
    engine::StoredSettings::current().deleteKey(kSaveKey);
    CreatePlayer();
}

void HeroInformation::ResetStatics() {
    player.reset();
    alive = false;
    isSkill = false;
    isShield = false;
}

void registerHeroComponents(engine::ComponentRegistry& registry) {
    // The hub on "GameManager": obtains the hero when the game scene is created.
    registry.add<HeroInformation>("HeroInformation");
}
