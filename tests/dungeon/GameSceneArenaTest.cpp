// The arena of the real game scene headless: a new hero runs through the arena door into the
// first wave, and what its kills pay shows on the HUD.

#include "combat/Damage.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gamescene::kFrame;

class GameSceneArena : public gamescene::GameSceneTest {
protected:
    GameSceneArena() : GameSceneTest("arena") {}
    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        if (auto* health = hero->getComponent<PlayerHelth>()) health->currentHelth = 1'000'000;
    }
    // Across the hall, through the arena door and into the ring, as the stick would take him.
    void enterArena() { runThrough({{-5, 0, 16}, {-10.5f, 0, 16}, {-14, 0, 16}}); }
};

TEST_F(GameSceneArena, KillsInTheFirstWavePayScoreAndTheHudShowsIt) {
    enterArena();
    ASSERT_EQ(GamePlayManager::level.levelType, Level::LevelType::arena);
    ASSERT_EQ(GamePlayManager::waveOfArena, 0);
    // Past the half second in which the wave's enemies wake and take their statistics.
    for (int i = 0; i < 40; ++i)
        frame(0, 0);
    const std::vector<engine::GameObject*> enemies = livingEnemies();
    ASSERT_FALSE(enemies.empty());
    for (engine::GameObject* enemy : enemies)
        ASSERT_EQ(enemy->getComponent<EnemyScript>()->enemyType, EnemyScript::EnemyType::skelet);

    const PlayerClass& record = *HeroInformation::player;
    const std::int32_t before = record.score;
    const std::int32_t medal = record.medal->value;
    // Three skeletons struck down; the first wave holds nothing else.
    for (std::size_t i = 0; i < 3; ++i)
        enemies[i]->sendMessage("Damage", Damage{.damage = 1'000'000});
    for (int i = 0; i < 90; ++i) // the count-up runs half a second
        frame(0, 0);

    const std::int32_t each = 90 * 250; // a skeleton's score in the first two waves
    const std::int32_t paid = 3 * (each + each * medal / 100);
    EXPECT_EQ(record.score - before, paid);
    ASSERT_TRUE(HeroInformation::score);
    EXPECT_EQ(HeroInformation::score->text, std::to_string(record.score));
}

} // namespace
