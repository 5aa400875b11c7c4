// The chests the enemies drop, in the headless dungeon test scene: a slain monster's place shows
// its steampunk chest at the body, the hero moving on to the next room hides it for good, and in a
// cleared room his kick opens it for five times the gold before it vanishes.

#include "combat/EnemyDamage.h"
#include "combat/EnemyManager.h"
#include "dungeon/Chest.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/SelectEnemyPos.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/fx/ParticleEffect.h"
#include "tests/dungeon/DungeonSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using dungeontest::DungeonSceneFixture;
using LevelType = Level::LevelType;

class DroppedChestFlow : public DungeonSceneFixture {
protected:
    // Place `p`'s chest `i` (0 a monster's or lich's, 1 a boss's).
    Chest& dropped(int p, int i) const {
        const EnemyManager* banks = place(p).gameObject().getComponent<EnemyManager>();
        return *banks->chestBoss[static_cast<std::size_t>(i)]->getComponent<Chest>();
    }
    // Room 0 is entered, then refilled with one monster at place 0 and skeletons elsewhere.
    engine::GameObject& monsterInRoom0() {
        walkTo(0);
        SelectEnemyPos::enemyTr = roomScript(0).enemyPosition;
        GamePlayManager::level.enemyType = {0, 1, 0, 0, 0};
        force({{2, 4, 2}}); // the monster's slot
        EnemyEvent::EnemyEventSystem(0);
        RandomEnemy& group = place(0);
        return *group.enemys[static_cast<std::size_t>(group.index)];
    }
    void slay(engine::GameObject& body) {
        force({{1, 100, 100}}); // no gold falls; the score is paid
        EnemyDamage* damage = body.getComponent<EnemyDamage>();
        damage->startRoutine(damage->Death());
        frames(20);
    }
};

TEST_F(DroppedChestFlow, AMonstersChestLeftUnopenedIsHiddenWhenTheHeroMovesOnAndStaysHidden) {
    Chest& chest = dropped(0, 0);
    EXPECT_EQ(chest.chestType, Chest::ChestType::ChestSteampunk);
    EXPECT_FALSE(chest.gameObject().activeSelf()) << "hidden from its first frame";
    engine::GameObject& monster = monsterInRoom0();
    const engine::Vec3 body = monster.transform().position();
    slay(monster);
    EXPECT_FALSE(monster.activeSelf());
    ASSERT_TRUE(chest.gameObject().activeSelf()) << "shown at the monster's feet";
    EXPECT_LT(engine::distance(chest.transform().position(), body), 1e-4f);
    EXPECT_TRUE(chest.spark->isPlaying());
    EXPECT_FALSE(dropped(0, 1).gameObject().activeSelf());

    stepOutOf(0);
    walkTo(1);
    EXPECT_FALSE(chest.gameObject().activeSelf());
    frames(600);
    EXPECT_FALSE(chest.gameObject().activeSelf());
}

TEST_F(DroppedChestFlow, InAClearedRoomTheMonstersChestOpensForFiveTimesTheGoldThenVanishes) {
    Chest& chest = dropped(0, 0);
    slay(monsterInRoom0());
    ASSERT_TRUE(chest.gameObject().activeSelf());
    EnemyEvent::EnemyEventSystem(1); // the rest of the room stands still
    GamePlayManager::level.isSweep = true;

    PlayerClass& record = *HeroInformation::player;
    const std::int32_t before = record.gold;
    const std::int32_t paid =
        Chest::PaidGold(Chest::ChestType::ChestSteampunk, record, 15, GamePlayManager::level.index);
    const std::int32_t atOnce = Chest::BonusBelow(Chest::ChestType::ChestSteampunk, record);
    force({{1, 100, atOnce}, {10, 15, 15}});
    chest.gameObject().sendMessage("Open"); // the hero's kick
    frames(60);
    EXPECT_EQ(rolls->remaining(), 0u);
    EXPECT_EQ(record.gold, before + paid);
    EXPECT_EQ(paid % 5, 0);
    EXPECT_TRUE(chest.gameObject().activeSelf());
    frames(5 * 60);
    EXPECT_FALSE(chest.gameObject().activeSelf()) << "5.5 s after the kick";
}

} // namespace
