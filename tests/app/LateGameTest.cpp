// The end of the first cycle as the autoplay bot plays it in the real game scene: a seasoned
// hero on the fifth quest, stored and launched again, clears the boss room by ten kills, is
// carried by its teleporter into the sealed demon wing, kills the demon, takes the last
// teleporter and starts the second cycle at the entrance.
//
// The walk through rooms 0 to 7 (minutes of play that other suites cover) is skipped: the hero
// is set down inside the boss room, past its door, as a teleport would set him.

#include "app/AutoplayBot.h"
#include "app/AutoplayWatch.h"
#include "app/GameApp.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Level.h"
#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "hero/PlayerClass.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/StoredSettings.h"
#include "shell/GameController.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The boss room, the seal between it and the demon wing, and the entrance (GameScene.json).
constexpr engine::Vec3 kInsideBossRoom{0, 0, 171};
constexpr float kSealZ = 186;
constexpr engine::Vec3 kEntrance{2, 0, 10};
constexpr int kMostFrames = 4 * 60 * 60; // four game minutes; a run takes about one

app::Options headless(const testsupport::TempDir& data, int frames) {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = "GameScene";
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    o.seed = 5;
    return o;
}

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A hero who has played the first four quests and spent well: the best sword in hand, attack
// and armour at their caps, skills open (the heal among them) and good luck.
void season(PlayerClass& hero) {
    hero.playerLevel = 15;
    for (int sword = 1; sword < 8; ++sword)
        hero.inventorySword.push_back(sword);
    hero.currentSwordIndex = 7;
    hero.indicatorSwordList = 8;
    // Bought, so `bonus` as well as `value`: the game works the value out again from it.
    const auto buy = [](const CharacteristicRef& c, std::int32_t v) { c->bonus = c->value = v; };
    buy(hero.attack, 99);
    buy(hero.armor, 99);
    buy(hero.helth, 999);
    buy(hero.accurcy, 80);
    buy(hero.electricity, 20);
    for (const CharacteristicRef* c : {&hero.fire, &hero.ice, &hero.death})
        buy(*c, 10);
    buy(hero.lucky, 25);
    buy(hero.jesus, 55);
    // Four teleports taken in the first cycle, one per boss.
    hero.dungeonLevel = 4;
}

} // namespace

TEST(LateGame, AHeroOnTheFifthQuestReachesTheDemonWingAndTheSecondCycle) {
    testsupport::TempDir data{"lategame"};
    {
        // The first launch makes and stores a new hero; he is seasoned and stored again with the
        // quest keys of a hero whose fourth quest has just been reported.
        app::GameApp game(headless(data, 5), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        ASSERT_NE(HeroInformation::player, nullptr);
        season(*HeroInformation::player);
        GameController::PlayerSave();
        engine::StoredSettings& store = engine::StoredSettings::current();
        store.setInt("QUEST_COUNT", 5);
        for (const char* done : {"QUEST_1", "QUEST_2", "QUEST_3", "QUEST_4"})
            store.setInt(done, 2);
    }
    engine::StaticState::resetAll();

    app::GameApp game(headless(data, 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* hero = world.find("player");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(HeroInformation::player, nullptr);
    ASSERT_EQ(HeroInformation::player->dungeonLevel, 4) << "the stored hero was loaded";
    hero->transform().setPosition(kInsideBossRoom);
    if (engine::GameObject* rig = world.find("Cameras"))
        rig->transform().setPosition(kInsideBossRoom);

    engine::Input& input = engine::Input::current();
    app::AutoplayBot bot(world, input, 5);
    std::ostringstream events;
    app::AutoplayWatch watch(events);
    bool inWing = false;   // the demon room current, with the hero beyond the seal
    bool walkedIn = false; // the demon room counted him in before any teleport
    int frame = 0;
    while (HeroInformation::player->gameLevel < 2 && frame < kMostFrames) {
        ++frame;
        bot.beforeFrame();
        input.beginFrame(kFrame);
        world.step(kFrame);
        watch.afterFrame(world, frame, frame * kFrame);
        const bool wing = GamePlayManager::isLevel && GamePlayManager::level.index == 9 &&
                          GamePlayManager::level.levelType == Level::LevelType::demonLevel;
        if (wing && watch.tally().teleports == 0) walkedIn = true;
        if (wing && hero->transform().position().z > kSealZ) inWing = true;
    }
    const std::string lines = events.str();
    ASSERT_EQ(HeroInformation::player->gameLevel, 2) << "in " << frame << " frames:\n" << lines;

    EXPECT_NE(lines.find("room entered: 8 (bossLevel"), std::string::npos) << lines;
    EXPECT_NE(lines.find("room cleared: 8"), std::string::npos) << lines;
    EXPECT_NE(lines.find("room entered: 9 (demonLevel"), std::string::npos) << lines;
    EXPECT_NE(lines.find("room cleared: 9"), std::string::npos) << lines;
    EXPECT_TRUE(inWing);
    EXPECT_FALSE(walkedIn) << "the demon wing is sealed: only the teleporter leads in";
    // Ten kills clear the boss room on the fifth quest; the demon's death clears the wing.
    EXPECT_GE(watch.tally().kills.count("demon") ? watch.tally().kills.at("demon") : 0, 1);
    EXPECT_EQ(watch.tally().teleports, 2) << lines;

    // The second cycle begins at the entrance, with the dungeon levels counted from 0 again.
    EXPECT_EQ(HeroInformation::player->dungeonLevel, 0);
    EXPECT_LT(flatDistance(hero->transform().position(), kEntrance), 1.0f);
    engine::StoredSettings& store = engine::StoredSettings::current();
    EXPECT_EQ(store.getInt("QUEST_5"), 2) << "the NPC has the fifth quest to hear";
    EXPECT_EQ(store.getInt("QUEST_COUNT"), 5);
    // The teleporter saved the hero on arrival.
    ObjectSerialization::LoadResult saved = ObjectSerialization::Load(HeroInformation::kSaveKey);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.player->gameLevel, 2);
    EXPECT_EQ(saved.player->dungeonLevel, 0);
}
