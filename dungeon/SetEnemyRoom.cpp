/*
 * Gathers a room's places once at creation, then on entry publishes them through the statics of
 * GamePlayManager and SelectEnemyPos and signals the enemy places through EnemyEvent. Coming back
 * into the current room only sets its enemies chasing; for a different room NewRoom fills the
 * shared state first, and the events that depend on it follow. Leaving makes the enemies wait,
 * except in the arena.
 */
#include "dungeon/SetEnemyRoom.h"

#include "dungeon/EnemyEvent.h"
#include "dungeon/EnemyTables.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/SelectEnemyPos.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/storage/StoredSettings.h"

SetEnemyRoom::Item SetEnemyRoom::itemPositionEvent;
SetEnemyRoom::Boss SetEnemyRoom::BossSlider;

namespace {
const engine::StaticReset roomChannelStatics{"SetEnemyRoom", engine::StaticScope::program,
                                             &SetEnemyRoom::ResetStatics};

using LevelType = Level::LevelType;

// The enemy event codes a room raises.
constexpr int kEnemiesCome = 0;
constexpr int kEnemiesWait = 1;
constexpr int kEnemiesChase = 2;
constexpr int kEnemiesLeave = 3;

// Slider icons.
constexpr int kArenaIcon = 0;
constexpr int kBossIcon = 1;
constexpr int kDemonIcon = 2;

std::int32_t questCount() {
    return engine::StoredSettings::current().getInt("QUEST_COUNT", 0);
}

std::vector<engine::Ref<engine::GameObject>> childrenOf(const engine::GameObject& o) {
    std::vector<engine::Ref<engine::GameObject>> out;
    out.reserve(o.childCount());
    for (std::size_t i = 0; i < o.childCount(); ++i)
        out.emplace_back(o.child(i));
    return out;
}

bool laysOutItems(const Level& level) {
    return level.index != 0 && level.levelType == LevelType::commonLevel;
}

} // namespace

void SetEnemyRoom::onCreate() {
    enemies = gameObject().child(0);
    enemyPosition.clear();
    if (const engine::GameObject* places = enemies.get())
        enemyPosition = childrenOf(*places);
    else
        engine::Log::warning("dungeon: room \"", gameObject().name(), "\" has no enemy places");
    // Replaces any authored index, and must come before laysOutItems, which tests it: the first
    // sibling gets 0 and so never reads children 1 and 2.
    thisLevel.index = gameObject().siblingIndex();
    if (!laysOutItems(thisLevel)) return;

    crystall = gameObject().child(1);
    chestes = gameObject().child(2);
    crystallPosition.clear();
    if (const engine::GameObject* c = crystall.get())
        for (std::size_t i = 0; i < c->childCount(); ++i)
            crystallPosition.push_back(c->child(i)->transform().position());
    chestesTransform.clear();
    if (const engine::GameObject* c = chestes.get()) chestesTransform = childrenOf(*c);
    if (!crystall || !chestes)
        engine::Log::warning("dungeon: room \"", gameObject().name(),
                             "\" lacks its crystal or chest places (children 1 and 2)");
}

void SetEnemyRoom::onTriggerEnter(engine::Collider&) {
    GamePlayManager::inside = true;
    SelectEnemyPos::enemyTr = enemyPosition;
    // Read before NewRoom, which sets isLevel to true; afterwards the first room entered could not
    // be told from a later one.
    const bool wasLevel = GamePlayManager::isLevel;
    if (wasLevel && GamePlayManager::level.index == thisLevel.index) {
        // Back into the current room: its enemies chase again, nothing else changes.
        EnemyEvent::EnemyEventSystem(kEnemiesChase);
        return;
    }
    // The order matters. NewRoom sets the enemy table and zeroes the counters that the arriving
    // enemies are chosen by. The old enemies leave before the new ones come, because a place
    // remembers only the slot it filled last and would otherwise hide its new enemy.
    NewRoom();
    EnemyEvent::DoorClose();
    if (wasLevel) EnemyEvent::EnemyEventSystem(kEnemiesLeave);
    EnemyEvent::EnemyEventSystem(kEnemiesCome);
}

void SetEnemyRoom::onTriggerExit(engine::Collider&) {
    // The arena's enemies keep coming whether the hero stands in it or not.
    if (GamePlayManager::level.levelType == LevelType::arena) return;
    GamePlayManager::inside = false;
    EnemyEvent::EnemyEventSystem(kEnemiesWait);
}

void SetEnemyRoom::NewRoom() {
    // The room works on a copy: the enemy table is written into GamePlayManager::level, while
    // thisLevel stays as it was for the next entry.
    GamePlayManager::level = thisLevel;
    if (laysOutItems(thisLevel)) itemPositionEvent.raise(crystallPosition, chestesTransform);
    GamePlayManager::isLevel = true;
    GamePlayManager::leftEnemiesForDoor = 10;
    // Each place compares these counts with the table, so they start at zero for every new room.
    // With a table of {2, 0, 1, 0, 0} the first place brings the lich, the next two bring archers
    // and the rest skeletons.
    GamePlayManager::demon = GamePlayManager::lich = GamePlayManager::archers =
        GamePlayManager::monsteres = GamePlayManager::boss = 0;
    if (thisLevel.levelType == LevelType::arena) {
        GamePlayManager::waveOfArena = -1;
        GamePlayManager::Arenalevel();
        BossSlider.raise(true, kArenaIcon);
        return;
    }
    const std::int32_t quests = questCount();
    // The boss slider shows only for quest counts 1 to 4; a boss room at count 0 or 5 falls
    // through to the last branch and hides it.
    if (thisLevel.levelType == LevelType::bossLevel && quests >= 1 && quests <= 4)
        BossSlider.raise(true, kBossIcon);
    else if (thisLevel.levelType == LevelType::demonLevel)
        BossSlider.raise(true, kDemonIcon);
    else
        BossSlider.raise(false, 0);
    MainEnemy();
}

// Must run after thisLevel has been copied, since that copy would overwrite the table. The arena
// returns from NewRoom earlier and does not come here.
void SetEnemyRoom::MainEnemy() {
    SetEnemy(enemytable::ForRoom(questCount(), thisLevel.index));
}

void SetEnemyRoom::SetEnemy(const std::array<std::int32_t, 5>& enemy) {
    GamePlayManager::level.enemyType = enemy;
}

void SetEnemyRoom::ResetStatics() {
    itemPositionEvent.clear();
    BossSlider.clear();
}
