// Compatibility with the runtime's own BinaryFormatter, proven on the golden streams in
// tests/fixtures: our reader finds what the runtime's reader finds (its field listing beside
// each stream), and our writer produces the runtime's bytes for the same graph.

#include "FixtureFiles.h"
#include "GraphListing.h"
#include "HeroGraph.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine::nrbf;

namespace {

// The allow-list matches class names as text, so this must equal the name in the stream character
// for character, including the assembly details of the type argument.
const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// One list serves all four streams: the hero classes plus the further names below, so a test can
// decode a stream without choosing a list.
AllowList fixtureClasses() {
    AllowList a = fixtures::HeroClasses().allowList();
    for (const char* n : {"Sampler", "Span2", "Shade"})
        a.push_back({n, std::string(kLibrary)});
    a.push_back({kStringList, ""});
    return a;
}

std::string readText(const std::string& name) {
    // A file that cannot be opened gives an empty string and no error here; the caller has to
    // check for that.
    std::ifstream in(std::string(NRBF_FIXTURE_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Graph decode(const std::vector<std::uint8_t>& bytes) {
    auto graph = Reader::read(bytes, Limits{}, fixtureClasses());
    // The message is built only when the check fails, so error() is not called on a good result.
    // After a failure the test goes on with an empty Graph, and a caller that needs an object must
    // test for it.
    EXPECT_TRUE(graph.ok()) << graph.error().describe();
    return graph.ok() ? graph.value() : Graph{};
}

std::vector<std::uint8_t> encode(const Value& root) {
    auto bytes = Writer::write(root);
    EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// The first differing line, so a mismatch reads as one field rather than a wall of text.
std::string firstDifference(const std::string& ours, const std::string& theirs) {
    std::istringstream a(ours), b(theirs);
    std::string la, lb;
    for (int n = 1;; ++n) {
        bool ga = static_cast<bool>(std::getline(a, la)),
             gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb) return "";
        // ga and gb are compared as well as the text: if one side has an extra blank line at the
        // end, both texts are empty there, but just one side has that line. A final newline
        // missing on one side does not count as a difference.
        if (la != lb || ga != gb)
            return "line " + std::to_string(n) + ": ours \"" + la + "\", runtime \"" + lb + "\"";
    }
}

} // namespace

TEST(NrbfFixtures, ReaderFindsEveryFieldTheRuntimeFinds) {
    for (const char* name : fixtures::kStreams) {
        SCOPED_TRACE(name);
        std::string bin = name;
        // Swaps the four characters ".bin" for ".txt": new-hero.bin is checked against
        // new-hero.txt.
        std::string listing = readText(bin.substr(0, bin.size() - 4) + ".txt");
        ASSERT_FALSE(listing.empty());
        Graph graph = decode(fixtures::load(name));
        EXPECT_EQ(firstDifference(fixtures::GraphListing::of(graph.root), listing), "");
    }
}

TEST(NrbfFixtures, RewritingADecodedStreamGivesTheSameBytes) {
    for (const char* name : fixtures::kStreams) {
        SCOPED_TRACE(name);
        auto bytes = fixtures::load(name);
        ASSERT_FALSE(bytes.empty());
        // The writer gets only the root value, so record order, object ids and sharing must all
        // follow from the graph itself for the bytes to come out equal.
        EXPECT_EQ(encode(decode(bytes).root), bytes);
    }
}

TEST(NrbfFixtures, DecodedHeroKeepsIdentityAndSharing) {
    Graph graph = decode(fixtures::load("new-hero.bin"));
    const ClassObject* hero = graph.root.asObject();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->className(), "PlayerClass");
    EXPECT_EQ(hero->info->library, kLibrary);
    EXPECT_EQ(hero->info->members.size(), 46u); // every field but the unserialized sword
    EXPECT_EQ(hero->info->indexOf("sword"), -1);
    // characterList holds the very objects the named fields hold.
    const ArrayObject* list = hero->get("characterList")->asArray();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->elements.size(), 12u);
    // asObject gives pointers, so this compares addresses, not contents: twelve equal copies would
    // fail. Element 4 must be the object in "attack".
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(list->elements[i].asObject(),
                  hero->get(fixtures::HeroClasses::kListOrder[i])->asObject())
            << i;
    // A new List<int> shares the runtime's one static empty array.
    const Value* items[3];
    int n = 0;
    for (const char* f : {"inventorySword", "inventoryArtifacte", "currentArtifactes"})
        items[n++] = hero->get(f)->asObject()->get("_items");
    EXPECT_EQ(items[0]->asArray(), items[1]->asArray());
    EXPECT_EQ(items[0]->asArray(), items[2]->asArray());
    EXPECT_EQ(hero->get("settings")->kind(), Value::Kind::Struct);
    EXPECT_EQ(hero->get("carma")->asObject()->get("value__")->asInt32(), 3);
}

TEST(NrbfFixtures, ListItemsStopAtTheListSize) {
    Graph graph = decode(fixtures::load("rich-hero.bin"));
    const ClassObject* hero = graph.root.asObject();
    // The result has as many values as `_size` says, not as many as `_items` holds.
    auto swords = Int32Lists::items(*hero->get("inventorySword")->asObject());
    ASSERT_TRUE(swords.ok());
    EXPECT_EQ(swords.value(), (std::vector<std::int32_t>{0, 3, -4})); // capacity 10
    // After a removal the runtime leaves a stale copy past the size; it is not an item.
    auto equipped = Int32Lists::items(*hero->get("currentArtifactes")->asObject());
    ASSERT_TRUE(equipped.ok());
    EXPECT_EQ(equipped.value(), (std::vector<std::int32_t>{10, 9, 8, 7}));
    // A null list field is kept apart from an empty list.
    EXPECT_TRUE(hero->get("inventoryArtifacte")->isNull());
}

// Graphs built field by field, never read from a stream: the runtime's exact bytes.
TEST(NrbfFixtures, HeroBuiltByHandMatchesTheRuntimeBytes) {
    fixtures::HeroClasses classes;
    {
        SCOPED_TRACE("new hero");
        Int32Lists lists;
        auto hero = fixtures::makeHero(classes, lists, "Player", fixtures::newHeroStats());
        EXPECT_EQ(encode(Value::object(hero)), fixtures::load("new-hero.bin"));
    }
    {
        SCOPED_TRACE("started hero: first sword owned");
        Int32Lists lists;
        auto hero = fixtures::makeHero(classes, lists, "Player", fixtures::newHeroStats(), {0});
        EXPECT_EQ(encode(Value::object(hero)), fixtures::load("started-hero.bin"));
    }
    {
        SCOPED_TRACE("rich hero");
        // The formulas make each row different and reach negative numbers: row 1 has value -33,
        // maxValue 100, k 0 and bonus -1; row 12 has 44, 1200, -1 and -12.
        std::array<fixtures::Stat, 12> stats{};
        for (int n = 1; n <= 12; ++n)
            stats[n - 1] = {n * 7 - 40, n * 100, n % 3 - 1, true, true, -n, true};
        Int32Lists lists;
        // The name mixes characters of one, two and three UTF-8 bytes, so a length counted in
        // characters would give other bytes.
        auto hero = fixtures::makeHero(classes, lists, "Гер☃й ⚔ Ωmega", stats);
        // Pairs of an index into intNames and a value: {0, -7} sets level to -7. Index 4, score,
        // is left out and gets the smallest int below.
        int ints[][2] = {{0, -7},     {1, 16},  {2, 2147483647}, {3, -1},
                         {5, 156400}, {6, 123}, {7, -5},         {8, 99}};
        const char* intNames[] = {"level",
                                  "playerLevel",
                                  "gold",
                                  "keys",
                                  "score",
                                  "experience",
                                  "experiencePoint",
                                  "experiencePointBonus",
                                  "currentExperience"};
        for (auto [index, value] : ints)
            hero->set(intNames[index], Value::int32(value));
        // Written as a subtraction because the literal 2147483648 does not fit an int.
        hero->set("score", Value::int32(-2147483647 - 1));
        // A new object replaces the settings from makeHero as a whole, so firstStart no longer has
        // the true set there.
        ObjectRef settings = ClassObject::make(classes.settings);
        settings->set("mute", Value::boolean(true));
        settings->set("music", Value::single(0.1f));
        settings->set("sound", Value::single(0.9f));
        settings->set("joystick", Value::single(2.75f));
        hero->set("settings", Value::structure(settings));
        std::int32_t swords[] = {0, 3, -4};
        // Three items with room for ten; the spare slots belong to the array and so to the bytes
        // compared.
        hero->set("inventorySword", Value::object(lists.make(swords, 10, 1)));
        hero->set("indicatorSwordList", Value::int32(6));
        hero->set("currentSwordIndex", Value::int32(3));
        hero->set("indicatorRelicList", Value::int32(-2));
        hero->set("indicatorStory", Value::int32(8));
        hero->set("indicatorStoryDialogue", Value::int32(9));
        hero->set("inventoryArtifacte", Value::null());
        // Five Adds and a RemoveAt(0) leave a stale 7 past the size.
        ObjectRef equipped = ClassObject::make(Int32Lists::classInfo());
        std::vector<Value> slots;
        for (int v : {10, 9, 8, 7, 7, 0, 0, 0})
            slots.push_back(Value::int32(v));
        equipped->set("_items", Value::array(ArrayObject::primitives(PrimitiveType::Int32,
                                                                     std::move(slots))));
        equipped->set("_size", Value::int32(4));
        equipped->set("_version", Value::int32(6));
        hero->set("currentArtifactes", Value::object(equipped));
        hero->set("cellArtifactes", Value::int32(5));
        hero->set("statePlayerForDialogue", fixtures::enumValue(classes.state, 10));
        for (const char* f : {"itemMeet", "storyMeet", "bossMeet", "demonMeet", "firstBoss",
                              "firstDemon", "firstDead", "currentDead"})
            hero->set(f, Value::boolean(true));
        hero->set("carma", fixtures::enumValue(classes.carma, 5));
        hero->set("nul", Value::int32(-99));
        hero->set("dungeonLevel", Value::int32(4));
        hero->set("gameLevel", Value::int32(3));
        EXPECT_EQ(encode(Value::object(hero)), fixtures::load("rich-hero.bin"));
    }
}
