#include "combat/EnemyClass.h"

#include "combat/EnemyScript.h"
#include "combat/Int32.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Random.h"
#include "platform/storage/StoredSettings.h"

#include <algorithm>
#include <array>

using int32::add;
using int32::mul;

namespace {

// The base row of one enemy kind.
struct BaseRow {
    std::int32_t attack, helth, armor, magic, crit, accuracy;
    // Gold is rolled from this range, both ends included, at every rebuild.
    std::int32_t goldMin, goldMax;
    std::int32_t score, experiance;
    EnemySword sword;
    float distance;
    // Bosses and demons are marked as bosses and keep whatever element they were given; the
    // others are told whether they may draw one.
    bool bossKind;
    bool canSelectMagic;
};

// By EnemyScript::EnemyType value.
constexpr std::array<BaseRow, 6> kBaseRows = {{
    {3, 70, 5, 0, 1, 50, 1, 2, 90, 100, {3, 8}, 1.5f, false, false},             // skelet
    {5, 70, 5, 0, 10, 55, 1, 2, 150, 150, {4, 9}, 5.0f, false, true},            // archer
    {15, 100, 15, 1, 6, 60, 5, 6, 170, 300, {5, 10}, 2.0f, false, true},         // monster
    {20, 150, 10, 3, 15, 65, 7, 8, 250, 350, {4, 9}, 5.0f, false, true},         // lich
    {25, 500, 10, 10, 20, 65, 10, 14, 350, 1500, {7, 12}, 2.5f, true, false},    // boss
    {30, 1500, 20, 15, 30, 70, 25, 30, 1000, 3000, {10, 15}, 3.0f, true, false}, // demon
}};

// Elements drawn by SelectMagic: six plain entries, then fire, ice, light and dead.
constexpr std::array<std::int32_t, 10> kMagicDraw = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4};

void raise(Characteristic& c, std::int32_t by) {
    c.value = add(c.value, by);
}

} // namespace

EnemyClass::EnemyClass(int i) {
    EnemySet(i);
    mainHelth = helth->value;
}

void EnemyClass::EnemySet(int i) {
    if (i < 0 || i >= static_cast<int>(kBaseRows.size())) return;
    const BaseRow& row = kBaseRows[static_cast<std::size_t>(i)];
    IniStat(row.attack, row.helth, row.armor, row.magic, row.crit, row.accuracy);
    gold = engine::Random::rangeInclusive(row.goldMin, row.goldMax);
    score = row.score;
    experiance = row.experiance;
    sword = row.sword;
    distance = row.distance;
    if (row.bossKind)
        isBoss = true;
    else
        canSelectMagic = row.canSelectMagic;
}

void EnemyClass::UpdateEnemy() {
    const Level& level = GamePlayManager::level;
    // A scene without the hub has no hero; its enemies scale as for a new hero.
    std::int32_t gameLevel = 1;
    std::int32_t dungeonLevel = 0;
    if (const PlayerClass* hero = HeroInformation::player.get()) {
        gameLevel = hero->gameLevel;
        dungeonLevel = hero->dungeonLevel;
    }

    if (level.levelType == Level::LevelType::arena)
        ScaleArena(GamePlayManager::waveOfArena);
    else if (gameLevel >= 2)
        ScaleRepeatedRun(gameLevel);
    else if (dungeonLevel != 0)
        ScaleDeeperDungeon(gameLevel, dungeonLevel);
    else
        ScaleFirstDungeon(level.currentLevel);

    // Otherwise the element and its strength stay as an earlier wake left them.
    if (canSelectMagic && magic->value >= 5) SelectMagic();
}

std::int32_t EnemyClass::BossMagic(Boss boss, std::int32_t current) {
    switch (boss) {
    case Boss::None:
        return current;
    case Boss::Ogre:
        return static_cast<std::int32_t>(EnemyMagic::none);
    case Boss::Golem:
        return static_cast<std::int32_t>(EnemyMagic::ice);
    case Boss::Mino:
        return static_cast<std::int32_t>(EnemyMagic::light);
    case Boss::Ifrit:
        return static_cast<std::int32_t>(EnemyMagic::fire);
    }
    return current;
}

void EnemyClass::IniStat(int a, int h, int ar, int m, int c, int ac) {
    attack = std::make_shared<Characteristic>(a);
    helth = std::make_shared<Characteristic>(h);
    armor = std::make_shared<Characteristic>(ar);
    magic = std::make_shared<Characteristic>(m);
    crit = std::make_shared<Characteristic>(c);
    accuracy = std::make_shared<Characteristic>(ac);
}

// Score grows with the wave, gold does not. The waves count from 0, so the first wave pays as
// the second: multiplied by the wave alone it would pay nothing at all. The first waves are
// deliberately weak whatever the kind; from the fifth wave on the gains are added to the kind's
// own row.
void EnemyClass::ScaleArena(std::int32_t wave) {
    score = mul(mul(std::max(wave, 1), score), 250);
    if (wave >= 4) {
        const std::int32_t w5 = mul(5, wave);
        raise(*attack, w5);
        raise(*helth, mul(helth->value, w5) / 100);
        raise(*armor, wave);
        raise(*magic, w5);
        raise(*crit, w5);
        raise(*accuracy, w5);
    } else {
        armor->value = add(wave, 1);
        helth->value = add(wave, 25);
    }
}

// A later cycle of the dungeon: health times (cycle + 1), and far more gold and score.
void EnemyClass::ScaleRepeatedRun(std::int32_t gameLevel) {
    const std::int32_t g5 = mul(5, gameLevel);
    raise(*attack, mul(2, g5));
    raise(*helth, mul(helth->value, gameLevel));
    raise(*armor, gameLevel);
    raise(*magic, mul(2, g5));
    raise(*crit, mul(2, g5));
    raise(*accuracy, add(g5, 1));
    gold = mul(gold, g5);
    score = mul(score, add(g5, 300));
}

// A deeper level of the first cycle. A boss grows with the finished quests rather than the
// depth, so it stays beatable before the story has moved on.
void EnemyClass::ScaleDeeperDungeon(std::int32_t gameLevel, std::int32_t dungeonLevel) {
    const Level::LevelType type = GamePlayManager::level.levelType;
    if (type == Level::LevelType::commonLevel) {
        PercentUp(dungeonLevel);
    } else if (isBoss) {
        const std::int32_t quests = engine::StoredSettings::current().getInt("QUEST_COUNT", 0);
        raise(*attack, dungeonLevel);
        raise(*helth, mul(mul(helth->value, quests), 10) / 100);
        raise(*armor, quests);
        raise(*magic, dungeonLevel);
        raise(*crit, dungeonLevel);
        raise(*accuracy, dungeonLevel);
    } else {
        PercentUp(add(dungeonLevel, 5));
    }
    score = mul(score, add(dungeonLevel, 200));
    gold = mul(mul(dungeonLevel, gold), gameLevel);
}

// The very first dungeon: ordinary enemies are set by the room's level number alone, bosses keep
// their row but for a fixed armor.
void EnemyClass::ScaleFirstDungeon(std::int32_t currentLevel) {
    if (isBoss) {
        armor->value = 7;
    } else {
        raise(*attack, currentLevel);
        helth->value = add(mul(5, currentLevel), 20);
        armor->value = currentLevel;
        magic->value = currentLevel;
        crit->value = currentLevel;
        raise(*accuracy, currentLevel);
    }
    score = mul(add(currentLevel, 100), score);
    gold = mul(currentLevel, gold);
}

void EnemyClass::PercentUp(int k) {
    const std::int32_t k1 = add(k, 1);
    raise(*attack, k1);
    // The division comes first: health only grows in whole multiples, every fifth step.
    raise(*helth, mul(helth->value, mul(k, 20) / 100));
    raise(*armor, k);
    raise(*magic, k1);
    raise(*crit, k1);
    raise(*accuracy, k1);
}

void EnemyClass::SelectMagic() {
    const int drawn = engine::Random::rangeInclusive(0, static_cast<int>(kMagicDraw.size()) - 1);
    enemyMagic = kMagicDraw[static_cast<std::size_t>(drawn)];
    magicValue = enemyMagic != 0 ? magic->value : 0;
}
