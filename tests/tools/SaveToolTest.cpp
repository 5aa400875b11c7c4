#include "tools/dungeon-save/SaveTool.h"

#include "hero/ObjectSerialization.h"
#include "platform/serial/Base64.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempDir.h"
#include "tools/dungeon-save/HeroJson.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testsupport::TempDir;

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = savetool::run(args, in, out, err);
    return {code, out.str(), err.str()};
}

std::string fixtureText(const char* name) {
    std::ifstream in(std::string(HERO_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return engine::base64::encode(bytes);
}

Json decoded(const char* fixture) {
    ToolRun r = run({"decode"}, fixtureText(fixture) + "\n");
    EXPECT_EQ(r.code, 0) << r.err;
    return Json::parse(r.out);
}

} // namespace

TEST(SaveTool, DecodePrintsEveryFieldInOrder) {
    Json j = decoded("rich-hero.bin");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    ASSERT_EQ(keys.size(), 46u) << "every stored field, sword left out";
    EXPECT_EQ(keys.front(), "name");
    EXPECT_EQ(keys[10], "settings");
    EXPECT_EQ(keys[20], "characterList");
    EXPECT_EQ(keys[21], "attack");
    EXPECT_EQ(keys.back(), "gameLevel");
    EXPECT_EQ(j["name"], "Гер☃й ⚔ Ωmega");
    EXPECT_EQ(j["score"], -2147483647 - 1);
    EXPECT_EQ(j["settings"]["music"], 0.1) << "floats print as written, not widened";
    EXPECT_EQ(j["inventorySword"], Json::array({0, 3, -4}));
    EXPECT_TRUE(j["inventoryArtifacte"].is_null());
    EXPECT_EQ(j["currentArtifactes"], Json::array({10, 9, 8, 7}));
    EXPECT_EQ(j["carma"], 5);
    EXPECT_EQ(j["statePlayerForDialogue"], 10);
    ASSERT_EQ(j["characterList"].size(), 12u);
    EXPECT_EQ(j["characterList"][4], j["attack"]);
    EXPECT_EQ(j["attack"], Json({{"value", -5},
                                 {"maxValue", 500},
                                 {"k", 1},
                                 {"plus", true},
                                 {"percent", true},
                                 {"bonus", -5},
                                 {"isUp", true}}));
}

TEST(SaveTool, EncodeOfDecodeGivesTheSameHero) {
    for (const char* fixture : {"new-hero.bin", "started-hero.bin", "rich-hero.bin"}) {
        SCOPED_TRACE(fixture);
        Json j = decoded(fixture);
        ToolRun enc = run({"encode"}, j.dump());
        ASSERT_EQ(enc.code, 0) << enc.err;
        ToolRun again = run({"decode"}, enc.out);
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(Json::parse(again.out), j);
        // A hero whose lists grew one item at a time comes out byte for byte.
        if (std::string(fixture) != "rich-hero.bin") {
            EXPECT_EQ(enc.out, fixtureText(fixture) + "\n");
        }
    }
}

TEST(SaveTool, EncodeWithoutCharacterListSharesTheNamedObjects) {
    Json j = decoded("started-hero.bin");
    j.erase("characterList");
    j["lucky"]["value"] = 9;
    ToolRun enc = run({"encode"}, j.dump());
    ASSERT_EQ(enc.code, 0) << enc.err;
    auto loaded = ObjectSerialization::FromText(enc.out.substr(0, enc.out.size() - 1));
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.player->characterList[11], loaded.player->lucky);
    EXPECT_EQ(loaded.player->characterList[11]->value, 9);
}

TEST(SaveTool, EncodeRejectsWhatIsNotAHero) {
    struct Case {
        const char* what;
        void (*edit)(Json&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown field", [](Json& j) { j["sword"] = 0; }, "sword: unknown field"},
        {"missing field", [](Json& j) { j.erase("gold"); }, "gold: missing"},
        {"string for number", [](Json& j) { j["gold"] = "100"; }, "gold: expected a whole number"},
        {"fraction", [](Json& j) { j["keys"] = 1.5; }, "keys: expected a whole number"},
        {"past 32 bits", [](Json& j) { j["gold"] = 2147483648LL; }, "gold: out of the 32-bit"},
        {"bad list entry",
         [](Json& j) {
             j["inventorySword"] = Json::array({0, "one"});
         },
         "inventorySword[1]: expected a whole number"},
        {"number for flag", [](Json& j) { j["itemMeet"] = 1; }, "itemMeet: expected true or false"},
        {"settings field", [](Json& j) { j["settings"]["volume"] = 1; },
         "settings.volume: unknown field"},
        {"characteristic field", [](Json& j) { j["helth"].erase("k"); }, "helth.k: missing"},
        {"list disagrees", [](Json& j) { j["attack"]["bonus"] = 50; },
         "characterList[4]: differs from \"attack\""},
        {"short list", [](Json& j) { j["characterList"].erase(0); },
         "characterList: expected an array of the twelve"},
        {"not an object", [](Json& j) { j = Json::array(); }, "expected one JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = decoded("started-hero.bin");
        c.edit(j);
        ToolRun r = run({"encode"}, j.dump());
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    ToolRun notJson = run({"encode"}, "{ gold: 1 }");
    EXPECT_EQ(notJson.code, 1);
    EXPECT_NE(notJson.err.find("not JSON"), std::string::npos);
}

TEST(SaveTool, DecodeRejectsBadRecords) {
    for (std::string input : {std::string("@@@@"), std::string(""), fixtureText("sampler.bin")}) {
        ToolRun r = run({"decode"}, input);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << r.err;
    }
}

TEST(SaveTool, ShowAndCheckReadTheStore) {
    const TempDir dir("save");
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        ASSERT_TRUE(store);
        PlayerClass hero("Герой");
        hero.gold = 42;
        store->setString("GameSave", *ObjectSerialization::ToText(hero));
    }
    ToolRun show = run({"show", "--data-dir", dir.string()});
    ASSERT_EQ(show.code, 0) << show.err;
    Json j = Json::parse(show.out);
    EXPECT_EQ(j["name"], "Герой");
    EXPECT_EQ(j["gold"], 42);
    ToolRun check = run({"check", "--data-dir=" + dir.string()});
    EXPECT_EQ(check.code, 0) << check.err;

    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        store->setString("GameSave", "broken");
    }
    check = run({"check", "--data-dir", dir.string()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("\"GameSave\""), std::string::npos) << check.err;
}

TEST(SaveTool, CommandLineFaults) {
    const TempDir dir("save");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command"},
        {{"show", "--data-dir"}, "--data-dir needs a folder"},
        {{"decode", "--data-dir", "x"}, "--data-dir is for show and check"},
        {{"show", "--force"}, "unexpected argument"},
        {{"show", "--data-dir", dir.string()}, "no stored settings at"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "settings.db")) << "show does not create a store";
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        store->setInt("QUEST_1", 2);
    }
    ToolRun none = run({"check", "--data-dir", dir.string()});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no hero stored"), std::string::npos) << none.err;

    ToolRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: dungeon-save"), std::string::npos);
}

// The installed program: standard streams and exit codes end to end.
TEST(SaveTool, ProgramPipesThroughStandardStreams) {
    const TempDir dir("save");
    std::ofstream(dir / "record.txt") << fixtureText("started-hero.bin") << "\n";
    std::string cmd = std::string(DUNGEON_SAVE_EXE) + " decode < " + (dir / "record.txt").string() +
                      " | " + DUNGEON_SAVE_EXE + " encode > " + (dir / "again.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream again(dir / "again.txt");
    std::string text((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(text, fixtureText("started-hero.bin") + "\n");

    int status =
        std::system((std::string(DUNGEON_SAVE_EXE) + " decode < /dev/null 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
