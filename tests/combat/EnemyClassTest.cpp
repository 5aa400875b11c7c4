// Enemy statistics: the base row of every kind, the four ways a wake-up scales them to the run,
// and the element an enemy draws. Gold and element rolls come from a scripted source, so every
// roll a case makes is one the case forced.
#include "combat/EnemyClass.h"

#include "combat/EnemyScript.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Random.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

using Kind = EnemyScript::EnemyType;
using LevelType = Level::LevelType;

// The numeric kinds run from 0 to 5 in the order skelet, archer, monster, lich, boss, demon; the
// constructor and EnemySet take this number.
int kindValue(Kind k) {
    return static_cast<int>(k);
}

// The low end of each kind's gold range.
int goldMin(Kind k) {
    constexpr int mins[] = {1, 1, 5, 7, 10, 25};
    return mins[kindValue(k)];
}

// The numbers a wake-up scales, side by side so a failure shows the whole record.
struct Stats {
    int attack, helth, armor, magic, crit, accuracy, gold, score;
    bool operator==(const Stats&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Stats& s) {
        return out << "attack " << s.attack << ", helth " << s.helth << ", armor " << s.armor
                   << ", magic " << s.magic << ", crit " << s.crit << ", accuracy " << s.accuracy
                   << ", gold " << s.gold << ", score " << s.score;
    }
};

// Copies the current values out, so a saved result does not change when the enemy is rebuilt or
// scaled later.
Stats statsOf(const EnemyClass& e) {
    return {e.attack->value, e.helth->value,    e.armor->value, e.magic->value,
            e.crit->value,   e.accuracy->value, e.gold,         e.score};
}

// The state of the run an enemy wakes into.
struct RunState {
    LevelType type = LevelType::commonLevel;
    int wave = 0;
    int gameLevel = 1;
    int dungeonLevel = 0;
    int currentLevel = 0;
    int quests = 0;
};

class EnemyStats : public ::testing::Test {
protected:
    std::shared_ptr<engine::ScriptedRandom> rolls = std::make_shared<engine::ScriptedRandom>();
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");

    // The quest count is read from the current settings store, so one in memory is installed and
    // no saved file is touched. The scripted source starts empty, so a roll that was not queued
    // throws.
    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Random::setSource(rolls);
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
    }
    // The store belongs to the fixture, so the global pointer to it is cleared before it is
    // destroyed.
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    // Writes the run into the static level, the hero's record and the store, where the scaling
    // looks for it. It must be called before the wake it is meant to affect, and it needs a hero
    // to exist.
    void enter(const RunState& run) {
        GamePlayManager::level.levelType = run.type;
        GamePlayManager::level.currentLevel = run.currentLevel;
        GamePlayManager::waveOfArena = run.wave;
        HeroInformation::player->gameLevel = run.gameLevel;
        HeroInformation::player->dungeonLevel = run.dungeonLevel;
        store->setInt("QUEST_COUNT", run.quests);
    }
    // The enemy's life as its component leads it: built once, then rebuilt and scaled at a wake.
    EnemyClass make(Kind kind, int goldRoll) {
        rolls->push(goldRoll);
        return EnemyClass(kindValue(kind));
    }
    // EnemySet restores the base row and rolls the gold again; UpdateEnemy then scales that row.
    // Just the gold roll is queued, so a casting enemy whose magic reaches 5 needs its second roll
    // queued by hand instead of through this helper.
    void wake(EnemyClass& e, Kind kind, int goldRoll) {
        rolls->push(goldRoll);
        e.EnemySet(kindValue(kind));
        e.UpdateEnemy();
    }
};

TEST_F(EnemyStats, EveryKindStartsFromItsBaseRow) {
    struct Row {
        Kind kind;
        Stats stats; // gold as rolled from goldMin
        int goldMax, experiance;
        EnemySword sword;
        float distance;
        bool isBoss;
        bool draws; // draws an element once its magic reaches 5
    };
    const Row rows[] = {
        {Kind::skelet, {3, 70, 5, 0, 1, 50, 1, 90}, 2, 100, {3, 8}, 1.5f, false, false},
        {Kind::archer, {5, 70, 5, 0, 10, 55, 1, 150}, 2, 150, {4, 9}, 5.0f, false, true},
        {Kind::monster, {15, 100, 15, 1, 6, 60, 5, 170}, 6, 300, {5, 10}, 2.0f, false, true},
        {Kind::lich, {20, 150, 10, 3, 15, 65, 7, 250}, 8, 350, {4, 9}, 5.0f, false, true},
        {Kind::boss, {25, 500, 10, 10, 20, 65, 10, 350}, 14, 1500, {7, 12}, 2.5f, true, false},
        {Kind::demon, {30, 1500, 20, 15, 30, 70, 25, 1000}, 30, 3000, {10, 15}, 3.0f, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(engine::EnumNames<Kind>::names[static_cast<std::size_t>(r.kind)]);
        const int goldMin = r.stats.gold;
        EnemyClass e = make(r.kind, goldMin);
        EXPECT_EQ(statsOf(e), r.stats);
        EXPECT_EQ(e.experiance, r.experiance);
        EXPECT_EQ(e.sword, r.sword);
        EXPECT_EQ(e.distance, r.distance);
        EXPECT_EQ(e.isBoss, r.isBoss);
        EXPECT_EQ(e.mainHelth, r.stats.helth);
        EXPECT_EQ(e.enemyMagic, 0);
        EXPECT_EQ(e.magicValue, 0);
        // The maximum stays 100 even where the value is higher, as with the demon's health of
        // 1500.
        for (const auto* c : {&e.attack, &e.helth, &e.armor, &e.magic, &e.crit, &e.accuracy})
            EXPECT_EQ((*c)->maxValue, 100);

        // Gold is rolled on exactly [goldMin, goldMax].
        rolls->push(r.goldMax);
        e.EnemySet(kindValue(r.kind));
        EXPECT_EQ(e.gold, r.goldMax);
        // The source refuses a roll outside the range it is asked for. For a skeleton, 1 and 2 are
        // accepted while 0 and 3 throw, which pins both ends of the range.
        for (int outside : {goldMin - 1, r.goldMax + 1}) {
            rolls->push(outside);
            EXPECT_THROW(e.EnemySet(kindValue(r.kind)), std::logic_error) << outside;
        }

        // A later cycle lifts every kind's magic above 5: only the casting kinds draw.
        enter({.gameLevel = 2});
        rolls->push(goldMin);
        // Index 6 is the first entry that gives an element, so a casting kind must end with
        // element 1. The others must finish without asking for this roll.
        if (r.draws) rolls->push(6);
        e.EnemySet(kindValue(r.kind));
        e.UpdateEnemy();
        EXPECT_EQ(rolls->remaining(), 0u);
        EXPECT_EQ(e.enemyMagic, r.draws ? 1 : 0);
        enter({});
    }
}

// For an unknown kind the constructor makes no roll, since the empty source would throw, and every
// number stays 0. Scaling zeros still gives zeros.
TEST_F(EnemyStats, AnUnknownKindFightsWithZerosAndRebuildingWithOneChangesNothing) {
    for (int kind : {-1, 6, 99}) {
        SCOPED_TRACE(kind);
        EnemyClass e(kind);
        EXPECT_EQ(statsOf(e), (Stats{0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(e.mainHelth, 0);
        e.UpdateEnemy();
        EXPECT_EQ(rolls->remaining(), 0u);
    }
    EnemyClass lich = make(Kind::lich, 8);
    // Health is changed from the lich's base of 150 to 12, so a rebuild that touched the record
    // would show.
    lich.helth->value = 12;
    const Stats before = statsOf(lich);
    const CharacteristicRef helth = lich.helth;
    lich.EnemySet(6);
    EXPECT_EQ(statsOf(lich), before);
    EXPECT_EQ(lich.helth, helth);
}

// Each case is built and then woken in the given run. In the first dungeon gold is the roll times
// the level number and the score is the base times 100 plus the level: a skeleton on level 3 gets
// 2 * 3 = 6 gold and 90 * 103 = 9270.
TEST_F(EnemyStats, AWakeScalesTheBaseRowToTheRun) {
    struct Case {
        const char* name;
        Kind kind;
        int goldRoll;
        RunState run;
        Stats expected;
    };
    // In the arena, waves below 4 set health to 25 + wave and armor to wave + 1. From wave 4 the
    // gains are 5 per wave on attack, magic, crit and accuracy, 1 per wave on armor, and a
    // twentieth of base health per wave, rounded down: for a skeleton in wave 5, 70 * 5 / 20 gives
    // 17, so 87. The score is the base times 250 per wave, with wave 0 counted as 1.
    const LevelType common = LevelType::commonLevel, bossL = LevelType::bossLevel,
                    demonL = LevelType::demonLevel, arena = LevelType::arena;
    // Deeper in the first cycle, ordinary enemies gain depth + 1 on attack, magic, crit and
    // accuracy, and depth on armor. Bosses and demons gain just the depth on those four, while
    // each finished quest adds a tenth of base health and 1 armor: with three quests 500 becomes
    // 650 and 10 becomes 13. The score is the base times 200 plus the depth, so a skeleton at
    // depth 4 is worth 90 * 204 = 18360.
    const Case cases[] = {
        // First dungeon: the room's level number sets ordinary enemies.
        {"skelet on level 3 of the first dungeon",
         Kind::skelet,
         2,
         {.currentLevel = 3},
         {6, 35, 3, 3, 3, 53, 6, 9270}},
        {"demon on level 0 of the first dungeon",
         Kind::demon,
         25,
         {.currentLevel = 0},
         {30, 1500, 7, 15, 30, 70, 0, 100000}},
        {"boss on level 5 of the first dungeon",
         Kind::boss,
         12,
         {.type = bossL, .currentLevel = 5},
         {25, 500, 7, 10, 20, 65, 60, 36750}},
        // Arena: the first four waves replace health and armor whatever the kind.
        // The first wave (0) pays the score of the second rather than nothing.
        {"skelet in arena wave 0",
         Kind::skelet,
         1,
         {.type = arena, .wave = 0},
         {3, 25, 1, 0, 1, 50, 1, 22500}},
        {"demon in arena wave 1",
         Kind::demon,
         25,
         {.type = arena, .wave = 1},
         {30, 26, 2, 15, 30, 70, 25, 250000}},
        {"lich in arena wave 3",
         Kind::lich,
         7,
         {.type = arena, .wave = 3, .currentLevel = 4},
         {20, 28, 4, 3, 15, 65, 7, 187500}},
        {"arena wave 1 in a later cycle",
         Kind::skelet,
         2,
         {.type = arena, .wave = 1, .gameLevel = 3, .dungeonLevel = 2},
         {3, 26, 2, 0, 1, 50, 2, 22500}},
        // From wave 4 the gains are added to the kind's row.
        {"skelet in arena wave 5",
         Kind::skelet,
         1,
         {.type = arena, .wave = 5},
         {28, 87, 10, 25, 26, 75, 1, 112500}},
        {"boss in arena wave 4",
         Kind::boss,
         10,
         {.type = arena, .wave = 4},
         {45, 600, 14, 30, 40, 85, 10, 350000}},
        // A later cycle multiplies health by the cycle + 1.
        {"boss on a boss level of cycle 3",
         Kind::boss,
         12,
         {.type = bossL, .gameLevel = 3, .dungeonLevel = 4},
         {55, 2000, 13, 40, 50, 81, 180, 110250}},
        {"skelet in cycle 2",
         Kind::skelet,
         2,
         {.gameLevel = 2, .currentLevel = 7},
         {23, 210, 7, 20, 21, 61, 20, 27900}},
        // Deeper levels of the first cycle.
        {"skelet at depth 4: no extra health yet",
         Kind::skelet,
         1,
         {.type = common, .dungeonLevel = 4},
         {8, 70, 9, 5, 6, 55, 4, 18360}},
        {"skelet at depth 5: health doubled",
         Kind::skelet,
         2,
         {.type = common, .dungeonLevel = 5},
         {9, 140, 10, 6, 7, 56, 10, 18450}},
        {"monster at depth 2: magic 4, no element",
         Kind::monster,
         5,
         {.type = common, .dungeonLevel = 2},
         {18, 100, 17, 4, 9, 63, 10, 34340}},
        {"boss at depth 2 with no quest finished",
         Kind::boss,
         10,
         {.type = bossL, .dungeonLevel = 2, .quests = 0},
         {27, 500, 10, 12, 22, 67, 20, 70700}},
        {"boss at depth 2 with three quests finished",
         Kind::boss,
         10,
         {.type = bossL, .dungeonLevel = 2, .quests = 3},
         {27, 650, 13, 12, 22, 67, 20, 70700}},
        {"demon at depth 1 with five quests finished",
         Kind::demon,
         25,
         {.type = demonL, .dungeonLevel = 1, .quests = 5},
         {31, 2250, 25, 16, 31, 71, 25, 201000}},
        {"skelet at depth 3 with a cycle of 0: no gold",
         Kind::skelet,
         2,
         {.type = common, .gameLevel = 0, .dungeonLevel = 3},
         {7, 70, 8, 4, 5, 54, 0, 18270}},
        // A product past 32 bits wraps as the game's integers do, instead of being undefined.
        {"demon in arena wave 10000",
         Kind::demon,
         30,
         {.type = arena, .wave = 10000},
         {50030, 751500, 10020, 50015, 50030, 50070, 30, -1794967296}},
    };
    // Every case here expects no element, so one gold roll for building and one for waking must be
    // all that is drawn. In the arena case with wave 10000 the score is 1000 * 2500000, which is
    // 2500000000; less 2 to the 32nd that is -1794967296.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.run);
        EnemyClass e = make(c.kind, c.goldRoll);
        wake(e, c.kind, c.goldRoll);
        EXPECT_EQ(statsOf(e), c.expected);
        EXPECT_EQ(rolls->remaining(), 0u) << "an element was drawn";
        EXPECT_EQ(e.enemyMagic, 0);
    }
}

// The boss at depth 1 gains 1 on attack, from 25 to 26, and keeps its health of 500. The archer
// beside it gains 7 on attack and 6 on armor, and its health doubles from 70 to 140, as if it
// stood at depth 6.
TEST_F(EnemyStats, EnemiesOnABossLevelGrowWithDepthButTheBossWithTheQuests) {
    // Depth 1, no quest: the boss gains the flat depth only, its companions PercentUp(6).
    enter({.type = LevelType::bossLevel, .dungeonLevel = 1, .quests = 0});
    EnemyClass boss = make(Kind::boss, 10);
    wake(boss, Kind::boss, 14);
    EXPECT_EQ(statsOf(boss), (Stats{26, 500, 10, 11, 21, 66, 14, 70350}));
    EnemyClass archer = make(Kind::archer, 1);
    // The archer's magic reaches 7, so its wake needs two rolls: 1 for the gold and index 0, which
    // gives no element.
    rolls->push(1).push(0);
    archer.EnemySet(kindValue(Kind::archer));
    archer.UpdateEnemy();
    EXPECT_EQ(statsOf(archer), (Stats{12, 140, 11, 7, 17, 62, 1, 30150}));
    EXPECT_EQ(rolls->remaining(), 0u);
}

// The wake is repeated to show that scaling starts from the base row each time. If it built on the
// last result, the second wake would give 845 instead of 650. mainHelth keeps the unscaled 500, so
// current health can exceed it.
TEST_F(EnemyStats, TheBossBarKeepsTheUnscaledHealthAsItsFullMark) {
    enter({.type = LevelType::bossLevel, .dungeonLevel = 2, .quests = 3});
    EnemyClass boss = make(Kind::boss, 10);
    for (int wakeCount = 0; wakeCount < 2; ++wakeCount) {
        wake(boss, Kind::boss, 11);
        EXPECT_EQ(boss.helth->value, 650);
        EXPECT_EQ(boss.mainHelth, 500);
    }
}

// With no hero, enter() cannot be used, since it writes to the hero's record, and the level number
// is set directly. The result has to equal the skeleton on level 3 of the first dungeon in the
// table above.
TEST_F(EnemyStats, ASceneWithoutAHeroScalesItsEnemiesAsForANewHero) {
    HeroInformation::player.reset();
    GamePlayManager::level.currentLevel = 3;
    EnemyClass e = make(Kind::skelet, 2);
    wake(e, Kind::skelet, 2);
    EXPECT_EQ(statsOf(e), (Stats{6, 35, 3, 3, 3, 53, 6, 9270}));
}

TEST_F(EnemyStats, ACastingEnemyDrawsItsElementFromTenEntries) {
    // A lich of cycle 2 has magic 23.
    enter({.gameLevel = 2});
    // Six of the ten entries mean no element and the other four hold one element each, so a draw
    // gives an element four times in ten. The magic of 23 is the base 3 plus 20, and it is copied
    // to magicValue when an element comes up.
    const int elements[10] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        EnemyClass lich = make(Kind::lich, 7);
        rolls->push(7).push(index);
        lich.EnemySet(kindValue(Kind::lich));
        lich.UpdateEnemy();
        EXPECT_EQ(lich.enemyMagic, elements[index]);
        EXPECT_EQ(lich.magicValue, elements[index] ? 23 : 0);
    }
    // The draw is on exactly 0 to 9.
    for (int outside : {-1, 10}) {
        EnemyClass lich = make(Kind::lich, 7);
        rolls->push(7).push(outside);
        lich.EnemySet(kindValue(Kind::lich));
        // The gold roll of 7 is valid, so EnemySet passes and the exception has to come from the
        // element draw in UpdateEnemy.
        EXPECT_THROW(lich.UpdateEnemy(), std::logic_error) << outside;
    }
}

// The scaled magic decides, not the base. A monster starts at 1 and gains depth + 1, so depth 2
// gives 4 and no draw, while depth 3 gives 5 and a draw. Skeletons and demons do not draw even at
// 11 and 35, so the kind matters as well.
TEST_F(EnemyStats, MagicFiveIsTheThresholdForDrawing) {
    struct Case {
        const char* name;
        Kind kind;
        RunState run;
        int magic;
        bool draws;
    };
    const Case cases[] = {
        {"monster at depth 2", Kind::monster, {.dungeonLevel = 2}, 4, false},
        {"monster at depth 3", Kind::monster, {.dungeonLevel = 3}, 5, true},
        {"lich on level 4 of the first dungeon", Kind::lich, {.currentLevel = 4}, 4, false},
        {"lich on level 6 of the first dungeon", Kind::lich, {.currentLevel = 6}, 6, true},
        {"archer in arena wave 4", Kind::archer, {.type = LevelType::arena, .wave = 4}, 20, true},
        {"skeleton at depth 10", Kind::skelet, {.dungeonLevel = 10}, 11, false},
        {"demon in cycle 2", Kind::demon, {.gameLevel = 2}, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.run);
        EnemyClass e = make(c.kind, goldMin(c.kind));
        rolls->push(goldMin(c.kind));
        // Index 9 picks the last of the ten entries, an element, so a draw that took place is
        // visible in enemyMagic and magicValue.
        if (c.draws) rolls->push(9);
        e.EnemySet(kindValue(c.kind));
        e.UpdateEnemy();
        EXPECT_EQ(e.magic->value, c.magic);
        EXPECT_EQ(rolls->remaining(), 0u);
        EXPECT_EQ(e.enemyMagic, c.draws ? static_cast<int>(EnemyClass::EnemyMagic::dead) : 0);
        EXPECT_EQ(e.magicValue, c.draws ? c.magic : 0);
    }
}

// The first wake gives magic 1 + 20 = 21 and index 6 draws fire. Neither rebuilding nor scaling
// clears the element, so when the second wake leaves the magic at 2, both the fire and its
// strength of 21 carry over.
TEST_F(EnemyStats, AnElementOnceDrawnStaysWhileTheMagicIsTooWeakToDrawAgain) {
    enter({.gameLevel = 2});
    EnemyClass monster = make(Kind::monster, 5);
    rolls->push(5).push(6);
    monster.EnemySet(kindValue(Kind::monster));
    monster.UpdateEnemy();
    ASSERT_EQ(monster.enemyMagic, static_cast<int>(EnemyClass::EnemyMagic::fire));
    ASSERT_EQ(monster.magicValue, 21);

    // Back in the first dungeon on level 2 its magic is 2: no draw, the fire stays.
    enter({.currentLevel = 2});
    wake(monster, Kind::monster, 6);
    EXPECT_EQ(monster.magic->value, 2);
    EXPECT_EQ(monster.enemyMagic, static_cast<int>(EnemyClass::EnemyMagic::fire));
    EXPECT_EQ(monster.magicValue, 21);
    EXPECT_EQ(rolls->remaining(), 0u);
}

// A named boss has a fixed element, while None hands back the one passed in. Bosses do not draw,
// so the element is assigned after building and must survive the wake, although the magic of 30
// would be enough for a casting kind. magicValue stays 0 because it is filled by a draw.
TEST_F(EnemyStats, EachBossIsGivenItsElementAndKeepsItThroughEveryWake) {
    using Boss = EnemyClass::Boss;
    using Magic = EnemyClass::EnemyMagic;
    const struct {
        Boss boss;
        int element;
    } bosses[] = {
        {Boss::None, 3},
        {Boss::Ogre, static_cast<int>(Magic::none)},
        {Boss::Golem, static_cast<int>(Magic::ice)},
        {Boss::Mino, static_cast<int>(Magic::light)},
        {Boss::Ifrit, static_cast<int>(Magic::fire)},
    };
    enter({.type = LevelType::bossLevel, .gameLevel = 2});
    for (const auto& b : bosses) {
        SCOPED_TRACE(engine::EnumNames<Boss>::names[static_cast<std::size_t>(b.boss)]);
        EXPECT_EQ(EnemyClass::BossMagic(b.boss, 3), b.element);
        EnemyClass boss = make(Kind::boss, 10);
        boss.enemyMagic = EnemyClass::BossMagic(b.boss, boss.enemyMagic);
        const int given = boss.enemyMagic;
        wake(boss, Kind::boss, 10);
        EXPECT_EQ(boss.enemyMagic, given);
        EXPECT_EQ(boss.magicValue, 0);
        EXPECT_TRUE(boss.isBoss);
    }
}

// The upper end is the damage plus 5, also for a negative value: -2 reaches 3. At the largest
// 32-bit integer the sum wraps round, so 2147483647 + 5 becomes -2147483644.
TEST(EnemySword, AWeaponMadeFromOneDamageReachesFiveFurther) {
    EXPECT_EQ(EnemySword::FromDamage(3), (EnemySword{3, 8}));
    EXPECT_EQ(EnemySword::FromDamage(-2), (EnemySword{-2, 3}));
    EXPECT_EQ(EnemySword::FromDamage(2147483647), (EnemySword{2147483647, -2147483644}));
}

} // namespace
