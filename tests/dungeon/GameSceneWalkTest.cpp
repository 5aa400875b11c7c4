// A new hero walks the real game scene headless, steered only through the run axes as a player's
// stick or keys would: from the start point across the entrance hall into room 0, which fills
// with its enemies, and, once they are dead, on through the door into room 1; through the arena
// door into the first wave; and, while the fifth quest is current, from the cleared boss room's
// teleporter into the demon wing.

#include "app/GameApp.h"
#include "combat/Damage.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/Door.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "dungeon/SetEnemyRoom.h"
#include "dungeon/Teleporter.h"
#include "dungeon/enemyTimer.h"
#include "hero/HeroInformation.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/storage/StoredSettings.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using gamescene::kFrame;

class GameSceneWalk : public gamescene::GameSceneTest {
protected:
    GameSceneWalk() : GameSceneTest("walk") {}
    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        // Nothing in these walks may end in death: the hero only has to get where he is going.
        if (auto* health = hero->getComponent<PlayerHelth>()) health->currentHelth = 1'000'000;
    }
    const engine::Collider& volumeOf(int room) const {
        return *world->find("Rooms")
                    ->child(static_cast<std::size_t>(room))
                    ->getComponent<engine::Collider>();
    }
    bool allIn(int room, const std::vector<engine::GameObject*>& enemies) const {
        for (engine::GameObject* enemy : enemies)
            if (!volumeOf(room).bounds().contains(enemy->transform().position() +
                                                  engine::Vec3{0, 1, 0}))
                return false;
        return true;
    }
    // The enemies the ten places have put into the world.
    std::vector<engine::GameObject*> activeEnemies() const {
        std::vector<engine::GameObject*> out;
        for (RandomEnemy* place : world->findComponents<RandomEnemy>(true))
            for (const auto& enemy : place->enemys)
                if (enemy && enemy->activeSelf()) out.push_back(enemy.get());
        return out;
    }
};

TEST_F(GameSceneWalk, FromTheStartPointIntoRoomZeroWhichFillsWithEnemies) {
    EXPECT_EQ(at(), GamePlayManager::kStartPoint);
    EXPECT_FALSE(GamePlayManager::isLevel);
    EXPECT_TRUE(activeEnemies().empty()) << "the dungeon is quiet before the first room";

    // Up the hall to the open doorway, then a few steps into the room.
    const engine::Vec3 doorway{0, 0, 23};
    const engine::Vec3 inside =
        world->find("Rooms/Room0")->transform().position() + engine::Vec3{0, 0, -5};
    runThrough({doorway, inside});
    ASSERT_LT((at() - inside).length(), 0.6f) << "the hero ran there on his own feet";

    EXPECT_TRUE(GamePlayManager::isLevel);
    EXPECT_TRUE(GamePlayManager::inside);
    EXPECT_EQ(GamePlayManager::level.index, 0);
    EXPECT_EQ(GamePlayManager::level.levelType, Level::LevelType::commonLevel);
    const std::vector<engine::GameObject*> enemies = activeEnemies();
    ASSERT_EQ(enemies.size(), 10u) << "one enemy from every place";
    for (engine::GameObject* enemy : enemies) {
        // A new hero has no quest yet: room 0 holds skeletons only, all of them in the room.
        EXPECT_EQ(enemy->getComponent<EnemyScript>()->enemyType, EnemyScript::EnemyType::skelet);
        EXPECT_TRUE(
            volumeOf(0).bounds().contains(enemy->transform().position() + engine::Vec3{0, 1, 0}))
            << enemy->name();
    }
}

TEST_F(GameSceneWalk, OnceRoomZerosEnemiesAreDeadTheHeroWalksThroughItsDoorIntoRoomOne) {
    const engine::Vec3 room0 = world->find("Rooms/Room0")->transform().position();
    runThrough({{0, 0, 23}, room0 + engine::Vec3{0, 0, -5}});
    ASSERT_EQ(GamePlayManager::level.index, 0);
    ASSERT_EQ(activeEnemies().size(), 10u);

    // Ten killing blows, as his sword would deal them; the room counts down to cleared.
    for (engine::GameObject* enemy : activeEnemies())
        enemy->sendMessage("Damage", Damage{.damage = 1'000'000});
    for (int i = 0; i < 60; ++i)
        frame(0, 0);
    EXPECT_TRUE(activeEnemies().empty());
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 0);
    ASSERT_TRUE(GamePlayManager::level.isSweep);

    Door* door = world->find("Doors/Door0")->getComponent<Door>();
    ASSERT_NE(door, nullptr);
    const engine::Vec3 doorway = door->transform().position();
    const engine::Vec3 room1 = world->find("Rooms/Room1")->transform().position();
    runThrough({doorway + engine::Vec3{0, 0, -2}, room1 + engine::Vec3{0, 0, -5}});
    ASSERT_LT((at() - (room1 + engine::Vec3{0, 0, -5})).length(), 0.6f)
        << "the door let him through";
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_FALSE(GamePlayManager::level.isSweep);
    EXPECT_FALSE(door->open) << "room 1 shuts the door behind him";
    EXPECT_EQ(activeEnemies().size(), 10u);
    for (engine::GameObject* enemy : activeEnemies())
        EXPECT_TRUE(
            volumeOf(1).bounds().contains(enemy->transform().position() + engine::Vec3{0, 1, 0}))
            << enemy->name();
}

TEST_F(GameSceneWalk, ThroughTheArenaDoorInTheHallTheFirstWaveComes) {
    engine::GameObject* arena = world->find("Rooms/Arena");
    ASSERT_NE(arena, nullptr);
    // Across the hall between the west pillars, through the arena door, into the ring.
    runThrough({{-5, 0, 16}, {-10.5f, 0, 16}, {-14, 0, 16}});
    ASSERT_LT((at() - engine::Vec3{-14, 0, 16}).length(), 0.6f) << "the arena door let him in";
    EXPECT_EQ(GamePlayManager::level.levelType, Level::LevelType::arena);
    EXPECT_EQ(GamePlayManager::level.index, arena->siblingIndex());
    EXPECT_EQ(GamePlayManager::waveOfArena, 0);
    EXPECT_GE(GamePlayManager::enemysOfWave, 25);
    EXPECT_LE(GamePlayManager::enemysOfWave, 29);
    const std::vector<engine::GameObject*> enemies = activeEnemies();
    EXPECT_EQ(enemies.size(), 10u);
    EXPECT_TRUE(allIn(arena->siblingIndex(), enemies));
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 10);
    // He passed the enemy timer's volume at the door: its three-minute count has begun.
    EXPECT_TRUE(world->find("EnemyTimer")->getComponent<enemyTimer>()->isHere);
}

TEST_F(GameSceneWalk, WhileTheFifthQuestIsCurrentTheBossRoomsTeleporterOpensTheDemonWing) {
    engine::StoredSettings::current().setInt("QUEST_COUNT", 5);
    const engine::Vec3 room8 = world->find("Rooms/Room8")->transform().position();
    hero->transform().setPosition(room8 + engine::Vec3{0, 0, -5});
    runThrough({room8 + engine::Vec3{0, 0, -4}});
    ASSERT_EQ(GamePlayManager::level.index, 8);
    ASSERT_EQ(GamePlayManager::level.levelType, Level::LevelType::bossLevel);
    // The boss room cleared (as its tenth kill does once the fifth quest is current), its
    // teleporter comes on; the hero runs onto it.
    for (engine::GameObject* enemy : activeEnemies())
        enemy->sendMessage("Damage", Damage{.damage = 1'000'000});
    for (int i = 0; i < 300; ++i)
        frame(0, 0);
    ASSERT_TRUE(GamePlayManager::level.isSweep);
    engine::GameObject* pad = world->find("Teleporter");
    ASSERT_NE(pad, nullptr) << "the teleporter shows when the boss room is cleared";
    runThrough({pad->transform().position()});
    const float delay = pad->getComponent<Teleporter>()->timeDelay;
    for (float t = 0; t < delay + 1.5f; t += kFrame)
        frame(0, 0);

    const engine::Vec3 arrival = world->find("DemonArrival")->transform().position();
    EXPECT_LT((at() - arrival).length(), 0.6f);
    EXPECT_EQ(GamePlayManager::level.index, 9);
    EXPECT_EQ(GamePlayManager::level.levelType, Level::LevelType::demonLevel);
    const std::vector<engine::GameObject*> enemies = activeEnemies();
    EXPECT_EQ(enemies.size(), 10u);
    EXPECT_TRUE(allIn(9, enemies));
    int demons = 0;
    for (engine::GameObject* enemy : enemies)
        demons += enemy->getComponent<EnemyScript>()->enemyType == EnemyScript::EnemyType::demon;
    EXPECT_EQ(demons, 1) << "the wing's demon is among them";
}

} // namespace
