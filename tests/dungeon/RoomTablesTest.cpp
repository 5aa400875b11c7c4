// The enemy tables of the rooms and the arena waves, with every random cell forced: the scripted
// source refuses a roll outside the range the cell asks for and must be drained exactly, so each
// case also checks which cells are random, their ranges and their order.

#include "combat/EnemyDamage.h"
#include "dungeon/EnemyTables.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Srystall.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using Counts = enemytable::Counts;

std::shared_ptr<engine::ScriptedRandom> force(const std::vector<int>& values) {
    auto source = std::make_shared<engine::ScriptedRandom>();
    for (int v : values)
        source->push(v);
    engine::Random::setSource(source);
    return source;
}

struct RoomCase {
    int quests;
    int room;
    std::vector<int> rolls; // the random cells, left to right
    Counts expected;
};

// R is 1-3, "1-2" and "2-3" their own ranges; rolls are chosen so that each random cell shows a
// value no fixed cell of its row has.
const RoomCase kRoomCases[] = {
    // The first room.
    {0, 0, {}, {0, 0, 0, 0, 0}},
    {1, 0, {}, {0, 0, 0, 0, 0}},
    {2, 0, {}, {2, 1, 0, 0, 0}},
    {3, 0, {}, {3, 2, 0, 0, 0}},
    {4, 0, {}, {3, 2, 1, 0, 0}},
    {5, 0, {}, {3, 2, 1, 1, 0}},
    {6, 0, {}, {3, 4, 2, 3, 0}},
    {-1, 0, {}, {3, 4, 2, 3, 0}},
    // The boss room.
    {0, 8, {3}, {3, 0, 0, 0, 0}},
    {1, 8, {}, {0, 0, 0, 1, 0}},
    {2, 8, {3}, {3, 2, 0, 1, 0}},
    {3, 8, {1}, {1, 3, 2, 1, 0}},
    {4, 8, {}, {3, 4, 2, 1, 0}},
    {5, 8, {}, {3, 4, 2, 3, 0}},
    {9, 8, {}, {3, 4, 2, 3, 0}},
    // The demon wing.
    {0, 9, {2}, {2, 0, 0, 0, 0}},
    {1, 9, {1}, {1, 0, 0, 0, 0}},
    {2, 9, {3, 2}, {3, 2, 0, 0, 0}},
    {3, 9, {1, 3}, {1, 3, 1, 0, 0}},
    {4, 9, {}, {3, 3, 1, 0, 0}},
    {5, 9, {}, {2, 2, 1, 4, 1}},
    {6, 9, {}, {3, 4, 2, 3, 0}},
    // Any other room.
    {0, 3, {3}, {3, 0, 0, 0, 0}},
    {1, 5, {2}, {2, 0, 0, 0, 0}},
    {2, 1, {3, 1}, {3, 1, 0, 0, 0}},
    {3, 7, {2, 3}, {2, 3, 1, 0, 0}},
    {4, 2, {}, {3, 3, 1, 0, 0}},
    {5, 4, {}, {3, 3, 1, 2, 0}},
    {7, 6, {}, {3, 4, 2, 3, 0}},
    {-3, 1, {}, {3, 4, 2, 3, 0}},
};

TEST(RoomEnemyTable, EveryQuestCountInTheFirstBossDemonAndOtherRooms) {
    for (const RoomCase& c : kRoomCases) {
        SCOPED_TRACE("quests " + std::to_string(c.quests) + ", room " + std::to_string(c.room));
        auto rolls = force(c.rolls);
        EXPECT_EQ(enemytable::ForRoom(c.quests, c.room), c.expected);
        EXPECT_EQ(rolls->remaining(), 0u) << "a random cell was not drawn";
    }
}

TEST(RoomEnemyTable, RandomCellsAreDrawnAnewForEachCellAndRoom) {
    // Two rooms in a row with the same quest count need not match.
    force({1, 2, 3, 1});
    EXPECT_EQ(enemytable::ForRoom(2, 4), (Counts{1, 2, 0, 0, 0}));
    EXPECT_EQ(enemytable::ForRoom(2, 4), (Counts{3, 1, 0, 0, 0}));
}

struct WaveCase {
    int wave;
    int sizeRoll;
    std::vector<int> cells;
    int size;
    Counts expected;
};

const WaveCase kWaveCases[] = {
    {0, 25, {}, 25, {0, 0, 0, 0, 0}},     {0, 29, {}, 29, {0, 0, 0, 0, 0}},
    {1, 25, {}, 27, {2, 0, 0, 0, 0}},     {1, 29, {}, 31, {2, 0, 0, 0, 0}},
    {2, 26, {3}, 30, {3, 1, 0, 0, 0}},    {3, 27, {2}, 33, {2, 2, 1, 0, 0}},
    {4, 28, {3, 1}, 36, {3, 3, 1, 0, 0}}, {4, 28, {2, 2}, 36, {2, 3, 2, 0, 0}},
    {5, 25, {}, 35, {3, 5, 2, 0, 0}},     {12, 29, {}, 53, {3, 5, 2, 0, 0}},
};

TEST(ArenaWave, SizeGrowsByTwoPerWaveAndTheMixFollowsTheWaveTable) {
    for (const WaveCase& c : kWaveCases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + ", size roll " +
                     std::to_string(c.sizeRoll));
        GamePlayManager::waveOfArena = c.wave - 1;
        GamePlayManager::leftEnemiesArena = 7;
        GamePlayManager::checkAreneEnemys = 9;
        std::vector<int> rolls{c.sizeRoll};
        rolls.insert(rolls.end(), c.cells.begin(), c.cells.end());
        auto source = force(rolls);
        GamePlayManager::Arenalevel();
        EXPECT_EQ(GamePlayManager::waveOfArena, c.wave);
        EXPECT_EQ(GamePlayManager::enemysOfWave, c.size);
        EXPECT_EQ(GamePlayManager::level.enemyType, c.expected);
        EXPECT_EQ(GamePlayManager::leftEnemiesArena, 0);
        EXPECT_EQ(GamePlayManager::checkAreneEnemys, 0);
        EXPECT_EQ(source->remaining(), 0u);
    }
}

TEST(ArenaWave, AnArenaEnteredStartsAtWaveZero) {
    // Entering an arena sets the wave to -1 before starting one; two waves later it is wave 1.
    GamePlayManager::waveOfArena = -1;
    force({27, 25});
    GamePlayManager::Arenalevel();
    EXPECT_EQ(GamePlayManager::waveOfArena, 0);
    EXPECT_EQ(GamePlayManager::enemysOfWave, 27);
    GamePlayManager::Arenalevel();
    EXPECT_EQ(GamePlayManager::waveOfArena, 1);
    EXPECT_EQ(GamePlayManager::enemysOfWave, 27);
}

TEST(CrystalChance, GrowsWithLuckToTwentyFiveInOneHundredAndOne) {
    const struct {
        int lucky, below;
    } cases[] = {{0, 10}, {1, 11}, {14, 24}, {15, 25}, {40, 25}, {2147483647, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lucky " + std::to_string(c.lucky));
        EXPECT_EQ(Srystall::Chance(c.lucky), c.below);
    }
}

} // namespace

namespace {

TEST(KillReplacement, ADemonRoomUntilClearedAndAnArenaWaveWithEnemiesToPlace) {
    using LevelType = Level::LevelType;
    const struct {
        const char* what;
        LevelType type;
        bool sweep;
        int killsBefore, placed, wave;
        bool replaced;
    } cases[] = {
        {"demon room, demon alive", LevelType::demonLevel, false, 0, 0, 0, true},
        {"demon room, demon dead", LevelType::demonLevel, true, 0, 0, 0, false},
        {"common room", LevelType::commonLevel, false, 0, 0, 0, false},
        {"boss room", LevelType::bossLevel, false, 0, 0, 0, false},
        {"arena, more to place", LevelType::arena, false, 3, 10, 25, true},
        {"arena, every enemy placed", LevelType::arena, false, 3, 25, 25, false},
        {"arena, the wave's last kill", LevelType::arena, false, 24, 24, 25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GamePlayManager::ResetStatics();
        GamePlayManager::level.levelType = c.type;
        GamePlayManager::level.isSweep = c.sweep;
        GamePlayManager::leftEnemiesArena = c.killsBefore;
        GamePlayManager::checkAreneEnemys = c.placed;
        GamePlayManager::enemysOfWave = c.wave;
        EXPECT_EQ(drop::countKill(0).replace, c.replaced);
    }
}

} // namespace
