/*
 * Feeds broken scene and prefab files to the additive loader and checks that a failed load is
 * reported precisely and changes nothing in the world. A table gives the files to write and the
 * fragments the message must hold; one parameterised test writes them, loads "Bad" and compares
 * the error, the log, the world and the shared journal. A second test puts the fault behind two
 * hundred good objects, so that undoing a long build is covered too.
 */
#include "platform/scene/SceneLoader.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;
using namespace scenetest;

namespace {

struct BadContent {
    const char* name;
    // Paths are relative to the content root. The test writes exactly these files, so a row
    // supplies Scenes/Bad.json itself.
    std::map<std::string, std::string> files; // beside Scenes/Bad.json when it is not given
    std::vector<std::string> expected;        // parts the message must hold
};

const char* kProbeRoom = R"({"objects": [{"name": "Room", "children": [
    {"name": "Door", "components": [{"type": "TestProbe", "fields": %s}]}]}]})";

std::string probeRoom(const std::string& fields) {
    std::string text = kProbeRoom;
    // The template must keep its %s: without it find returns npos and replace throws.
    return text.replace(text.find("%s"), 2, fields);
}

// An unknown key is located at the key, a bad value at the value, a nameless object at its opening
// brace. The numbers pass different limits: 1e999 is too big for a double, 1e300 fits a double but
// not a float, and 4294967297 is 2^32 + 1, which cut to 32 bits would pass as 1. Both bad colours
// are as long as a # with six hex digits, so their length alone does not give them away.
const BadContent kCases[] = {
    {"UnknownComponentType",
     {{"Scenes/Bad.json",
       R"({"objects": [{"name": "Room", "children": [{"name": "Door", "components": [{"type": "Dorr"}]}]}]})"}},
     {"Scenes/Bad.json:1:76: Room/Door: ", "unknown component type \"Dorr\""}},
    {"UnknownField",
     {{"Scenes/Bad.json", probeRoom(R"({"spede": 2})")}},
     {"Scenes/Bad.json:2:70: Room/Door: ", "component \"TestProbe\"", "unknown field \"spede\""}},
    {"WrongFieldType",
     {{"Scenes/Bad.json", probeRoom(R"({"speed": "fast"})")}},
     {"Scenes/Bad.json:2:79: Room/Door: component \"TestProbe\": field \"speed\": expected a "
      "number"}},
    {"DanglingObjectReference",
     {{"Scenes/Bad.json", probeRoom(R"({"target": "/Room/Window"})")}},
     {"Scenes/Bad.json:2:80: Room/Door: component \"TestProbe\": field \"target\":",
      "no object at \"/Room/Window\""}},
    {"ReferenceToAMissingComponent",
     {{"Scenes/Bad.json", probeRoom(R"({"partner": ".."})")}},
     {"Room/Door: component \"TestProbe\": field \"partner\":", "has no component"}},
    {"UnknownPrefab",
     {{"Scenes/Bad.json",
       R"({"objects": [{"name": "Room", "children": [{"prefab": "Enemies/Skelton"}]}]})"}},
     {"Scenes/Bad.json:1:55: Room/children[0]: ", "unknown prefab \"Enemies/Skelton\""}},
    {"PrefabCycle",
     {{"Scenes/Bad.json", R"({"objects": [{"prefab": "A"}]})"},
      {"Prefabs/A.json", R"({"name": "A", "children": [{"prefab": "B"}]})"},
      {"Prefabs/B.json",
       R"({"name": "B", "children": [{"name": "Deep", "children": [{"prefab": "A"}]}]})"}},
     {"Scenes/Bad.json:1:25: objects[0]: ", "Prefabs/B.json:1:69: B/Deep/children[0]: ",
      "prefab cycle: \"A\" -> \"B\" -> \"A\""}},
    {"BadJson",
     {{"Scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"Room\",\n   \"tag\" \"x\"}\n]}"}},
     {"Scenes/Bad.json:3:12: syntax error"}},
    {"NumberBeyondAnyFloat",
     {{"Scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"Room\", \"layer\": 1e999}]}"}},
     {"Scenes/Bad.json:2:29: number overflow parsing '1e999'"}},
    {"WholeNumberOutOfRange",
     {{"Scenes/Bad.json", probeRoom(R"({"count": 4294967297})")}},
     {"Scenes/Bad.json:2:79: Room/Door: component \"TestProbe\": field \"count\":",
      "-2147483648 to 2147483647"}},
    {"NumberBeyondTheFieldsFloat",
     {{"Scenes/Bad.json", probeRoom(R"({"speed": 1e300})")}},
     {"Room/Door: component \"TestProbe\": field \"speed\":", "too large"}},
    {"ColourWithAStrayDigit",
     {{"Scenes/Bad.json", probeRoom(R"({"tint": "#1G2233"})")}},
     {"Room/Door: component \"TestProbe\": field \"tint\":", "\"#1G2233\""}},
    {"ColourWithASign",
     {{"Scenes/Bad.json", probeRoom(R"({"tint": "#-12233"})")}},
     {"Room/Door: component \"TestProbe\": field \"tint\":", "\"#-12233\""}},
    {"UnknownTopLevelKey",
     {{"Scenes/Bad.json", R"({"objects": [], "objcts": []})"}},
     {"Scenes/Bad.json:1:17: unknown key \"objcts\""}},
    {"UnknownObjectKey",
     {{"Scenes/Bad.json", R"({"objects": [{"name": "Room", "compnents": []}]})"}},
     {"Scenes/Bad.json:1:31: Room: unknown key \"compnents\""}},
    {"LayerOutOfRange",
     {{"Scenes/Bad.json", R"({"objects": [{"name": "Room", "layer": 32}]})"}},
     {"Scenes/Bad.json:1:40: Room: \"layer\": expected a layer from 0 to 31"}},
    {"ObjectWithoutName",
     {{"Scenes/Bad.json", R"({"objects": [{"name": "Room", "children": [{"tag": "x"}]}]})"}},
     {"Scenes/Bad.json:1:44: Room/children[0]: an object needs a \"name\""}},
    {"BadValueInsideAPrefabNamesBothFiles",
     {{"Scenes/Bad.json",
       R"({"objects": [{"name": "Hall", "children": [{"prefab": "P", "name": "Guard"}]}]})"},
      {"Prefabs/P.json",
       R"({"name": "P", "children": [{"name": "Body", "components": [{"type": "TestProbe", "fields": {"count": 1.5}}]}]})"}},
     {"Prefabs/P.json:1:102: P/Body (Scenes/Bad.json: Hall/Guard/Body): component \"TestProbe\": "
      "field \"count\": expected a whole number"}},
    {"OverrideOfAnObjectThePrefabLacks",
     {{"Scenes/Bad.json",
       R"({"objects": [{"prefab": "P", "overrides": [{"path": "Arm", "component": "TestProbe", "fields": {}}]}]})"},
      {"Prefabs/P.json", R"({"name": "P"})"}},
     {"Scenes/Bad.json:1:44: P: \"overrides\"[0]: prefab \"P\" has no object \"Arm\""}},
    {"UnknownKeyOnAPrefabInstance",
     {{"Scenes/Bad.json", R"({"objects": [{"prefab": "P", "children": []}]})"},
      {"Prefabs/P.json", R"({"name": "P"})"}},
     {"Scenes/Bad.json:1:30: P: unknown key \"children\""}},
    {"UnknownPrefabNamedByAField",
     {{"Scenes/Bad.json", probeRoom(R"({"spawn": "Effects/Smoke"})")}},
     {"Room/Door: component \"TestProbe\": field \"spawn\": unknown prefab \"Effects/Smoke\""}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadContent's namespace.
// Without it a failure would print the row's raw bytes.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

class SceneErrors : public ::testing::TestWithParam<BadContent> {
protected:
    void SetUp() override { journal.clear(); }
};

} // namespace

TEST_P(SceneErrors, FailNamingFileAndObjectAndLeaveNothingBehind) {
    const BadContent& c = GetParam();
    TempContent content;
    for (const auto& [file, text] : c.files)
        content.write(file, text);
    SceneWorld w;
    // An object from before the load, so that a world emptied by the failure does not pass as a
    // clean one.
    GameObject& before = w.world.createObject("Before");
    LogCapture log(engine::LogLevel::error);

    auto result = SceneLoader::loadAdditive(w.world, w.prefabs, "Bad");

    ASSERT_FALSE(result);
    for (const std::string& part : c.expected)
        EXPECT_NE(result.error().find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.error();
    // One failure gives one log line, however deep it arose. The assert also guards the index
    // below.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find(result.error()), std::string::npos);
    // Nothing of the failed load: no object, and no component ever called.
    EXPECT_EQ(w.world.objectCount(), 1u);
    EXPECT_EQ(w.world.roots().front().get(), &before);
    EXPECT_TRUE(journal.empty());
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BadContent, SceneErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneErrorsAfterBuilding, AFailureAtTheLastReferenceTakesBackEveryObjectBuilt) {
    journal.clear();
    TempContent content;
    // Two hundred good objects first; the one bad path is met when references are resolved.
    std::string scene = generatedScene(200, "ok");
    scene.insert(scene.size() - 2, R"(, {"name": "Last", "components": [{"type": "TestProbe",
        "fields": {"target": "/Object 7/Nowhere"}}]})");
    content.write("Scenes/Bad.json", scene);
    SceneWorld w;
    auto result = SceneLoader::loadAdditive(w.world, w.prefabs, "Bad");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(
                  "Scenes/Bad.json:2:30: Last: component \"TestProbe\": field \"target\""),
              std::string::npos)
        << result.error();
    EXPECT_EQ(w.world.objectCount(), 0u);
    // A frame gives any component left waiting for a call the chance to show up in the journal.
    w.world.step(0.02f);
    EXPECT_TRUE(journal.empty());
}
