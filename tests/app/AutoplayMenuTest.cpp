// The autoplay bot in the menu, as the program plays it: a stored hero with crystals, gold, swords
// and artifacts is set up through the save tool, the bot plays the game scene for a while from
// the hall (where no enemy calls it away), and the stored record shows what its presses bought.

#include "platform/storage/StoredSettings.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

class AutoplayMenuTest : public ::testing::Test {
protected:
    std::string data() const { return (dir.path() / "data").string(); }

    // The hero the game scene stores on its first frame, changed by `change` and stored back.
    void storeHero(const std::function<void(nlohmann::json&)>& change) {
        ASSERT_EQ(testsupport::runProgram(DUNGEON_PROGRAM,
                                          {"--headless", "--scene", "GameScene", "--frames", "5",
                                           "--data-dir", data(), "--log-level", "error"},
                                          {{"SDL_AUDIODRIVER", "dummy"}})
                      .code,
                  0);
        nlohmann::json hero = shownHero();
        hero.erase("characterList");            // the named characteristics stand for it
        hero["settings"]["firstStart"] = false; // no welcome bonus to muddle the sums
        change(hero);
        const std::string file = dir.write("hero.json", hero.dump()).string();
        testsupport::Outcome stored = testsupport::runProgram(
            "/bin/sh", {"-c", std::string("\"$0\" store --data-dir \"$1\" < \"$2\""),
                        DUNGEON_SAVE_PROGRAM, data(), file});
        ASSERT_EQ(stored.code, 0) << stored.output;
        // He has met the NPC already: the greeting's sword and artifact would muddle the lists.
        std::unique_ptr<engine::StoredSettings> settings =
            engine::StoredSettings::open(dir.path() / "data" / "settings.db");
        ASSERT_NE(settings, nullptr);
        settings->setInt("QUEST_COUNT", 1);
    }
    nlohmann::json shownHero() {
        testsupport::Outcome shown =
            testsupport::runProgram(DUNGEON_SAVE_PROGRAM, {"show", "--data-dir", data()});
        EXPECT_EQ(shown.code, 0) << shown.output;
        return nlohmann::json::parse(shown.output, nullptr, false);
    }
    // Plays the game scene from the hall; the record as the run left it.
    nlohmann::json playAWhile(double minutes) {
        testsupport::Outcome run = testsupport::runProgram(
            DUNGEON_PROGRAM,
            {"--headless", "--autoplay", "--scene", "GameScene", "--seed", "5", "--max-minutes",
             std::to_string(minutes), "--data-dir", data(), "--log-level", "error"},
            {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(run.code, 0) << run.output;
        return shownHero();
    }
    testsupport::TempDir dir{"autoplay-menu"};
};

int value(const nlohmann::json& hero, const char* characteristic) {
    return hero[characteristic]["value"].get<int>();
}

// Upgrade steps bought on top of a new hero's characteristics.
int stepsBought(const nlohmann::json& hero) {
    struct Start {
        const char* name;
        int value, step;
    };
    int steps = 0;
    for (const Start& s : std::vector<Start>{{"fire", 0, 1},
                                             {"ice", 0, 1},
                                             {"electricity", 0, 1},
                                             {"death", 0, 1},
                                             {"attack", 1, 1},
                                             {"helth", 100, 10},
                                             {"armor", 1, 1},
                                             {"accurcy", 45, 1},
                                             {"miner", 0, 1},
                                             {"jesus", 25, 1},
                                             {"medal", 0, 50},
                                             {"lucky", 1, 1}})
        steps += (hero[s.name]["bonus"].get<int>() - s.value) / s.step;
    return steps;
}

TEST_F(AutoplayMenuTest, SpendsEveryCrystalAndTheGoldForMoreHealthAndAttackFirst) {
    storeHero([](nlohmann::json& hero) {
        hero["experiencePoint"] = 9;
        hero["gold"] = 3200;
    });
    const nlohmann::json hero = playAWhile(0.4);
    ASSERT_TRUE(hero.is_object());
    // The gem shop's pack of 100 for 3000 gold, and then every crystal into a characteristic.
    EXPECT_EQ(hero["gold"], 200);
    EXPECT_EQ(hero["experiencePoint"], 0);
    EXPECT_EQ(stepsBought(hero), 109) << hero.dump();
    // Health and attack lead; every skill's element reached its unlock value on the way.
    EXPECT_GE(value(hero, "helth"), 400);
    EXPECT_GE(value(hero, "attack"), 15);
    EXPECT_GE(value(hero, "armor"), 8);
    for (const char* element : {"fire", "ice", "death"})
        EXPECT_GE(value(hero, element), 2) << element;
    EXPECT_GE(value(hero, "electricity"), 4);
}

TEST_F(AutoplayMenuTest, KeepsTheGoldWhenEveryCharacteristicIsAtItsCap) {
    storeHero([](nlohmann::json& hero) {
        for (auto& [name, c] : hero.items())
            if (c.is_object() && c.contains("maxValue")) c["value"] = c["bonus"] = c["maxValue"];
        hero["gold"] = 3500;
    });
    const nlohmann::json hero = playAWhile(0.1);
    ASSERT_TRUE(hero.is_object());
    // No crystals bought for rows that cannot take them; the launch's three stay unspent.
    EXPECT_EQ(hero["gold"], 3500);
    EXPECT_EQ(hero["experiencePoint"], 3);
}

TEST_F(AutoplayMenuTest, TakesTheBestSwordHisLevelAllowsAndWearsTheBestArtifact) {
    storeHero([](nlohmann::json& hero) {
        hero["playerLevel"] = 3;
        // Swords 1 to 3 hit ever harder; sword 3 asks for level 5.
        hero["inventorySword"] = {0, 3, 1, 2};
        hero["currentSwordIndex"] = 0;
        // Attack +2, health +120 (level 10) and health +50: the last is the best he may wear.
        hero["inventoryArtifacte"] = {0, 13, 1};
        hero["currentArtifactes"] = nlohmann::json::array();
        hero["cellArtifactes"] = 1;
    });
    const nlohmann::json hero = playAWhile(0.3);
    ASSERT_TRUE(hero.is_object());
    EXPECT_EQ(hero["currentSwordIndex"], 2);
    EXPECT_EQ(hero["currentArtifactes"], nlohmann::json({1}));
    EXPECT_EQ(hero["cellArtifactes"], 0);
    // With cells still to open at higher levels, the rest is kept, not sold.
    EXPECT_EQ(hero["inventoryArtifacte"], nlohmann::json({0, 13}));
    EXPECT_EQ(value(hero, "helth") - hero["helth"]["bonus"].get<int>(), 50);
}

TEST_F(AutoplayMenuTest, SwapsAWornArtifactForABetterOneAndSellsWhatNoCellWillHold) {
    storeHero([](nlohmann::json& hero) {
        // Level 6: three cells open and filled (health +50 twice, attack +2), two still locked.
        hero["playerLevel"] = 6;
        hero["currentArtifactes"] = {1, 1, 0};
        hero["cellArtifactes"] = 0;
        // Attack +2 (60 gold), prospecting +3 (100), luck +2 (120), accuracy +5 (90).
        hero["inventoryArtifacte"] = {0, 4, 5, 3};
        hero["gold"] = 0;
    });
    const nlohmann::json hero = playAWhile(0.3);
    ASSERT_TRUE(hero.is_object());
    // Accuracy +5 takes the cell of the weaker attack +2; the two attack artifacts are kept for
    // the cells that open later, prospecting and luck are sold.
    EXPECT_EQ(hero["currentArtifactes"], nlohmann::json({1, 1, 3}));
    EXPECT_EQ(hero["inventoryArtifacte"], nlohmann::json({0, 0}));
    EXPECT_EQ(hero["cellArtifactes"], 0);
    EXPECT_EQ(hero["gold"], 220);
}

TEST_F(AutoplayMenuTest, ScrollsTheListsToRowsBelowTheirFoldAndSellsAllAtTheTopLevel) {
    storeHero([](nlohmann::json& hero) {
        hero["playerLevel"] = 15;
        hero["inventorySword"] = {0, 1, 2, 3, 4, 5, 6, 7};
        hero["currentSwordIndex"] = 0;
        // Armour +2 (70 gold each) in more rows than the panel starts with and, in the last
        // row, health +120.
        std::vector<int> carried(21, 2);
        carried.push_back(13);
        hero["inventoryArtifacte"] = carried;
        hero["currentArtifactes"] = nlohmann::json::array();
        hero["cellArtifactes"] = 1;
        hero["gold"] = 0;
    });
    const nlohmann::json hero = playAWhile(0.2);
    ASSERT_TRUE(hero.is_object());
    EXPECT_EQ(hero["currentSwordIndex"], 7);
    EXPECT_EQ(hero["currentArtifactes"], nlohmann::json({13}));
    // Every cell is open at level 15: nothing is kept back for a later one.
    EXPECT_EQ(hero["inventoryArtifacte"], nlohmann::json::array());
    EXPECT_EQ(hero["gold"], 21 * 70);
}

} // namespace
