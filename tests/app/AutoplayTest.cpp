// The autoplay bot as the program runs it: its command line, the event lines and the JSON report
// of a run through the test dungeon, and a fixed seed playing the same game twice.

#include "app/AutoplayWatch.h"
#include "app/CommandLine.h"
#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct LineCase {
    std::vector<std::string> args;
    std::string error; // empty: the line is accepted
};

TEST(AutoplayCommandLineTest, AcceptsTheBotsOptionsOnlyWhereTheyMakeSense) {
    for (const LineCase& c : std::vector<LineCase>{
             {{"--headless", "--autoplay"}, ""},
             {{"--headless", "--autoplay", "--until", "quest1", "--max-minutes", "12.5"}, ""},
             {{"--headless", "--autoplay", "--until=cycle2", "--seed", "7"}, ""},
             {{"--autoplay"}, "add --headless"},
             {{"--headless", "--autoplay", "--until", "boss"}, "bad value \"boss\""},
             {{"--headless", "--until", "arena1"}, "--until needs --autoplay"},
             {{"--headless", "--autoplay", "--max-minutes", "0"}, "bad value \"0\""},
             {{"--headless", "--autoplay", "--max-minutes", "-3"}, "bad value \"-3\""},
         }) {
        SCOPED_TRACE(c.args.back());
        app::ParseResult parsed = app::parseCommandLine(c.args);
        if (c.error.empty()) {
            ASSERT_TRUE(parsed.options) << parsed.error;
            EXPECT_TRUE(parsed->autoplay);
            // The bot plays until its goal or its minutes, not for the headless 600 frames.
            EXPECT_EQ(parsed->frames, -1);
        } else {
            EXPECT_FALSE(parsed.options);
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
    app::ParseResult parsed = app::parseCommandLine(
        {"--headless", "--autoplay", "--until", "quest1", "--max-minutes", "12.5"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed->until, "quest1");
    EXPECT_DOUBLE_EQ(parsed->maxMinutes, 12.5);
}

// The event lines tell a hero who got up where he fell from one the run sent back to the start.
TEST(AutoplayWatchTest, TellsAResurrectionFromAStartAtTheEntrance) {
    engine::StaticState::resetAll();
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    ASSERT_NE(store, nullptr);
    engine::StoredSettings::setCurrent(store.get());
    engine::World world;
    engine::GameObject& hero = world.createObject("player");
    std::ostringstream lines;
    app::AutoplayWatch watch(lines);
    std::int64_t frame = 0;
    const auto step = [&] {
        ++frame;
        watch.afterFrame(world, frame, double(frame) / 60.0);
    };
    HeroInformation::alive = true;
    step();
    struct Fall {
        engine::Vec3 upAt;
        const char* line;
    } const falls[] = {{{0, 0, 70}, "resurrected"}, {{2, 0, 10}, "started again at the entrance"}};
    for (const Fall& fall : falls) {
        SCOPED_TRACE(fall.line);
        hero.transform().setPosition({0, 0, 70});
        HeroInformation::alive = false;
        step();
        step(); // the end panel waits for a press
        hero.transform().setPosition(fall.upAt);
        HeroInformation::alive = true;
        step();
        EXPECT_NE(lines.str().find(fall.line), std::string::npos) << lines.str();
    }
    EXPECT_EQ(watch.tally().deaths, 2);
    EXPECT_EQ(watch.tally().resurrections, 1);
    EXPECT_EQ(watch.tally().restarts, 1);
    engine::StoredSettings::setCurrent(nullptr);
    engine::StaticState::resetAll();
}

// The run's report: the last line the program printed.
nlohmann::json reportOf(const std::string& output) {
    std::istringstream lines(output);
    nlohmann::json report;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("{")) report = nlohmann::json::parse(line, nullptr, false);
    return report;
}

int totalKills(const nlohmann::json& report) {
    int kills = 0;
    for (const auto& [kind, count] : report["kills"].items())
        kills += count.get<int>();
    return kills;
}

class AutoplayProgramTest : public ::testing::Test {
protected:
    // The game's content with the test dungeon in the build list, so the bot can be sent there:
    // every folder linked, only the scene list our own.
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path real = DUNGEON_CONTENT_DIR;
        const fs::path content = dir.path() / "content";
        fs::create_directories(content / "Scenes");
        for (const fs::directory_entry& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "Scenes")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "Scenes"))
            if (entry.path().filename() != "BuildList.json")
                fs::create_symlink(entry.path(), content / "Scenes" / entry.path().filename());
        dir.write("content/Scenes/BuildList.json",
                  R"({"scenes": ["Loading", "GameScene", "Ondrak", "DungeonTest"]})");
        contentDir = content.string();
    }
    std::string contentDir;

    // A hero strong enough for the test dungeon's rooms: the one the game scene stores on its first
    // frame, with attack, health and armour raised through the save tool, as a player's upgrades
    // would, and holding `keys`.
    void storeSeasonedHero(const std::string& data, int keys = 0) {
        ASSERT_EQ(testsupport::runProgram(DUNGEON_PROGRAM,
                                          {"--headless", "--scene", "GameScene", "--frames", "5",
                                           "--data-dir", data, "--log-level", "error"},
                                          {{"SDL_AUDIODRIVER", "dummy"}})
                      .code,
                  0);
        testsupport::Outcome shown =
            testsupport::runProgram(DUNGEON_SAVE_PROGRAM, {"show", "--data-dir", data});
        ASSERT_EQ(shown.code, 0) << shown.output;
        nlohmann::json hero = nlohmann::json::parse(shown.output);
        hero.erase("characterList"); // the named characteristics stand for it
        // The value and the upgrades it is rebuilt from when artifacts change.
        for (const auto& [name, value] :
             {std::pair{"attack", 40}, std::pair{"helth", 1000}, std::pair{"armor", 30}})
            hero[name]["value"] = hero[name]["bonus"] = value;
        hero["keys"] = keys;
        const std::string file = dir.write("seasoned.json", hero.dump()).string();
        testsupport::Outcome stored = testsupport::runProgram(
            "/bin/sh", {"-c", std::string("\"$0\" store --data-dir \"$1\" < \"$2\""),
                        DUNGEON_SAVE_PROGRAM, data, file});
        ASSERT_EQ(stored.code, 0) << stored.output;
    }
    // The hero record stored in `data`, as the save tool shows it; null when it cannot.
    static nlohmann::json storedHero(const std::string& data) {
        testsupport::Outcome shown =
            testsupport::runProgram(DUNGEON_SAVE_PROGRAM, {"show", "--data-dir", data});
        EXPECT_EQ(shown.code, 0) << shown.output;
        return nlohmann::json::parse(shown.output, nullptr, false);
    }
    testsupport::Outcome play(const std::vector<std::string>& extra, const std::string& data) {
        std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir",  data,
                                         "--content",  contentDir,   "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::runProgram(
            DUNGEON_PROGRAM, args,
            {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    }
    testsupport::TempDir dir{"autoplay"};
};

TEST_F(AutoplayProgramTest, FightsThroughTheTestDungeonAndReportsWhatHappened) {
    const std::string data = (dir.path() / "data").string();
    storeSeasonedHero(data);
    testsupport::Outcome run =
        play({"--scene", "DungeonTest", "--seed", "3", "--max-minutes", "0.75"}, data);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_GE(run.count("room entered: 0"), 1) << run.output;
    EXPECT_GE(run.count("room cleared: 0"), 1) << run.output;

    nlohmann::json report = reportOf(run.output);
    ASSERT_TRUE(report.is_object()) << run.output;
    EXPECT_EQ(report["stop"], "max-minutes");
    EXPECT_EQ(report["frames"], 2700);
    EXPECT_NEAR(report["gameMinutes"].get<double>(), 0.75, 1e-6);
    // Ten kills clear the first room.
    EXPECT_GE(totalKills(report), 10) << report.dump();
    EXPECT_GE(report["roomsCleared"].get<int>(), 1) << report.dump();
    for (const char* key : {"gold", "crystals", "level", "questKeys", "deaths", "saves",
                            "wallSeconds", "peakRssKb", "rssKb"})
        EXPECT_TRUE(report.contains(key)) << key;
}

TEST_F(AutoplayProgramTest, AHeroWithKeysFightsAnArenaWaveAndStopsWhenItIsDestroyed) {
    const std::string data = (dir.path() / "data").string();
    storeSeasonedHero(data, 2);
    testsupport::Outcome run =
        play({"--seed", "5", "--until", "arena1", "--max-minutes", "4"}, data);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.count("(arena, difficulty"), 1) << run.output;
    EXPECT_EQ(run.count("arena wave cleared: 1"), 1) << run.output;
    nlohmann::json report = reportOf(run.output);
    ASSERT_TRUE(report.is_object()) << run.output;
    EXPECT_EQ(report["stop"], "arena1");
    EXPECT_EQ(report["wavesCleared"], 1);
    // The first wave is 25 to 29 skeletons, all of them down.
    EXPECT_GE(report["kills"].value("skelet", 0), 25) << report.dump();
}

TEST_F(AutoplayProgramTest, AFreshHeroPlaysToTheFirstQuestAndTheNextLaunchCarriesHimOn) {
    // The whole first dungeon from a new data folder: rooms 0-7, the boss, the teleporter home,
    // the NPC and the reward, all through the player's own controls.
    const std::string data = (dir.path() / "fresh").string();
    testsupport::Outcome run =
        play({"--seed", "3", "--until", "quest1", "--max-minutes", "30"}, data);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_GE(run.count("room entered: 8 (bossLevel"), 1) << run.output;
    EXPECT_EQ(run.count("quest reported: 1"), 1) << run.output;
    nlohmann::json report = reportOf(run.output);
    ASSERT_TRUE(report.is_object()) << run.output;
    EXPECT_EQ(report["stop"], "quest1");
    EXPECT_EQ(report["kills"].value("boss", 0), 1) << report.dump();
    EXPECT_GE(report["teleports"].get<int>(), 1) << report.dump();

    {
        // The quest keys stand in the stored settings themselves, not just in the report.
        std::unique_ptr<engine::StoredSettings> store =
            engine::StoredSettings::open(std::filesystem::path(data) / "settings.db");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("QUEST_COUNT"), 2);
        EXPECT_EQ(store->getInt("QUEST_1"), 2);
        EXPECT_EQ(store->getInt("QUEST_2"), 0);
    }
    const nlohmann::json hero = storedHero(data);
    ASSERT_TRUE(hero.is_object());
    // The starting sword, the greeting's gift and the sword chosen for the quest.
    EXPECT_EQ(hero["indicatorSwordList"], 3) << hero.dump();
    EXPECT_EQ(hero["inventorySword"], nlohmann::json::array({0, 1, 2})) << hero.dump();
    EXPECT_EQ(hero["dungeonLevel"], 1);
    EXPECT_FALSE(hero["settings"]["firstStart"].get<bool>());

    // A second launch plays on with this hero: no new hero and no welcome for one.
    testsupport::Outcome again =
        testsupport::runProgram(DUNGEON_PROGRAM,
                                {"--headless", "--frames", "600", "--data-dir", data, "--content",
                                 contentDir, "--log-level", "error"},
                                {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(again.code, 0) << again.output;
    const nlohmann::json loaded = storedHero(data);
    ASSERT_TRUE(loaded.is_object());
    for (const char* key : {"name", "playerLevel", "gold", "experience", "inventorySword",
                            "indicatorSwordList", "dungeonLevel"})
        EXPECT_EQ(loaded[key], hero[key]) << key;
    EXPECT_FALSE(loaded["settings"]["firstStart"].get<bool>());
}

TEST_F(AutoplayProgramTest, AGoalNotReachedInTimeIsAFailedRun) {
    testsupport::Outcome run =
        play({"--scene", "DungeonTest", "--until", "cycle2", "--max-minutes", "0.2"},
             (dir.path() / "data").string());
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_EQ(reportOf(run.output)["stop"], "max-minutes");
}

TEST_F(AutoplayProgramTest, ASeedPlaysTheSameGameEveryTime) {
    std::vector<nlohmann::json> reports;
    for (const char* folder : {"first", "second"}) {
        const std::string data = (dir.path() / folder).string();
        storeSeasonedHero(data);
        testsupport::Outcome run =
            play({"--scene", "DungeonTest", "--seed", "11", "--max-minutes", "0.4"}, data);
        ASSERT_EQ(run.code, 0) << run.output;
        nlohmann::json report = reportOf(run.output);
        for (const char* varies : {"wallSeconds", "peakRssKb", "rssKb"})
            report.erase(varies);
        EXPECT_GE(totalKills(report), 1) << report.dump(); // a game worth comparing
        reports.push_back(report);
    }
    EXPECT_EQ(reports[0], reports[1]);
}

} // namespace
