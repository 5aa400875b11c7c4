/*
 * Parses short literal texts and the JSON files under the content folder, then checks that values
 * and faults are tied to the line and column where they were written. A JsonDocument holds the
 * file name, the text and the parsed root; lookups start from a reference into that root and
 * answer from the text. A JsonReader is built over a document and gathers the fault, while
 * JsonRecord objects read fields of one object and report through it. The last test compares
 * reported positions with a separate walk over the raw bytes.
 */
#include "platform/resources/JsonReader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// For texts expected to parse. A function that returns a value cannot use the ASSERT macros, so a
// parse failure is recorded with its message by EXPECT.
JsonDocument parsed(const char* text) {
    auto doc = parseJson("f.json", text);
    EXPECT_TRUE(doc) << doc.error();
    return std::move(doc).value();
}

} // namespace

// A value found faulty after parsing is placed where it was written, counted in characters.
TEST(JsonDocument, PlacesAValueAtItsLineAndColumn) {
    struct Case {
        const char* text;
        // Returns a reference into the document's own root, because a copy would be a value from
        // elsewhere and have no place. The lambdas spell out their return type for the same
        // reason: left to deduction they would return a json by value.
        std::function<const json&(const json&)> value;
        const char* place;
    };
    // Columns count from 1. In the first text the 3 is the fifteenth character, after {"a": [1,
    // [2, and a space. The brackets and the escaped quote inside the string of the fourth text
    // must not be taken for structure, or the place of "t" would be lost.
    const Case cases[] = {
        {"{\"a\": [1, [2, 3]]}", [](const json& r) -> const json& { return r["a"][1][1]; },
         "f.json:1:15"},
        {"{\"k\\\"ey\": 5}", [](const json& r) -> const json& { return r["k\"ey"]; },
         "f.json:1:11"},
        // The parser keeps the last of repeated keys; so does the place.
        {"{\"a\": 1,\n \"a\": 2}", [](const json& r) -> const json& { return r["a"]; },
         "f.json:2:7"},
        {"{\"s\": \"{[\\\"\", \"t\": true}", [](const json& r) -> const json& { return r["t"]; },
         "f.json:1:20"},
        {"{\"имя\":\t[\r\n  1]}", [](const json& r) -> const json& { return r["имя"][0]; },
         "f.json:2:3"},
        {"  [ {} , {\"x\" : null} ]", [](const json& r) -> const json& { return r[1]["x"]; },
         "f.json:1:17"},
        {"{\"a\": 1}", [](const json& r) -> const json& { return r; }, "f.json:1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonDocument doc = parsed(c.text);
        EXPECT_EQ(doc.place(c.value(doc.root)), c.place);
    }
}

TEST(JsonDocument, PlacesAKeyAndFallsBackToTheFileName) {
    const JsonDocument doc = parsed("{\"first\": 1,\n  \"second\": {\"inner\": 2}}");
    EXPECT_EQ(doc.placeOfKey(doc.root, "second"), "f.json:2:3");
    EXPECT_EQ(doc.placeOfKey(doc.root["second"], "inner"), "f.json:2:14");
    // Equal to the value of "inner", so a lookup that compared contents would wrongly find it.
    const json elsewhere = 2;
    EXPECT_EQ(doc.place(elsewhere), "f.json") << "a value from outside the document";
    const JsonDocument made{"made.json", "", json{{"a", 1}}};
    EXPECT_EQ(made.place(made.root["a"]), "made.json") << "a document made in code has no text";
}

// Every reader's faults read alike: place, path in the record, what is wrong.
TEST(JsonRecord, FaultsNameThePlaceThePathAndWhatIsWrong) {
    struct Case {
        const char* text;
        // The results of the reads are ignored here; the fault is taken from the reader
        // afterwards.
        std::function<void(JsonRecord&)> read;
        const char* error;
    };
    // A field of the wrong kind is placed at its value, an unknown one at its key. A missing field
    // has neither, so the place is the start of the object that lacks it, 1:1.
    const Case cases[] = {
        {"{}",
         [](JsonRecord& r) {
             std::int32_t v;
             r.int32("gold", v);
         },
         "f.json:1:1: top.gold: missing"},
        {"{\"gold\": \"7\"}",
         [](JsonRecord& r) {
             std::int32_t v;
             r.int32("gold", v);
         },
         "f.json:1:10: top.gold: expected a whole number, found \"7\""},
        {"{\"gold\": 2147483648}",
         [](JsonRecord& r) {
             // 2147483648 is one above the largest 32-bit signed value, so it is a whole number
             // that still must not be narrowed.
             std::int32_t v;
             r.int32("gold", v);
         },
         "f.json:1:10: top.gold: out of the 32-bit range: 2147483648"},
        {"{\"speed\": 1e39}",
         [](JsonRecord& r) {
             // 1e39 fits a double but exceeds the largest float, about 3.4e38. The message shows
             // the number as the JSON library writes it, 1e+39.
             float v;
             r.number("speed", v);
         },
         "f.json:1:11: top.speed: out of the range of a 32-bit float: 1e+39"},
        {"{\"on\": 1}",
         [](JsonRecord& r) {
             bool v;
             r.boolean("on", v);
         },
         "f.json:1:8: top.on: expected true or false, found 1"},
        {"{\"ok\": 1,\n \"typo\": 2}", [](JsonRecord& r) { r.noOthers({"ok"}); },
         "f.json:2:2: top.typo: unknown field"},
        {"{\"inner\": {\"x\": true}}",
         [](JsonRecord& r) {
             // The nested record reports to the same reader and extends the path, giving
             // top.inner.x. The result is tested first because a field that is not an object
             // yields no record, as in the next case.
             if (auto inner = r.record("inner")) {
                 std::string s;
                 inner->text("x", s);
             }
         },
         "f.json:1:17: top.inner.x: expected a string, found true"},
        {"{\"inner\": [1]}", [](JsonRecord& r) { r.record("inner"); },
         "f.json:1:11: top.inner: expected an object, found [1]"},
        // The first fault is kept; later reads do nothing.
        {"{\"a\": \"x\", \"b\": \"y\"}",
         [](JsonRecord& r) {
             std::int32_t v;
             r.int32("a", v);
             r.int32("b", v);
             r.fail("", "never told");
         },
         "f.json:1:7: top.a: expected a whole number, found \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonDocument doc = parsed(c.text);
        JsonReader reader(doc);
        // Takes doc.root itself, since faults are placed by finding the value inside the document.
        JsonRecord record(reader, doc.root, "top");
        c.read(record);
        EXPECT_FALSE(reader.ok());
        EXPECT_EQ(reader.error(), c.error);
    }
}

TEST(JsonRecord, ReadsWhatIsThereAndLeavesOptionalFieldsAlone) {
    const JsonDocument doc = parsed(R"({"gold": -5, "name": "Hero", "speed": 0.5, "on": true})");
    JsonReader reader(doc);
    JsonRecord r(reader, doc.root, "");
    std::int32_t gold = 0, keys = 3;
    std::string name;
    float speed = 0;
    bool on = false;
    // The chain stops at the first read that returns false. "keys" is absent from the text, yet
    // its optional read must return true and leave the 3 in place.
    EXPECT_TRUE(r.int32("gold", gold) && r.text("name", name) && r.number("speed", speed) &&
                r.boolean("on", on) && r.int32("keys", keys, JsonRecord::optional));
    EXPECT_TRUE(r.noOthers({"gold", "name", "speed", "on"}));
    EXPECT_TRUE(reader.ok()) << reader.error();
    EXPECT_EQ(gold, -5);
    EXPECT_EQ(name, "Hero");
    EXPECT_EQ(speed, 0.5f);
    EXPECT_TRUE(on);
    EXPECT_EQ(keys, 3);
}

namespace {

// The byte where a line and column (in characters) of `text` start.
std::size_t offsetOf(std::string_view text, const TextPosition& at) {
    std::size_t i = 0;
    for (std::size_t line = 1; line < at.line && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    for (std::size_t column = 1; column < at.column && i < text.size();) {
        ++i;
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return i;
}

// The character a value of this kind starts with in the text.
bool startsLike(const json& value, char c) {
    switch (value.type()) {
    case json::value_t::object:
        return c == '{';
    case json::value_t::array:
        return c == '[';
    case json::value_t::string:
        return c == '"';
    case json::value_t::boolean:
        return c == (value.get<bool>() ? 't' : 'f');
    case json::value_t::null:
        return c == 'n';
    default:
        // The number kinds come here: JSON numbers start with a minus or a digit.
        return c == '-' || (c >= '0' && c <= '9');
    }
}

// Each lookup walks the document, so a file is sampled: its first values in document order,
// which take in every kind of nesting the file has near its top.
void checkEveryValue(const JsonDocument& doc, const json& value, int& checked) {
    // The count is shared by the whole recursion, so the limit holds for a file and not for each
    // branch.
    if (checked >= 150) return;
    const auto at = doc.positionOf(value);
    ASSERT_TRUE(at) << doc.file << ": " << value.dump().substr(0, 60);
    const std::size_t offset = offsetOf(doc.text, *at);
    // Must hold before the text is indexed below. A failed ASSERT leaves just this call, so the
    // caller goes on with the next sibling.
    ASSERT_LT(offset, doc.text.size());
    EXPECT_TRUE(startsLike(value, doc.text[offset]))
        << doc.file << ":" << at->line << ":" << at->column << " for "
        << value.dump().substr(0, 60);
    ++checked;
    // The library iterates a scalar as a range of one that holds the scalar itself, so without
    // this test a number would recurse into itself until the limit.
    if (value.is_structured())
        for (const json& child : value)
            checkEveryValue(doc, child, checked);
}

} // namespace

// The values of every JSON file the game ships are placed where they start.
TEST(JsonDocument, PlacesTheValuesOfTheGamesContentWhereTheyStart) {
    int files = 0, values = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DUNGEON_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps carriage returns, so the text is the file's own bytes.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        auto doc = parseJson(entry.path().string(), std::move(text));
        ASSERT_TRUE(doc) << doc.error();
        int checked = 0;
        checkEveryValue(doc.value(), doc.value().root, checked);
        values += checked;
        ++files;
    }
    // Keeps the test from passing on a nearly empty folder. At 150 values a file at most, more
    // than 1000 values need at least seven files.
    EXPECT_GT(files, 10);
    EXPECT_GT(values, 1000);
}
