// The hero's hub on a small physics scene built in code: walking into an "ondrak" trigger opens
// the scene at build index 2, and nothing else does.

#include "combat/PlayerManager.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Stands the hero at x = -5, clear of the zones the test places at 0 and 10, with scene files
// written to a temporary content root.
class OndrakTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("Scenes/Ondrak.json", R"({"objects": [{"name": "Crypt"}]})");
        content.write("Scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
        engine::Resources::setRoot(content.path());
        scenes = &world.addSystem<engine::SceneManager>(
            world, prefabs, engine::BuildList({"Loading", "Other", "Ondrak"}));
        world.beginBatch();
        engine::GameObject& player = world.createObject("player");
        player.transform().setPosition({-5, 0, 0});
        player.addComponent<engine::SphereCollider>().radius = 0.5f;
        player.addComponent<PlayerManager>();
        hero = &player;
        world.endBatch();
    }
    // The content root is static and outlives the fixture while the temporary folder does not, so
    // it is pointed back at the game's content for the tests that follow.
    void TearDown() override { engine::Resources::setRoot(DUNGEON_CONTENT_DIR); }

    // A trigger box reaching one unit each way from its centre: at x = 10 it spans 9 to 11, and
    // the hero's sphere of radius 0.5 at -5 touches none.
    void zone(const std::string& tag, engine::Vec3 at) {
        world.beginBatch();
        engine::GameObject& o = world.createObject("zone " + tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        world.endBatch();
    }
    void step() { world.step(world.time().fixedDeltaTime); }

    // Members are initialised in this order, and `prefabs` takes `world` and `registry`, so both
    // must stay declared above it.
    testsupport::TempDir content{"ondrak"};
    engine::ComponentRegistry registry;
    engine::World world;
    engine::PhysicsWorld& physics = world.addSystem<engine::PhysicsWorld>();
    engine::PrefabLibrary& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    engine::SceneManager* scenes = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(OndrakTest, WalkingIntoAnOndrakTriggerLoadsBuildIndexTwo) {
    zone("Untagged", {0, 0, 0});
    zone("ondrak", {10, 0, 0});
    step();
    const int start = scenes->currentSceneIndex();

    hero->transform().setPosition({0, 0, 0});
    step();
    step();
    EXPECT_EQ(scenes->currentSceneIndex(), start) << "another trigger opens nothing";
    EXPECT_TRUE(world.find("player"));

    hero->transform().setPosition({10, 0, 0});
    step();
    step();
    // The build list counts from 0, so Loading is 0, Other is 1 and Ondrak is 2. "Crypt" exists
    // only in Ondrak.json, so finding it shows which file was opened.
    EXPECT_EQ(scenes->currentSceneIndex(), 2);
    EXPECT_TRUE(world.find("Crypt"));
}

} // namespace
