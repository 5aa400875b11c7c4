/*
 * Checks how the scene manager swaps scenes in a running world: at once, at the end of a frame, or
 * read in portions over several frames. The fixture writes small scenes into a temporary content
 * folder; their probes and the load event write to one shared journal, so teardown, creation,
 * enabling and notification can be compared by position. A typical test loads a first scene,
 * clears the journal, requests another scene and steps the world. The closing tests cover the
 * build list, which maps scene names to indices and back.
 */
#include "platform/scene/SceneManager.h"

#include "platform/resources/Resources.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using namespace scenetest;

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        content.write("Scenes/First.json", generatedScene(3, "first"));
        content.write("Scenes/Second.json", generatedScene(40, "second"));
        content.write("Scenes/Third.json", R"({"objects": [{"name": "Switch", "components": [
            {"type": "SceneSwitcher", "fields": {"scene": "First"}}]}]})");
        // Read without fault; its one bad path is found only while it is being built.
        content.write("Scenes/Broken.json", R"({"objects": [{"name": "X", "components": [
            {"type": "TestProbe", "fields": {"label": "x", "target": "/Y"}}]}]})");
        // The position in the list is the build index: First 0, Second 1, Third 2, Broken 3. The
        // tests use these numbers directly, so reordering the list breaks them.
        manager = &w.world.addSystem<SceneManager>(
            w.world, w.prefabs, BuildList({"First", "Second", "Third", "Broken"}));
        manager->sceneLoaded.subscribe(this, &Scenes::loaded);
    }
    // Puts the event into the same journal as the component calls, so a test can tell that it came
    // after them.
    void loaded(const std::string& name, int index) {
        journal.push_back("loaded " + name + " " + std::to_string(index));
    }
    bool has(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // A line that is not there gives the journal's size, which is past every real index. The left
    // side of an EXPECT_LT therefore has to be in the journal for the check to pass.
    std::ptrdiff_t at(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    }

    // Declared before the world, so the temporary root is set before the world is built and
    // replaced only after the world is gone.
    TempContent content;
    SceneWorld w;
    SceneManager* manager = nullptr;
};

} // namespace

TEST_F(Scenes, LoadByBuildIndexReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(manager->loadSceneNow("First"));
    EXPECT_EQ(manager->currentSceneName(), "First");
    EXPECT_EQ(manager->currentSceneIndex(), 0);
    journal.clear();

    auto op = manager->loadScene(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(w.world.find("Object 2"), nullptr); // nothing changes before the frame ends
    w.world.step(0.01f);

    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed()) << op->error();
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(manager->currentSceneName(), "Second");
    EXPECT_EQ(manager->currentSceneIndex(), 1);
    EXPECT_EQ(w.world.currentScene(), 1);
    // A total of 43 would mean that the three objects of First were still there.
    EXPECT_EQ(w.world.roots().size(), 40u);
    // The old scene had its frame, then left; the new one was created whole, then enabled.
    EXPECT_LT(at("late first2"), at("disable first0"));
    EXPECT_LT(at("destroy first2"), at("create second0"));
    EXPECT_LT(at("create second39"), at("enable second0"));
    EXPECT_EQ(journal.back(), "loaded Second 1");
}

TEST_F(Scenes, AComponentAskingForASceneInItsUpdateFinishesItsFrameFirst) {
    ASSERT_TRUE(manager->loadSceneNow(2));
    journal.clear();
    w.world.step(0.01f); // the switcher starts, asks for "First" and goes on with its update
    EXPECT_TRUE(has("switcher still here in Switch"));
    EXPECT_EQ(manager->currentSceneName(), "First");
    EXPECT_EQ(w.world.find("Switch"), nullptr);
}

TEST_F(Scenes, BackgroundLoadReportsRealProgressAndWaitsForActivation) {
    ASSERT_TRUE(manager->loadSceneNow("First"));
    manager->setObjectsPerFrame(10);
    journal.clear();

    auto op = manager->loadSceneAsync("Second");
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0);
    std::vector<float> seen;
    // Twice the frames that reading needs, so the hold at 0.9 is seen as well as the climb to it.
    for (int frame = 0; frame < 8; ++frame) {
        w.world.step(0.01f);
        seen.push_back(op->progress());
    }
    // 40 objects at 10 a frame: four frames of reading, then held at 0.9.
    EXPECT_FLOAT_EQ(seen[0], 0.9f * 10 / 40);
    EXPECT_FLOAT_EQ(seen[1], 0.9f * 20 / 40);
    EXPECT_FLOAT_EQ(seen[2], 0.9f * 30 / 40);
    for (int frame = 3; frame < 8; ++frame)
        EXPECT_FLOAT_EQ(seen[frame], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(manager->currentSceneName(), "First");
    EXPECT_NE(w.world.find("Object 2"), nullptr);
    EXPECT_EQ(w.world.roots().size(), 3u);
    EXPECT_FALSE(has("create second0"));

    op->allowSceneActivation = true;
    w.world.step(0.01f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(manager->currentSceneName(), "Second");
    EXPECT_EQ(w.world.roots().size(), 40u);
    // Counting catches a second notification, which has() would let through.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loaded Second 1"), 1);
}

TEST_F(Scenes, KeptObjectsSurviveEveryLoad) {
    ASSERT_TRUE(manager->loadSceneNow("First"));
    GameObject& music = w.world.createObject("Music");
    music.addComponent<TestProbe>().label = "music";
    w.world.keepAcrossLoads(music);
    GameObject* fromScene = w.world.find("Object 1");
    w.world.keepAcrossLoads(*fromScene);
    journal.clear();

    // Two swaps, since surviving one does not show that the mark outlasts it. Returning to First
    // also builds another probe labelled first1 beside the kept one.
    ASSERT_TRUE(manager->loadSceneNow("Second"));
    ASSERT_TRUE(manager->loadSceneNow("First"));
    EXPECT_EQ(w.world.find("Music"), &music);
    EXPECT_FALSE(has("disable music"));
    EXPECT_FALSE(has("destroy first1"));
    // The kept scene object and the first scene's new "Object 1" stand side by side.
    EXPECT_EQ(w.world.roots().size(), 2u + 3u);
}

TEST_F(Scenes, AFailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(manager->loadSceneNow("First"));
    journal.clear();
    LogCapture log(engine::LogLevel::error);
    // Four ways to fail: Broken is listed but breaks while it is built, Missing is not listed, 7
    // is past the last index, 3, and -1 is below the first. The requests still return operations,
    // and the error is read from those after the frames have run.
    const std::vector<std::shared_ptr<SceneLoadOperation>> ops = {
        manager->loadScene("Broken"), manager->loadScene("Missing"), manager->loadScene(7),
        manager->loadSceneAsync(-1)};
    for (int frame = 0; frame < 3; ++frame)
        w.world.step(0.01f);
    for (const auto& op : ops) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
    }
    EXPECT_NE(ops[0]->error().find("Scenes/Broken.json:2:70: X: component \"TestProbe\": field "
                                   "\"target\": no object at \"/Y\""),
              std::string::npos)
        << ops[0]->error();
    EXPECT_NE(ops[1]->error().find("\"Missing\" is not in the build list"), std::string::npos);
    EXPECT_NE(ops[2]->error().find("no scene at build index 7"), std::string::npos);
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(manager->currentSceneName(), "First");
    EXPECT_EQ(w.world.roots().size(), 3u);
    EXPECT_FALSE(has("disable first0"));
    // The probe on X has the label x, so this shows that its onCreate never ran although the file
    // itself was readable.
    EXPECT_FALSE(has("create x"));
}

namespace {
// Leaves something behind when it goes, as a dying enemy drops its loot.
class LootDropper : public Component {
public:
    // Runs while the old scene is being torn down and adds one object directly and one from a
    // prefab, so both ways of creating are covered.
    void onDestroy() override {
        world().createObject("Loot").addComponent<TestProbe>().label = "loot";
        auto placed = world().system<PrefabLibrary>()->instantiate("Coin");
        EXPECT_TRUE(placed) << placed.error();
    }
};
} // namespace

TEST_F(Scenes, WhatTheOldSceneLeavesBehindAsItUnloadsGoesWithIt) {
    content.write("Prefabs/Coin.json", R"({"name": "Coin", "components": [
        {"type": "TestProbe", "fields": {"label": "coin"}}]})");
    ASSERT_TRUE(manager->loadSceneNow("First"));
    // Added in code because the test registry does not hold LootDropper, so no scene file could
    // name it.
    w.world.find("Object 0")->addComponent<LootDropper>();
    journal.clear();

    ASSERT_TRUE(manager->loadSceneNow("Second"));
    EXPECT_EQ(w.world.find("Loot"), nullptr);
    EXPECT_EQ(w.world.find("Coin"), nullptr);
    EXPECT_EQ(w.world.roots().size(), 40u);
    EXPECT_FALSE(has("create loot"));
    // Only enabling is ruled out for the coin; whether it was created is left open.
    EXPECT_FALSE(has("enable coin"));
}

TEST(BuildListFile, TheGameListsItsScenesInBuildOrder) {
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    auto list = BuildList::load();
    ASSERT_TRUE(list) << list.error();
    const BuildList& scenes = list.value();
    ASSERT_GE(scenes.size(), 3u); // loading scene, the game scene, the scene "ondrak" leads to
    // nameAt returns a pointer that is null past the end, so the size assert above is what makes
    // this dereference valid.
    EXPECT_EQ(*scenes.nameAt(1), "GameScene");
    for (std::size_t i = 0; i < scenes.size(); ++i)
        EXPECT_EQ(scenes.indexOf(scenes.scenes()[i]), static_cast<int>(i));
    EXPECT_EQ(scenes.nameAt(static_cast<int>(scenes.size())), nullptr);
    EXPECT_EQ(scenes.indexOf("Nowhere"), -1);
}

TEST(BuildListFile, RepeatedOrUnknownEntriesAreRefused) {
    TempContent content;
    content.write("Scenes/BuildList.json", R"({"scenes": ["A", "B", "A"]})");
    auto twice = BuildList::load();
    ASSERT_FALSE(twice);
    // Column 23 is the repeated "A", not the first one at column 13, and [2] is its position
    // counted from 0.
    EXPECT_NE(
        twice.error().find("Scenes/BuildList.json:1:23: \"scenes\"[2]: \"A\" is listed twice"),
        std::string::npos);
    // Overwrites the first file. The different error shows that load reads the file again on a
    // second call.
    content.write("Scenes/BuildList.json", R"({"scene": ["A"]})");
    EXPECT_NE(BuildList::load().error().find("unknown key \"scene\""), std::string::npos);
}
