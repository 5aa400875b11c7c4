// The dungeon's components as a scene file gives them: every authored field is read by its name
// and the manager finds what it needs when the scene is built.

#include "dungeon/DungeonComponents.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/StopEnemy.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "shell/GameController.h"
#include "shell/ShellComponents.h"
#include "shell/StartGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// GameManager comes first and refers to objects further down, so its references can be resolved
// only once the whole file has been read. Paths with a leading slash start at the scene's root.
// The NPC has four plain children before "Quest", and both NPC fields name the same object.
constexpr const char* kScene = R"({
  "objects": [
    {
      "name": "GameManager",
      "components": [
        {"type": "GameController"},
        {"type": "StartGame"},
        {"type": "GamePlayManager", "fields": {
          "slider": "/GameUI/Progress", "sliderIcon": "/GameUI/Progress/Icon",
          "sliderIcons": ["arena", "boss", "demon"], "textCurrentLevel": "/GameUI/Level",
          "doors": ["/Door"], "teleports": ["/Teleport 0", "/Teleport 1"],
          "npc": "/NPC", "npcObject": "/NPC", "player": "/player", "cameras": "/Cameras",
          "arenaInfo": "/GameUI/Arena"}}
      ]
    },
    {
      "name": "GameUI",
      "children": [
        {"name": "Progress", "components": [{"type": "Slider", "fields": {"value": 1}}],
         "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
        {"name": "Level", "components": [{"type": "Text"}]},
        {"name": "Arena"}
      ]
    },
    {"name": "NPC", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"},
                                 {"name": "Quest"}]},
    {"name": "Door"}, {"name": "Teleport 0"}, {"name": "Teleport 1"}, {"name": "player"},
    {"name": "Cameras"},
    {
      "name": "Stop zone",
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "StopEnemy", "fields": {"isEnableTrigger": true}}
      ]
    }
  ]
})";

} // namespace

TEST(DungeonScene, TheManagerAndTheStopZoneAreReadFromTheSceneFile) {
    testsupport::TempDir content("dungeon-scene");
    content.write("Scenes/Dungeon.json", kScene);
    engine::Resources::setRoot(content.path());
    engine::ComponentRegistry registry;
    // Every component type the scene names must be registered before loading: these four calls
    // bring the slider, image and text, the box collider, the shell's two components on the
    // manager's object, and the dungeon's own.
    engine::registerUiComponents(registry);
    engine::registerPhysicsComponents(registry);
    registerShellComponents(registry);
    registerDungeonComponents(registry);
    engine::World world;
    // Added before the load so that physics is already there when the stop zone's collider is
    // created.
    world.addSystem<engine::PhysicsWorld>();
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);

    // The scene goes by its bare name, which stands for Scenes/Dungeon.json under the content root
    // set above.
    auto roots = engine::SceneLoader::loadAdditive(world, prefabs, "Dungeon");
    ASSERT_TRUE(roots) << roots.error();

    engine::GameObject* manager = world.find("GameManager");
    ASSERT_NE(manager, nullptr);
    auto* gpm = manager->getComponent<GamePlayManager>();
    ASSERT_NE(gpm, nullptr);
    auto* slider = world.find("GameUI")->findChild("Progress")->getComponent<engine::Slider>();
    EXPECT_EQ(gpm->slider.get(), slider);
    EXPECT_EQ(gpm->sliderIcon.get(),
              world.find("GameUI")->findChild("Progress/Icon")->getComponent<engine::Image>());
    EXPECT_EQ(gpm->sliderIcons, (std::vector<std::string>{"arena", "boss", "demon"}));
    EXPECT_EQ(gpm->textCurrentLevel.get(),
              world.find("GameUI/Level")->getComponent<engine::Text>());
    ASSERT_EQ(gpm->doors.size(), 1u);
    EXPECT_EQ(gpm->doors[0].get(), world.find("Door"));
    ASSERT_EQ(gpm->teleports.size(), 2u);
    // The second teleport is checked because its index also shows that the list kept the order of
    // the file.
    EXPECT_EQ(gpm->teleports[1].get(), world.find("Teleport 1"));
    EXPECT_EQ(gpm->player.get(), world.find("player"));
    EXPECT_EQ(gpm->cameras.get(), world.find("Cameras"));
    EXPECT_EQ(gpm->arenaInfo.get(), world.find("GameUI/Arena"));
    // The scene gives no field for these two: the manager finds them among the components of its
    // own object.
    EXPECT_EQ(gpm->gameController.get(), manager->getComponent<GameController>());
    EXPECT_EQ(gpm->startGame.get(), manager->getComponent<StartGame>());

    // The static members must be filled as soon as the scene is loaded, since no frame has been
    // run here. They point at the same objects as the authored fields.
    EXPECT_EQ(GamePlayManager::sliderStatic.get(), slider);
    EXPECT_EQ(GamePlayManager::staticNpcObject.get(), world.find("NPC"));
    // No field names the indicator either; it is found as the "Quest" child of the NPC object.
    EXPECT_EQ(GamePlayManager::npcIndicator.get(), world.find("NPC/Quest"));
    EXPECT_TRUE(world.find("NPC/Quest")->activeSelf()) << "no quest taken yet";
    // The file leaves the progress slider switched on, so it is the manager that hides it during
    // the load.
    EXPECT_FALSE(slider->gameObject().activeSelf());
    // The door count starts at ten, the number of kills that clears an ordinary room.
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);

    EXPECT_TRUE(world.find("Stop zone")->getComponent<StopEnemy>()->isEnableTrigger);
}
