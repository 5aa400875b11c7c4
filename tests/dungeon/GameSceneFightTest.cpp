// A new hero fights room 0 of the real game scene headless, played only through the input layer
// as a sensible player would: stick toward the nearest skeleton, attack held once it is close.
// With a fixed random source he must clear the room and live.

#include "app/GameApp.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "hero/HeroInformation.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using gamescene::kFrame;
// Closer than this the player holds attack.
constexpr float kSwingDistance = 2.5f;

struct FightResult {
    bool heroAlive = false;
    int enemiesLeft = 0;
    int kills = 0;
    int blowsTaken = 0;
    float seconds = 0;
    std::int32_t helthLeft = 0;

    std::string summary() const {
        return "alive " + std::to_string(heroAlive) + ", " + std::to_string(kills) + " kills, " +
               std::to_string(enemiesLeft) + " left, " + std::to_string(blowsTaken) +
               " blows taken, " + std::to_string(helthLeft) + " helth left after " +
               std::to_string(seconds) + " s";
    }
};

class GameSceneFight : public gamescene::GameSceneTest {
protected:
    GameSceneFight() : GameSceneTest("fight") {}
    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        // A fixed draw for the whole fight, whatever the opening drew.
        engine::Random::reset(20261224);
        helth = hero->getComponent<PlayerHelth>();
        ASSERT_NE(helth, nullptr);
    }
    // Turns to the nearest living enemy and swings once it is close, until the room is clear,
    // the hero is dead, or a minute has passed.
    FightResult fight() {
        FightResult r;
        const std::size_t start = livingEnemies().size();
        std::int32_t last = helth->currentHelth;
        for (; r.seconds < 60 && HeroInformation::alive; r.seconds += kFrame) {
            const std::vector<engine::GameObject*> enemies = livingEnemies();
            if (enemies.empty()) break;
            engine::GameObject* nearest = nullptr;
            float best = 0;
            for (engine::GameObject* enemy : enemies) {
                engine::Vec3 to = enemy->transform().position() - at();
                to.y = 0;
                if (!nearest || to.length() < best) nearest = enemy, best = to.length();
            }
            engine::Vec3 to = nearest->transform().position() - at();
            to.y = 0;
            to = to.lengthSquared() > 1e-6f ? to.normalized() : hero->transform().forward();
            frame(to.x, to.z, best < kSwingDistance);
            if (helth->currentHelth < last) ++r.blowsTaken;
            last = helth->currentHelth;
        }
        frame(0, 0, false);
        r.heroAlive = HeroInformation::alive;
        r.enemiesLeft = static_cast<int>(livingEnemies().size());
        r.kills = static_cast<int>(start) - r.enemiesLeft;
        r.helthLeft = helth->currentHelth;
        return r;
    }

    PlayerHelth* helth = nullptr;
};

TEST_F(GameSceneFight, ANewHeroWhoTurnsToTheNearestSkeletonAndSwingsClearsRoomZero) {
    runThrough(
        {{0, 0, 23}, world->find("Rooms/Room0")->transform().position() + engine::Vec3{0, 0, -5}});
    ASSERT_EQ(GamePlayManager::level.index, 0);
    ASSERT_EQ(livingEnemies().size(), 10u);

    const FightResult r = fight();
    // The last one's death takes a moment before the room counts as cleared.
    for (int i = 0; i < 120; ++i)
        frame(0, 0, false);
    EXPECT_TRUE(r.heroAlive) << r.summary();
    EXPECT_EQ(r.enemiesLeft, 0) << r.summary();
    EXPECT_TRUE(GamePlayManager::level.isSweep) << r.summary();
}

} // namespace
