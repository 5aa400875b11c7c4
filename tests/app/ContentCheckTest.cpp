// The content check as a content author meets it: the game's own content passes, and a copy of it
// with pieces broken in different ways gets every break reported, each with where it is.

#include "app/ContentCheck.h"

#include "app/CommandLine.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
}

// Removes the last child of the first object named `name`, anywhere in a scene file.
bool dropLastChild(nlohmann::json& node, const std::string& name) {
    if (node.is_object()) {
        if (node.value("name", "") == name && node.contains("children")) {
            node["children"].erase(node["children"].size() - 1);
            return true;
        }
        for (auto& [key, value] : node.items())
            if (dropLastChild(value, name)) return true;
    } else if (node.is_array()) {
        for (auto& value : node)
            if (dropLastChild(value, name)) return true;
    }
    return false;
}

struct Checked {
    int code;
    std::string report;
};

Checked check(const std::string& contentDir) {
    app::Options options;
    options.contentDir = contentDir;
    std::ostringstream out;
    const int code = app::checkContent(options, DUNGEON_CONTENT_DIR, out);
    return {code, out.str()};
}

} // namespace

TEST(ContentCheck, TheGamesContentPasses) {
    const Checked c = check(DUNGEON_CONTENT_DIR);
    EXPECT_EQ(c.code, 0) << c.report;
    EXPECT_NE(c.report.find("content check passed"), std::string::npos) << c.report;
}

// What an author may get wrong, and where the report must point.
struct Break {
    const char* where;
    std::function<void(const fs::path& content)> apply;
};

Checked checkBroken(const Break* begin, const Break* end) {
    testsupport::TempDir copy{"content-check"};
    fs::copy(DUNGEON_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
    for (const Break* b = begin; b != end; ++b)
        b->apply(copy.path());
    return check(copy.string());
}

TEST(ContentCheck, EveryBrokenFileIsReportedWithWhereItIs) {
    const Break breaks[] = {
        {"Animations/TestKnight",
         [](const fs::path& root) {
             replaceIn(root / "Animations/TestKnight.json", "\"states\"", "\"states\" 3");
         }},
        {"Sounds/new_clip",
         [](const fs::path& root) {
             std::ofstream(root / "Sounds/new_clip.wav", std::ios::binary) << "RIFF";
         }},
        // A new prefab that no scene places yet is read too.
        {"Prefabs/Models/Broken",
         [](const fs::path& root) {
             std::ofstream(root / "Prefabs/Models/Broken.json", std::ios::binary)
                 << R"({"name": "Broken", "children": [{"prefab": "Models/Nowhere"}]})";
         }},
        {"DataBase/Items/ItemData",
         [](const fs::path& root) {
             std::ofstream(root / "DataBase/Items/ItemData.json", std::ios::binary) << "[1,";
         }},
    };
    const Checked c = checkBroken(std::begin(breaks), std::end(breaks));
    EXPECT_EQ(c.code, 1);
    for (const Break& b : breaks)
        EXPECT_NE(c.report.find(b.where), std::string::npos) << b.where << "\n" << c.report;
    // The game scene cannot start without its item database, and says so.
    EXPECT_NE(c.report.find("scene GameScene: does not start"), std::string::npos) << c.report;
}

TEST(ContentCheck, ALayoutTheCodeCannotFindIsReportedInASceneThatStarts) {
    const Break breaks[] = {
        // The gate to the secret room loses its tag: nothing warns in play, the way is just shut.
        {"has no object tagged \"ondrak\"",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json", "\"tag\": \"ondrak\"",
                       "\"tag\": \"Untagged\"");
         }},
        // A room chest loses its bat: a bad draw would release nothing.
        {"bat is not set",
         [](const fs::path& root) {
             replaceIn(root / "Prefabs/Dungeon/Chest.json", "\"bat\": \"Bat\"", "\"bat\": null");
         }},
        // A chest model plays a state its controller does not have.
        {"its controller has no state \"Shake\"",
         [](const fs::path& root) {
             const fs::path controller = root / "Animations/Chest.json";
             replaceIn(controller, "{\"name\": \"Shake\", \"length\": 0.4}",
                       "{\"name\": \"Wobble\", \"length\": 0.4}");
             replaceIn(controller, "\"from\": \"Shake\"", "\"from\": \"Wobble\"");
         }},
        // The door's model loses its closing.
        {"its controller has no state \"close\"",
         [](const fs::path& root) {
             const fs::path controller = root / "Animations/Door.json";
             replaceIn(controller, "{\"name\": \"close\", \"length\": 0.6}",
                       "{\"name\": \"shut\", \"length\": 0.6}");
             replaceIn(controller, "\"from\": \"close\"", "\"from\": \"shut\"");
         }},
        // The dungeon manager is pointed at a panel without the arena's message.
        {"arenaInfo needs a text label",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json", "\"arenaInfo\": \"/GameUI/ArenaPanel\"",
                       "\"arenaInfo\": \"/GameUI/ProgressSlider\"");
         }},
        // The welcome panel is pointed at its frame, which carries no welcome text.
        {"the welcome panel has no text label on its fourth child",
         [](const fs::path& root) {
             replaceIn(root / "Prefabs/Shell/Welcome.json",
                       "\"bonusObject\": \"/Welcome/BonusPanel\"",
                       "\"bonusObject\": \"/Welcome/BonusPanel/Frame\"");
         }},
        // The menu loses its settings page.
        {"has 5 pages; the menu switches 6",
         [](const fs::path& root) {
             const fs::path scene = root / "Scenes/GameScene.json";
             nlohmann::json json = nlohmann::json::parse(readFile(scene));
             ASSERT_TRUE(dropLastChild(json, "InfoPanel"));
             std::ofstream(scene, std::ios::binary) << json.dump(1);
         }},
        // The reply buttons would speak to the NPC's body instead of its script.
        {"has no NpcScript",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json", "\"npcObject\": \"/Npc/TalkZone\"",
                       "\"npcObject\": \"/Npc\"");
         }},
        // A reply button loses its label.
        {"Reply2: its child 0 has no text for the reply",
         [](const fs::path& root) {
             const fs::path prefab = root / "Prefabs/Dialogue/DialogueUi.json";
             nlohmann::json json = nlohmann::json::parse(readFile(prefab));
             json["children"][0]["children"][1]["children"][2]["children"][0]["components"].erase(
                 1);
             std::ofstream(prefab, std::ios::binary) << json.dump(1);
         }},
    };
    const Checked c = checkBroken(std::begin(breaks), std::end(breaks));
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.report.find("does not start"), std::string::npos) << c.report;
    for (const Break& b : breaks)
        EXPECT_NE(c.report.find(b.where), std::string::npos) << b.where << "\n" << c.report;
}

// Pictures and sounds are looked up only when shown or played, so a missing one would otherwise
// surface in play as a blank icon or silence.
TEST(ContentCheck, EverySpriteTextAndBankEntryTheGameUsesIsReported) {
    const Break breaks[] = {
        {"artifactes[9]: names the icon \"Sprites/Items/Artifact10\", which is not in the content",
         [](const fs::path& root) { fs::remove(root / "Sprites/Items/Artifact10.png"); }},
        {"artifactes[7]: has no second-language name",
         [](const fs::path& root) {
             replaceIn(root / "DataBase/Items/ItemData.json", "\"name\": \"Glacier Tear\"",
                       "\"name\": \"\"");
         }},
        {"swords[4]: has the same name \"Thunder Blade\" in both languages",
         [](const fs::path& root) {
             replaceIn(root / "DataBase/Items/ItemData.json", "\"name\": \"Громовой клинок\"",
                       "\"name\": \"Thunder Blade\"");
         }},
        {"SetStars.starsSprite: names the sprite \"Sprites/Hero/Star2\"",
         [](const fs::path& root) { fs::remove(root / "Sprites/Hero/Star2.png"); }},
        {"shows the sprite \"Sprites/Menu/Lock\", which is not in the content",
         [](const fs::path& root) { fs::remove(root / "Sprites/Menu/Lock.png"); }},
        {"menuAudio holds 3 clips; the game plays up to index 3",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json", "\"Sounds/ui_pause\",\n", "");
         }},
        {"bossExpl holds 3 effects; the game plays up to position 3",
         [](const fs::path& root) {
             replaceIn(root / "Prefabs/Dungeon/EnemyPlace.json",
                       "\"bossExpl\": [\"Effects/Blast\", ", "\"bossExpl\": [");
         }},
    };
    const Checked c = checkBroken(std::begin(breaks), std::end(breaks));
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.report.find("does not start"), std::string::npos) << c.report;
    for (const Break& b : breaks)
        EXPECT_NE(c.report.find(b.where), std::string::npos) << b.where << "\n" << c.report;
}

TEST(ContentCheck, TheDungeonsLayoutIsCheckedAgainstWhatTheRoomCodeAddresses) {
    const Break breaks[] = {
        // One enemy place fewer: an ordinary room could never see its tenth kill.
        {"has 9 enemy places (RandomEnemy)",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json",
                       ",\n        {\"prefab\": \"Dungeon/EnemyPlace\", \"name\": \"EnemyPlace9\"}",
                       "");
         }},
        // Two bosses swapped in the slot list: the boss of quest 2 would explode as quest 3's.
        {"enemys[7]: must be the place's own child 7",
         [](const fs::path& root) {
             replaceIn(root / "Prefabs/Dungeon/EnemyPlace.json", "\"BossGolem\", \"BossMino\"",
                       "\"BossMino\", \"BossGolem\"");
         }},
        // The demon wing authored as an ordinary room.
        {"room 9 must be demonLevel",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json",
                       "\"levelType\": \"demonLevel\", \"currentLevel\": 10",
                       "\"levelType\": \"commonLevel\", \"currentLevel\": 10");
         }},
        // Room volumes on the default layer: every enemy walking about would enter rooms.
        {"which enemies and chests (layer 12) meet",
         [](const fs::path& root) {
             replaceIn(root / "Prefabs/Dungeon/Room.json", "\"name\": \"Room\",\n  \"layer\": 9",
                       "\"name\": \"Room\",\n  \"layer\": 0");
         }},
        // The fifth quest's arrival point left in the hall: the demon is never met.
        {"targetTeleport[1] must be an arrival point inside the demon wing",
         [](const fs::path& root) {
             replaceIn(root / "Scenes/GameScene.json",
                       "{\"name\": \"DemonArrival\", \"transform\": {\"position\": [0, 0, 189.5]}}",
                       "{\"name\": \"DemonArrival\", \"transform\": {\"position\": [0, 0, 12]}}");
         }},
    };
    const Checked c = checkBroken(std::begin(breaks), std::end(breaks));
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.report.find("does not start"), std::string::npos) << c.report;
    for (const Break& b : breaks)
        EXPECT_NE(c.report.find(b.where), std::string::npos) << b.where << "\n" << c.report;
}

TEST(ContentCheck, AMissingContentFolderIsAProblemNotACrash) {
    testsupport::TempDir empty{"content-check-none"};
    const Checked c = check((empty.path() / "absent").string());
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.report.find("the content folder does not exist"), std::string::npos) << c.report;
}
