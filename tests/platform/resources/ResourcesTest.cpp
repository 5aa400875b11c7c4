/*
 * Checks how a resource path without extension is turned into a file below the content root and
 * read as text, JSON or raw bytes. The fixture writes a small tree and points the static root of
 * Resources at it before each of its tests, so loads go to the temporary folder. Failures come
 * back as empty results, and their reasons are read from the captured log. The last test covers
 * the byte offset to line and column conversion by itself.
 */
#include "platform/resources/Resources.h"

#include "platform/core/Log.h"
#include "platform/resources/TextPosition.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testsupport::LogCapture;
using testsupport::LogLine;
namespace fs = std::filesystem;

namespace {

// A small content tree in a temporary folder, with one file outside it that must stay out of reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = base / "content";
        write("DataBase/Items/ItemData.json", R"({"items": [{"name": "Меч", "price": 100}]})");
        write("RU/Знания/InfoMenuParts.json", R"({"InfoMenuParts": ["Сила", "Лёд"]})");
        // The first three bytes are the UTF-8 byte order mark, which text loading drops and byte
        // loading keeps.
        write("RU/testXML.txt", "\xEF\xBB\xBFИгра/Настройки/Выход");
        write("EN/info.txt", "Hint one/Hint two");
        write("Both.txt", "text wins");
        write("Both.json", "{}");
        // The length is given because the data starts with a zero byte: built from the pointer
        // alone, the string would be empty. The seven bytes are 00, 01, FF, the letters r, a, w
        // and 00.
        write("Sounds/blob.bytes", std::string("\0\x01\xFFraw\0", 7));
        fs::create_directories(content / "Folder.txt"); // a folder is not a resource
        // Lies directly beside the content folder, so "../secret" names a real file and its
        // refusal cannot be put down to a missing one.
        std::ofstream(base / "secret.txt") << "outside the content folder";
        Resources::setRoot(content);
    }
    // Overwrites an existing file and creates parent folders as needed. The stream is a temporary,
    // closed at the end of its statement, so the bytes can be read as soon as this returns. Binary
    // mode keeps line ends as given.
    void write(const std::string& relative, const std::string& bytes) {
        const fs::path file = content / fs::path(relative);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    testsupport::TempDir base{"resources"};
    fs::path content;
};

} // namespace

// Has to run before any fixture test in the same process, because SetUp changes the static root
// and nothing here puts it back.
TEST(ResourcesRoot, IsTheGameContentUntilSet) {
    EXPECT_EQ(Resources::root(), fs::path(DUNGEON_CONTENT_DIR));
}

TEST_F(ResourcesTest, LocateFindsTheFirstExtensionAndRefusesPathsOutOfContent) {
    // The order is the priority: "Both" exists with both extensions and must be found as .txt.
    const std::array<std::string_view, 2> textFirst = {".txt", ".json"};
    struct Case {
        std::string_view path;
        const char* expected; // relative to the content folder; nullptr: not found
    };
    // A leading "./" stays in the result as written. "RU/../../secret" begins inside the content
    // folder but climbs out of it, so looking at the first part alone would not catch it. An
    // absolute path matters because joining one to a folder with the / operator discards the
    // folder.
    const Case cases[] = {
        {"DataBase/Items/ItemData", "DataBase/Items/ItemData.json"},
        {"RU/Знания/InfoMenuParts", "RU/Знания/InfoMenuParts.json"},
        {"./RU/testXML", "./RU/testXML.txt"},
        {"Both", "Both.txt"},
        {"Folder", nullptr},
        {"DataBase/Items/Missing", nullptr},
        {"RU/testXML.txt", nullptr}, // resource paths carry no extension
        {"../secret", nullptr},
        {"RU/../../secret", nullptr},
        {"RU\\..\\..\\secret", nullptr},
        {"..", nullptr},
        {"/etc/hostname", nullptr},
        {"", nullptr},
    };
    LogCapture quiet(LogLevel::debug); // refusals are logged; another test checks how
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        const auto found = Resources::locate(c.path, textFirst);
        if (c.expected) {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, content / fs::path(c.expected));
        } else {
            EXPECT_FALSE(found);
        }
    }
}

TEST_F(ResourcesTest, RefusalsAndMissingResourcesSayWhy) {
    // Captures from debug level up, since a missing resource is logged that low while a refused
    // path is a warning.
    LogCapture log(LogLevel::debug);
    EXPECT_FALSE(Resources::loadText("RU/../../secret"));
    const LogLine* refused = log.find("RU/../../secret");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->level, LogLevel::warning);
    EXPECT_NE(refused->text.find(".."), std::string::npos);

    EXPECT_FALSE(Resources::loadJson("DataBase/Items/Nothing"));
    const LogLine* missing = log.find("DataBase/Items/Nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->level, LogLevel::debug);
    // The message has to name the extension that was tried, as the caller's path has none.
    EXPECT_NE(missing->text.find(".json"), std::string::npos) << missing->text;
}

TEST_F(ResourcesTest, LoadTextKeepsUtf8AndDropsAByteOrderMark) {
    EXPECT_EQ(Resources::loadText("RU/testXML"), "Игра/Настройки/Выход");
    EXPECT_EQ(Resources::loadText("EN/info"), "Hint one/Hint two");
    // Text loading also accepts .json files and returns them unparsed, whereas loadJson takes no
    // .txt file.
    EXPECT_EQ(Resources::loadText("RU/Знания/InfoMenuParts"),
              R"({"InfoMenuParts": ["Сила", "Лёд"]})");
    EXPECT_FALSE(Resources::loadText("Folder"));
}

TEST_F(ResourcesTest, LoadJsonParses) {
    const auto menu = Resources::loadJson("RU/Знания/InfoMenuParts");
    ASSERT_TRUE(menu);
    // A braced list of two plain strings makes a JSON array; it would become an object only if its
    // elements were themselves key and value pairs.
    EXPECT_EQ((*menu)["InfoMenuParts"], nlohmann::json({"Сила", "Лёд"}));
    const auto items = Resources::loadJson("DataBase/Items/ItemData");
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)["items"][0]["price"], 100);
    EXPECT_FALSE(Resources::loadJson("EN/info")) << "only .json files are JSON resources";
}

TEST_F(ResourcesTest, JsonParseErrorsNameFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* position;
    };
    // In the second text the faulty comma is the sixteenth character of its line; counted in bytes
    // it would be nineteenth, as the three Cyrillic letters take two bytes each. In the third,
    // five characters remain after the mark is dropped, so the end of input is column 6.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", ":3:11: "}, // the line end that ended "tru"
        {"{\n  \"имя\": [1, 2,,]\n}", ":2:16: "},       // columns count characters, not bytes
        {"\xEF\xBB\xBF[1, 2", ":1:6: "},                // end of input, after the mark is dropped
        {"\r\n\r\n  ]", ":3:3: "},
        {"{\"speed\":\n  1e999}", ":2:3: number overflow"}, // beyond any float: where it starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is rewritten for each case, so the test also depends on loadJson reading
        // it afresh.
        write("Broken.json", c.text);
        // A new capture for each case, so a line logged for an earlier text cannot satisfy the
        // search.
        LogCapture log(LogLevel::debug);
        EXPECT_FALSE(Resources::loadJson("Broken"));
        const std::string where = (content / "Broken.json").string() + c.position;
        const LogLine* line = log.find(where);
        ASSERT_TRUE(line) << (log.lines.empty() ? "nothing logged" : log.lines.back().text);
        EXPECT_EQ(line->level, LogLevel::error);
        // The parser's own messages carry an "at line" position, which must not be repeated after
        // the one put in front.
        EXPECT_EQ(line->text.find("at line"), std::string::npos) << "one position, not two";
    }
}

TEST_F(ResourcesTest, LoadBytesIsByteForByte) {
    const auto blob = Resources::loadBytes("Sounds/blob");
    ASSERT_TRUE(blob);
    EXPECT_EQ(*blob, (std::vector<unsigned char>{0x00, 0x01, 0xFF, 'r', 'a', 'w', 0x00}));
    const auto text = Resources::loadBytes("RU/testXML");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 3 + std::string("Игра/Настройки/Выход").size()) << "the mark is kept";
    EXPECT_FALSE(Resources::loadBytes("../secret"));
}

TEST(TextPositionTest, CountsLinesAndCharacters) {
    struct Case {
        std::string_view text;
        std::size_t offset, line, column;
    };
    const Case cases[] = {
        {"abc", 0, 1, 1},     {"abc", 2, 1, 3},  {"ab\ncd", 3, 2, 1},
        {"ab\ncd", 4, 2, 2},  {"ab\n", 2, 1, 3}, // the newline itself ends its line
        {"ab", 99, 1, 3},                        // past the end
        {"ёж!", 4, 1, 3},                        // two 2-byte letters before '!'
        {"ёж!", 3, 1, 2},                        // the second byte of 'ж' belongs to 'ж'
        {"\n\n\nx", 3, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.offset));
        // An offset inside a multi-byte letter gives that letter's column, so byte 2 and byte 3 of
        // "ёж!" are both column 2.
        const TextPosition at = textPosition(c.text, c.offset);
        EXPECT_EQ(at.line, c.line);
        EXPECT_EQ(at.column, c.column);
    }
}
