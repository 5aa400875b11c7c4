/*
 * Runs the command line tool inside the test process through savetool::run, with string streams
 * for its input and output, and checks exit codes and both texts. Heroes come from binary fixture
 * files: they are turned into Base64, decoded to JSON, edited there and fed back to encode or
 * store. Tests that need a data folder make a TempDir and look into its settings.db through
 * StoredSettings; a handle opened ahead of a further run sits in an inner block, so it is gone
 * before the tool opens the same database. The last test starts the built program through a shell
 * instead.
 */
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
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testsupport::TempDir;

namespace {

// What one call left behind. The two texts stay apart because the failure tests want nothing in
// out, so a pipe after the tool gets no half result.
struct ToolRun {
    int code;
    std::string out, err;
};

// Without an input the tool sees a stream that is already at its end.
ToolRun run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = savetool::run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// The fixtures hold raw record bytes, so they are read in binary mode. The text returned has no
// line end, while the tool ends its output with one; that is why comparisons with enc.out add
// "\n".
std::string fixtureText(const char* name) {
    std::ifstream in(std::string(HERO_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return engine::base64::encode(bytes);
}

// Uses EXPECT_EQ since the ASSERT macros only work in functions that return void. If the decode
// failed, the parse below throws on the empty text and googletest counts that as a failure of the
// calling test.
Json decoded(const char* fixture) {
    ToolRun r = run({"decode"}, fixtureText(fixture) + "\n");
    EXPECT_EQ(r.code, 0) << r.err;
    return Json::parse(r.out);
}

} // namespace

// Order can be checked because ordered_json keeps keys as they were read; the plain nlohmann::json
// would sort them by name.
TEST(SaveTool, DecodePrintsEveryFieldInOrder) {
    Json j = decoded("rich-hero.bin");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // Must be an ASSERT: the fixed positions read below would lie past the end of a shorter list.
    ASSERT_EQ(keys.size(), 46u) << "every stored field, sword left out";
    EXPECT_EQ(keys.front(), "name");
    EXPECT_EQ(keys[10], "settings");
    EXPECT_EQ(keys[20], "characterList");
    EXPECT_EQ(keys[21], "attack");
    EXPECT_EQ(keys.back(), "gameLevel");
    EXPECT_EQ(j["name"], "Гер☃й ⚔ Ωmega");
    // The smallest 32-bit value, written as a subtraction because 2147483648 on its own does not
    // fit an int.
    EXPECT_EQ(j["score"], -2147483647 - 1);
    // A float 0.1 widened to double would be 0.10000000149011612 and fail this comparison.
    EXPECT_EQ(j["settings"]["music"], 0.1) << "floats print as written, not widened";
    EXPECT_EQ(j["inventorySword"], Json::array({0, 3, -4}));
    // A null list is printed as null, which keeps it apart from an empty one, printed as [].
    EXPECT_TRUE(j["inventoryArtifacte"].is_null());
    EXPECT_EQ(j["currentArtifactes"], Json::array({10, 9, 8, 7}));
    // This and the next are enumerations in the hero, printed as their numbers.
    EXPECT_EQ(j["carma"], 5);
    EXPECT_EQ(j["statePlayerForDialogue"], 10);
    ASSERT_EQ(j["characterList"].size(), 12u);
    EXPECT_EQ(j["characterList"][4], j["attack"]);
    // Each inner pair starts with a string, so nlohmann builds an object from the braces and not
    // an array of arrays.
    EXPECT_EQ(j["attack"], Json({{"value", -5},
                                 {"maxValue", 500},
                                 {"k", 1},
                                 {"plus", true},
                                 {"percent", true},
                                 {"bonus", -5},
                                 {"isUp", true}}));
}

// Goes from record to JSON, to record and to JSON again. The JSON has to match for all three
// fixtures, the Base64 text only for two of them.
TEST(SaveTool, EncodeOfDecodeGivesTheSameHero) {
    for (const char* fixture : {"new-hero.bin", "started-hero.bin", "rich-hero.bin"}) {
        SCOPED_TRACE(fixture);
        Json j = decoded(fixture);
        ToolRun enc = run({"encode"}, j.dump());
        ASSERT_EQ(enc.code, 0) << enc.err;
        // enc.out still has its final line end here, which decode drops with other white space.
        ToolRun again = run({"decode"}, enc.out);
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(Json::parse(again.out), j);
        // A hero whose lists grew one item at a time comes out byte for byte.
        if (std::string(fixture) != "rich-hero.bin") {
            EXPECT_EQ(enc.out, fixtureText(fixture) + "\n");
        }
    }
}

// The list has to go before lucky is edited: with it in place, entry 11 would still hold the old
// value and encode would refuse the hero.
TEST(SaveTool, EncodeWithoutCharacterListSharesTheNamedObjects) {
    Json j = decoded("started-hero.bin");
    j.erase("characterList");
    j["lucky"]["value"] = 9;
    ToolRun enc = run({"encode"}, j.dump());
    ASSERT_EQ(enc.code, 0) << enc.err;
    // Cuts off the line end that encode prints, since FromText is called directly here and not
    // through the tool's white space filter.
    auto loaded = ObjectSerialization::FromText(enc.out.substr(0, enc.out.size() - 1));
    ASSERT_TRUE(loaded) << loaded.error;
    // First the reference in the list is compared with the named field, then the value reached
    // through the list. The 9 was written to the named field alone, so it shows that the list was
    // rebuilt from there.
    EXPECT_EQ(loaded.player->characterList[11], loaded.player->lucky);
    EXPECT_EQ(loaded.player->characterList[11]->value, 9);
}

// Each case makes one edit to a good hero and expects one message, so a failure can only come from
// that edit.
TEST(SaveTool, EncodeRejectsWhatIsNotAHero) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*edit)(Json&);
        const char* message;
    };
    // 2147483648 is one more than a signed 32-bit number can hold. The case "list disagrees" edits
    // attack but not its copy at index 4, and the error is placed at the list entry. "short list"
    // removes the first of twelve, leaving eleven.
    const Case cases[] = {
        {"unknown field", [](Json& j) { j["sword"] = 0; }, "sword: unknown field"},
        {"missing field", [](Json& j) { j.erase("gold"); }, "gold: missing"},
        {"string for number", [](Json& j) { j["gold"] = "100"; }, "gold: expected a whole number"},
        {"fraction", [](Json& j) { j["keys"] = 1.5; }, "keys: expected a whole number"},
        {"past 32 bits", [](Json& j) { j["gold"] = 2147483648LL; }, "gold: out of the 32-bit"},
        {"bad list entry",
         [](Json& j) {
             // The good entry at index 0 makes sure that the message carries the index of the bad
             // one.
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
        // Decoded anew in each round, as the edits would otherwise pile up.
        Json j = decoded("started-hero.bin");
        c.edit(j);
        ToolRun r = run({"encode"}, j.dump());
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.empty());
        // Searches for a part only, because the line also carries the program's name and the
        // position in the input.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The key has no quotes, so this fails in the JSON parser, before any hero field is looked at.
    ToolRun notJson = run({"encode"}, "{ gold: 1 }");
    EXPECT_EQ(notJson.code, 1);
    EXPECT_NE(notJson.err.find("not JSON"), std::string::npos);
}

TEST(SaveTool, DecodeRejectsBadRecords) {
    // The first input uses a character outside the Base64 alphabet and the second is empty. The
    // third is proper Base64, so there the bytes themselves have to be refused.
    for (std::string input : {std::string("@@@@"), std::string(""), fixtureText("sampler.bin")}) {
        ToolRun r = run({"decode"}, input);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << r.err;
    }
}

// Writes a hero straight into the store, as the tool would find it, then reads it with both
// spellings of the option: a separate argument and the form with "=".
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
        // The key is still there but its text no longer loads, so check has to report damage and
        // not a missing hero.
        store->setString("GameSave", "broken");
    }
    check = run({"check", "--data-dir", dir.string()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("the saved hero in " + dir.string() + " is damaged and does not load"),
              std::string::npos)
        << check.err;
}

// Mistakes in the command line exit 2, so a script can tell them from a hero that does not load.
TEST(SaveTool, CommandLineMistakesExitTwo) {
    // In the last case "check" is a command's name, but the first bare word has already been taken
    // as the command, so the second is refused.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command"},
        {{"show", "--data-dir"}, "--data-dir needs a folder"},
        {{"decode", "--data-dir", "x"}, "--data-dir is for show, check and store"},
        {{"encode", "--data-dir=x"}, "--data-dir is for show, check and store"},
        {{"show", "--force"}, "unexpected argument"},
        {{"show", "check"}, "unexpected argument \"check\""},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        ToolRun r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << "one line and a hint, not the usage";
        EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
    }
    // Help that was asked for is a result: it goes to out and exits 0, unlike the mistakes above.
    ToolRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: dungeon-save"), std::string::npos);
}

// A data folder the game has not saved a hero in yet is told as that, whether the store is
// missing or holds other settings only; looking does not create a store.
TEST(SaveTool, NoSavedHeroYetIsToldInThePlayersTerms) {
    // The folder exists from the start but holds no settings.db, so the first two runs stop at the
    // check for the file.
    const TempDir dir("save");
    const std::string expected = "no saved hero in " + dir.string() + " yet: start the game once";
    for (const char* command : {"show", "check"}) {
        ToolRun r = run({command, "--data-dir", dir.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "settings.db")) << "show does not create a store";
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        // Creates a store without a hero, which leads the tool past the file check to the missing
        // key. The message has to be the same.
        store->setInt("QUEST_1", 2);
    }
    ToolRun none = run({"check", "--data-dir", dir.string()});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find(expected), std::string::npos) << none.err;
}

// Base64 as the standard tool writes it: lines of 76 characters, LF or CRLF line ends.
TEST(SaveTool, DecodeAcceptsLineWrappedBase64) {
    const std::string record = fixtureText("rich-hero.bin");
    // Makes sure the record fills more than three lines, so that line breaks really fall inside
    // it.
    ASSERT_GT(record.size(), 76u * 3);
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string wrapped;
        // substr stops at the end of the record, so the last line may be shorter than 76.
        for (std::size_t at = 0; at < record.size(); at += 76)
            wrapped += record.substr(at, 76) + lineEnd;
        ToolRun r = run({"decode"}, wrapped);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Json::parse(r.out), decoded("rich-hero.bin"));
    }
}

// store: the hero given as JSON becomes the game's saved hero, and the one it replaces is kept.
TEST(SaveTool, StoreSavesTheHeroAndKeepsThePreviousOne) {
    // The first store runs on an empty folder and so has to create settings.db as well.
    const TempDir dir("save");
    Json first = decoded("started-hero.bin");
    ToolRun stored = run({"store", "--data-dir", dir.string()}, first.dump());
    ASSERT_EQ(stored.code, 0) << stored.err;
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        auto hero = ObjectSerialization::FromText(store->getString("GameSave"));
        ASSERT_TRUE(hero) << hero.error;
        EXPECT_EQ(hero.player->gold, first["gold"].get<int>());
        EXPECT_FALSE(store->hasKey(savetool::kPreviousSaveKey)) << "nothing was there before";
    }
    // What encode prints for the first hero is the text expected under the previous key once the
    // second is stored.
    const std::string firstRecord = run({"encode"}, first.dump()).out;

    Json second = first;
    second["gold"] = 777;
    second["name"] = "Другой";
    stored = run({"store", "--data-dir=" + dir.string()}, second.dump());
    ASSERT_EQ(stored.code, 0) << stored.err;
    EXPECT_NE(stored.out.find("GameSave.previous"), std::string::npos) << stored.out;
    ToolRun show = run({"show", "--data-dir", dir.string()});
    ASSERT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(Json::parse(show.out), second);
    auto store = engine::StoredSettings::open(dir / "settings.db");
    // The stored text has no line end, the encoded one has.
    EXPECT_EQ(store->getString(savetool::kPreviousSaveKey) + "\n", firstRecord);
}

// Covers two ways to fail: JSON with a wrong type in one field, and JSON cut off in the middle.
// After both, the store must hold what it held before.
TEST(SaveTool, StoreRefusesWhatIsNotAHeroAndChangesNothing) {
    const TempDir dir("save");
    const std::string record = fixtureText("new-hero.bin");
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        store->setString("GameSave", record);
    }
    Json notAHero = decoded("new-hero.bin");
    notAHero["gold"] = "lots";
    for (const std::string& input : {notAHero.dump(2), std::string("{\"gold\": ")}) {
        ToolRun r = run({"store", "--data-dir", dir.string()}, input);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("standard input:"), std::string::npos) << r.err;
    }
    // dump(2) gives each field a line of its own. On the gold line, two spaces, the quoted key,
    // the colon and a space fill columns 1 to 10, so the value starts at column 11.
    ToolRun r = run({"store", "--data-dir", dir.string()}, notAHero.dump(2));
    EXPECT_NE(r.err.find("standard input:5:11: gold: expected a whole number"), std::string::npos)
        << r.err;
    auto store = engine::StoredSettings::open(dir / "settings.db");
    EXPECT_EQ(store->getString("GameSave"), record);
    EXPECT_FALSE(store->hasKey(savetool::kPreviousSaveKey));
}

// The new hero and the kept one are one committed write: when the store refuses part of it,
// the hero saved before is still the game's hero and nothing is set aside.
TEST(SaveTool, StoreIsOneCommittedWrite) {
    const TempDir dir("save");
    const std::string record = fixtureText("new-hero.bin");
    {
        auto store = engine::StoredSettings::open(dir / "settings.db");
        store->setString("GameSave", record);
    }
    // The trigger goes in through a plain SQLite connection. It is part of the database file, so
    // it still acts when the tool opens the store later.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    // Refuses only the row for the kept hero. The row for the new hero is allowed, so the old one
    // can only survive if both writes are undone together.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON settings "
                           "WHEN NEW.key = 'GameSave.previous' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Json other = decoded("started-hero.bin");
    ToolRun r = run({"store", "--data-dir", dir.string()}, other.dump());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    auto store = engine::StoredSettings::open(dir / "settings.db");
    EXPECT_EQ(store->getString("GameSave"), record);
    EXPECT_FALSE(store->hasKey(savetool::kPreviousSaveKey));
}

// The installed program: standard streams and exit codes end to end.
TEST(SaveTool, ProgramPipesThroughStandardStreams) {
    const TempDir dir("save");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the shell reads it.
    std::ofstream(dir / "record.txt") << fixtureText("started-hero.bin") << "\n";
    std::string cmd = std::string(DUNGEON_SAVE_EXE) + " decode < " + (dir / "record.txt").string() +
                      " | " + DUNGEON_SAVE_EXE + " encode > " + (dir / "again.txt").string();
    // A shell reports the status of the last command in a pipe, here encode; the text comparison
    // below covers the decode step too.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream again(dir / "again.txt");
    // The extra parentheses keep this from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(text, fixtureText("started-hero.bin") + "\n");

    // What the standard tool makes of the record's bytes decodes as it is.
    cmd = "base64 " + std::string(HERO_FIXTURE_DIR) + "/rich-hero.bin | " + DUNGEON_SAVE_EXE +
          " decode > " + (dir / "rich.json").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream rich(dir / "rich.json");
    EXPECT_EQ(Json::parse(rich), decoded("rich-hero.bin"));

    // An empty input is a hero that does not load, exit 1; an unknown word is a usage mistake,
    // exit 2.
    const std::pair<const char*, int> exits[] = {{" decode < /dev/null", 1}, {" frobnicate", 2}};
    for (const auto& [args, code] : exits) {
        SCOPED_TRACE(args);
        int status = std::system((DUNGEON_SAVE_EXE + std::string(args) + " 2>/dev/null").c_str());
        // std::system returns a wait status, not the exit code. WEXITSTATUS only means something
        // when the program ended by itself, which WIFEXITED tells.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), code);
    }
}
