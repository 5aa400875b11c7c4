#include "platform/resources/Resources.h"
#include "platform/scene/ComponentReference.h"
#include "platform/scene/SceneLoader.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;
using namespace scenetest;

namespace {

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene and prefabs of these tests use the probe component, which only tests have.
        Resources::setRoot(SCENE_TEST_CONTENT_DIR);
        journal.clear();
    }
    SceneWorld w;
};

TestProbe* probe(GameObject* o) {
    return o ? o->getComponent<TestProbe>() : nullptr;
}

std::ptrdiff_t at(const std::string& line) {
    auto it = std::find(journal.begin(), journal.end(), line);
    return it == journal.end() ? -1 : it - journal.begin();
}

} // namespace

TEST_F(SceneLoad, TestSceneBuildsObjectsPrefabInstanceOverridesAndReferences) {
    auto roots = SceneLoader::loadAdditive(w.world, w.prefabs, "TestScene");
    ASSERT_TRUE(roots) << roots.error();
    ASSERT_EQ(roots.value().size(), 3u);

    GameObject* manager = roots.value()[0];
    GameObject* player = roots.value()[1];
    GameObject* skeleton = roots.value()[2];
    EXPECT_EQ(manager->name(), "GameManager");
    EXPECT_EQ(manager->tag(), "GameController");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_TRUE(nearlyEqual(player->transform().position(), {2, 0, 10}));
    EXPECT_TRUE(nearlyEqual(player->transform().forward(), {1, 0, 0}));

    GameObject* sword = player->findChild("Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->activeSelf());
    EXPECT_EQ(probe(manager)->target.get(), sword);
    EXPECT_EQ(probe(player)->partner.get(), probe(manager));
    EXPECT_EQ(probe(player)->count, 3);
    EXPECT_EQ(probe(sword)->target.get(), player);

    // The instance: renamed and moved, the prefab's scale and tag kept, children in order with
    // the nested prefab under its new name.
    EXPECT_EQ(skeleton->name(), "Skeleton 1");
    EXPECT_EQ(skeleton->tag(), "Enemy");
    EXPECT_TRUE(nearlyEqual(skeleton->transform().localPosition(), {5, 0, 5}));
    EXPECT_TRUE(nearlyEqual(skeleton->transform().localScale(), {2, 2, 2}));
    ASSERT_EQ(skeleton->childCount(), 2u);
    GameObject* body = skeleton->child(0);
    GameObject* glow = skeleton->child(1);
    EXPECT_EQ(body->name(), "Body");
    EXPECT_EQ(glow->name(), "Glow");

    // "/Enemy/Body" in the prefab still means the instance's own body after the rename.
    EXPECT_EQ(probe(skeleton)->target.get(), body);
    EXPECT_FLOAT_EQ(probe(skeleton)->speed, 2);
    // The scene's override: its own value and a path into the scene; the label stays the
    // prefab's.
    EXPECT_EQ(probe(body)->label, "body");
    EXPECT_FLOAT_EQ(probe(body)->speed, 7.5f);
    EXPECT_EQ(probe(body)->target.get(), player);
    // The enemy prefab's own override of its nested effect: a path from the enemy's root.
    EXPECT_EQ(probe(glow)->label, "effect");
    EXPECT_EQ(probe(glow)->target.get(), body);
}

TEST_F(SceneLoad, EveryComponentIsCreatedBeforeAnyIsEnabledAndInactiveOnesAreNotEnabled) {
    ASSERT_TRUE(SceneLoader::loadAdditive(w.world, w.prefabs, "TestScene"));

    // File order, references already resolved when onCreate runs.
    const std::vector<std::string> creates = {"create manager ->Sword", "create hero =>manager",
                                              "create sword ->Player",  "create enemy ->Body",
                                              "create body ->Player",   "create effect ->Body"};
    const std::vector<std::string> enables = {"enable manager", "enable hero", "enable enemy",
                                              "enable body", "enable effect"};
    std::vector<std::string> expected = creates;
    expected.insert(expected.end(), enables.begin(), enables.end());
    EXPECT_EQ(journal, expected);

    // The inactive sword comes alive when the game shows it.
    journal.clear();
    w.world.find("Player")->findChild("Sword")->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"enable sword"}));
}

TEST_F(SceneLoad, LoadedComponentsRunTheirFramesAndLeaveWithTheWorld) {
    {
        SceneWorld local;
        ASSERT_TRUE(SceneLoader::loadAdditive(local.world, local.prefabs, "TestScene"));
        local.world.step(0.01f);
        EXPECT_GE(at("update body"), 0);
        EXPECT_EQ(at("update sword"), -1);
    }
    EXPECT_GE(at("destroy sword"), 0); // created, never enabled, still destroyed
}

TEST_F(SceneLoad, ComponentReferenceListsFileKeysComponentsAndFieldDocs) {
    std::ostringstream out;
    dumpComponentReference(out, w.registry);
    const std::string text = out.str();
    for (const char* expected :
         {"objects", "prefab", "overrides", "children", "rotation", "Euler angles in degrees",
          "TestProbe", "partner", "Another probe, by its object's path.", "SceneSwitcher",
          "Scene loaded on the first update."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Every field of every component has its line.
    for (const auto& name : w.registry.names())
        for (const auto& f : w.registry.find(name)->fields)
            EXPECT_NE(text.find(f.doc), std::string::npos) << name << "." << f.name;
}

TEST_F(SceneLoad, APrefabInstanceCanTakeItsOwnTagAndLayer) {
    TempContent content;
    content.write("Prefabs/Body.json", R"({"name": "Body", "tag": "Model", "layer": 3})");
    content.write("Scenes/Tagged.json", R"({"objects": [
        {"prefab": "Body", "name": "player", "tag": "Player", "layer": 8},
        {"prefab": "Body", "name": "statue"}]})");
    SceneWorld world;
    auto roots = SceneLoader::loadAdditive(world.world, world.prefabs, "Tagged");
    ASSERT_TRUE(roots) << roots.error();
    EXPECT_EQ(roots.value()[0]->tag(), "Player");
    EXPECT_EQ(roots.value()[0]->layer(), 8);
    EXPECT_EQ(roots.value()[1]->tag(), "Model"); // left out: the prefab's own
    EXPECT_EQ(roots.value()[1]->layer(), 3);
}
