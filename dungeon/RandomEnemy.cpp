#include "dungeon/RandomEnemy.h"

#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/SelectEnemyPos.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/storage/StoredSettings.h"

namespace {

std::int32_t questCount() {
    return engine::StoredSettings::current().getInt("QUEST_COUNT", 0);
}

bool inArena() {
    return GamePlayManager::level.levelType == Level::LevelType::arena;
}

// The boss of quest n stands in slot n + 5; past the fourth quest, in the arena and for a count
// with no boss of its own any of the four comes.
std::int32_t bossSlot(std::int32_t quests) {
    if (!inArena() && quests >= 1 && quests <= 4) return RandomEnemy::kFirstBoss - 1 + quests;
    return engine::Random::rangeInclusive(RandomEnemy::kFirstBoss, RandomEnemy::kFirstBoss + 3);
}

// The monsters unlock one by one with the quests; the arena has all three.
std::int32_t monsterSlot(std::int32_t quests) {
    constexpr std::int32_t first = RandomEnemy::kFirstMonster;
    if (inArena()) return engine::Random::rangeInclusive(first, first + 2);
    switch (quests) {
    case 0:
    case 1:
        return first;
    case 2:
        return engine::Random::rangeInclusive(first, first + 1);
    default:
        return engine::Random::rangeInclusive(first, first + 2);
    }
}

} // namespace

void RandomEnemy::onCreate() {
    childNumber = gameObject().siblingIndex();
}

void RandomEnemy::onEnable() {
    EnemyEvent::EnableEvent.subscribe(this, &RandomEnemy::Enable);
    EnemyEvent::DisableEvent.subscribe(this, &RandomEnemy::Disable);
}

void RandomEnemy::onDisable() {
    EnemyEvent::EnableEvent.unsubscribe(this, &RandomEnemy::Enable);
    EnemyEvent::DisableEvent.unsubscribe(this, &RandomEnemy::Disable);
}

void RandomEnemy::Enable() {
    if (inArena()) GamePlayManager::checkAreneEnemys += 1;
    const auto& kinds = GamePlayManager::level.enemyType;
    EnemyChoose(kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]);
}

void RandomEnemy::Disable() {
    if (engine::GameObject* enemy = slot(index)) enemy->setActive(false);
}

void RandomEnemy::EnemyChoose(std::int32_t archers, std::int32_t monsters, std::int32_t lich,
                              std::int32_t boss, std::int32_t demon) {
    const std::int32_t previous = index;
    if (GamePlayManager::demon < demon) {
        index = kDemon;
        GamePlayManager::demon += 1;
    } else if (GamePlayManager::boss < boss) {
        index = bossSlot(questCount());
        GamePlayManager::boss += 1;
    } else if (GamePlayManager::lich < lich) {
        index = kLich;
        GamePlayManager::lich += 1;
    } else if (GamePlayManager::monsteres < monsters) {
        index = monsterSlot(questCount());
        GamePlayManager::monsteres += 1;
    } else if (GamePlayManager::archers < archers) {
        index = kArcher;
        GamePlayManager::archers += 1;
    } else {
        index = kSkeleton;
    }
    // A place holds one enemy: one it brought earlier and that is still about (the room filled
    // before any was taken away) leaves for the new one.
    if (previous != index)
        if (engine::GameObject* old = slot(previous); old && old->activeSelf())
            old->setActive(false);
    SetEnemy();
}

void RandomEnemy::SetEnemy() {
    const std::optional<engine::Vec3> at = SelectEnemyPos::SelectNewPos(childNumber);
    // A room without this place keeps the enemy where the place itself stands.
    newPos = at ? *at : transform().position();
    if (engine::ParticleEffect* effect = pentagram.get()) {
        effect->transform().setPosition(newPos);
        effect->play();
    }
    engine::GameObject* enemy = slot(index);
    if (!enemy) {
        engine::Log::warning("dungeon: enemy place \"", gameObject().name(),
                             "\" has no enemy in slot ", index, " (it has ", enemys.size(), ")");
        return;
    }
    enemy->transform().setPosition(newPos);
    enemy->setActive(true);
}

engine::GameObject* RandomEnemy::slot(std::int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= enemys.size()) return nullptr;
    return enemys[static_cast<std::size_t>(i)].get();
}
