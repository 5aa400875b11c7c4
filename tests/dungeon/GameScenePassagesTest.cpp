// The doors, the teleporter and the arena panel of the real game scene, played headless: the
// hero walks into the door out of room 0 before and after the room is cleared, steps on the
// teleporter as a trap and as a way on, and the arena panel's buttons reach the dungeon manager.

#include "app/GameApp.h"
#include "combat/PlayerHelth.h"
#include "dungeon/Door.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Teleporter.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using gamescene::kFrame;

// Adds the dungeon manager to the started game. The tests set GamePlayManager's static state
// themselves, such as level.isSweep for a cleared room, instead of fighting for it, and then watch
// what the doors, the pad and the panel make of it.
class GameScenePassages : public gamescene::GameSceneTest {
protected:
    GameScenePassages() : GameSceneTest("passages") {}
    void SetUp() override {
        startGame();
        // A fatal assertion inside startGame leaves only that function. Without this check SetUp
        // would go on with a world or hero that was never found.
        if (HasFatalFailure()) return;
        manager = world->find("GameManager");
        ASSERT_NE(manager, nullptr);
        dungeon = manager->getComponent<GamePlayManager>();
        ASSERT_NE(dungeon, nullptr);
    }
    // Puts the hero at the point at once, touching nothing on the way, then runs about six frames
    // so that the volumes notice him arriving or leaving. The parameter hides the fixture's at().
    void walkTo(engine::Vec3 at) {
        hero->transform().setPosition(at);
        seconds(0.1f);
    }

    engine::GameObject* manager = nullptr;
    GamePlayManager* dungeon = nullptr;
};

TEST_F(GameScenePassages, RoomZerosDoorShowsTheMarkUntilTheRoomIsClearedThenOpens) {
    engine::GameObject* doorObject = world->find("Doors/Door0");
    ASSERT_NE(doorObject, nullptr);
    Door* door = doorObject->getComponent<Door>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->animator.get(), nullptr) << "the model's controller is child 0's";
    ASSERT_NE(door->textMesh.get(), nullptr);
    const engine::Vec3 start = hero->transform().position();
    const engine::Vec3 doorway = doorObject->transform().position();

    walkTo(doorway);
    EXPECT_EQ(door->textMesh->text, "!");
    EXPECT_FALSE(door->open);
    // Leaving the doorway takes the mark away and makes the next walk a new entry, now with the
    // room cleared.
    walkTo(start);
    EXPECT_EQ(door->textMesh->text, "");

    GamePlayManager::level.isSweep = true;
    walkTo(doorway);
    EXPECT_TRUE(door->open);
    // Shortly after the touch the animator is still in "open", the moving state; a second later it
    // must have gone on to "opened".
    EXPECT_EQ(door->animator->currentStateName(), "open");
    seconds(1);
    EXPECT_EQ(door->animator->currentStateName(), "opened");
}

TEST_F(GameScenePassages, AShutDoorKeepsPathsOutOfTheDoorwayUntilItWouldOpen) {
    const engine::NavMeshWorld& nav = engine::NavMeshWorld::in(*world);
    ASSERT_TRUE(nav.hasMesh());
    engine::GameObject* doorObject = world->find("Doors/Door0");
    ASSERT_NE(doorObject, nullptr);
    Door* door = doorObject->getComponent<Door>();
    ASSERT_NE(door, nullptr);
    const float doorZ = doorObject->transform().position().z;
    // The two points lie 5 units before and behind the door on the line x = 0, so a route between
    // them has to get past it.
    const engine::Vec3 before{0, 0, doorZ - 5}, beyond{0, 0, doorZ + 5};
    // A room being fought: its shut door is a wall to enemies and to anyone's route.
    GamePlayManager::level.isSweep = false;
    seconds(kFrame);
    ASSERT_FALSE(door->open);
    EXPECT_FALSE(nav.isReachable(before, beyond)) << "no way into the next room past a shut door";

    // No frame runs between this call and the query, so the doorway must be freed within Open
    // itself. The same holds for blocking it again in DoorClose below.
    door->Open();
    EXPECT_TRUE(nav.isReachable(before, beyond));
    // A new room shuts every door behind the hero, and the doorway with it.
    EnemyEvent::DoorClose();
    EXPECT_FALSE(door->open);
    EXPECT_FALSE(nav.isReachable(before, beyond));

    // Cleared, the shut door opens at a touch: the route through it is there again.
    GamePlayManager::level.isSweep = true;
    // Setting isSweep calls nothing on the door, so it gets a frame to take the change in. The
    // leaf stays shut while the route is already free.
    seconds(kFrame);
    EXPECT_FALSE(door->open);
    EXPECT_TRUE(nav.isReachable(before, beyond));
}

TEST_F(GameScenePassages, TheHeroRunningIntoTheDoorIsStoppedUntilItsRoomIsCleared) {
    auto* body = hero->getComponent<engine::CharacterBody>();
    ASSERT_NE(body, nullptr);
    const engine::Vec3 start = hero->transform().position();
    const float doorZ = world->find("Doors/Door0")->transform().position().z;
    // Moves him through his body, so that the leaf can stop him, which setting his position would
    // not do. At 4 units a second, two seconds make 8 units: from 3 before the door he would end 5
    // behind it if nothing held him.
    auto runForward = [&](float s) {
        for (float t = 0; t < s; t += kFrame) {
            body->move({0, 0, 4 * kFrame});
            world->step(kFrame);
        }
    };
    walkTo({0, 0, doorZ - 3});
    runForward(2);
    EXPECT_LT(hero->transform().position().z, doorZ) << "the shut leaf stops him";
    EXPECT_EQ(world->find("Doors/Door0")->getComponent<Door>()->textMesh->text, "!");

    // Cleared (its enemies gone, as the last kill leaves it), the door opens as he runs into it
    // and he comes through into room 1, which shuts it behind him.
    GamePlayManager::level.isSweep = true;
    // Code 3 raises DisableEvent.
    EnemyEvent::EnemyEventSystem(3);
    // Takes him away from the shut door first, so that his second run meets it afresh.
    walkTo(start);
    walkTo({0, 0, doorZ - 3});
    runForward(2);
    EXPECT_GT(hero->transform().position().z, doorZ + 1) << "through the open door";
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_FALSE(world->find("Doors/Door0")->getComponent<Door>()->open);
}

TEST_F(GameScenePassages, TheTeleporterIsATrapUntilTheRoomIsClearedAndThenCarriesTheHeroOn) {
    engine::GameObject* pad = world->find("Teleporter");
    // find passes over objects that are switched off, so null here means inactive, not absent. The
    // pad has to be looked up again after ActivateTeleport.
    ASSERT_EQ(pad, nullptr) << "the teleporter waits switched off";
    dungeon->ActivateTeleport(0);
    pad = world->find("Teleporter");
    ASSERT_NE(pad, nullptr);
    Teleporter* teleporter = pad->getComponent<Teleporter>();
    ASSERT_NE(teleporter, nullptr);
    seconds(0.1f);
    ASSERT_NE(teleporter->teleFX.get(), nullptr);
    EXPECT_TRUE(teleporter->teleFX->isPlaying());
    const engine::Vec3 arrival = world->find("TeleportArrival")->transform().position();
    PlayerHelth* health = hero->getComponent<PlayerHelth>();
    ASSERT_NE(health, nullptr);
    // Enough helth to outlive the trap, and a round number to measure it by: the step must cost
    // more than 4000, leaving less than 996,000.
    health->currentHelth = 1'000'000;
    PlayerClass& record = *HeroInformation::player;
    const std::int32_t level = record.dungeonLevel;

    walkTo(pad->transform().position());
    EXPECT_LT(health->currentHelth, 1'000'000 - 4000);
    EXPECT_FALSE(GamePlayManager::inTeleport);
    // He steps off the pad so that the next walk enters it again, this time with the room cleared.
    walkTo({0, 0, 1});

    GamePlayManager::level.isSweep = true;
    walkTo(pad->transform().position());
    EXPECT_TRUE(GamePlayManager::inTeleport);
    // The carrying happens after the pad's own timeDelay; the extra 0.1 s gives it a few frames of
    // margin. Only x and z are compared with the arrival point, not the height.
    seconds(teleporter->timeDelay + 0.1f);
    EXPECT_NEAR(hero->transform().position().x, arrival.x, 0.05f);
    EXPECT_NEAR(hero->transform().position().z, arrival.z, 0.05f);
    EXPECT_EQ(record.dungeonLevel, level + 1);
    EXPECT_TRUE(engine::StoredSettings::current().hasKey("GameSave"));
    seconds(1.1f);
    EXPECT_FALSE(GamePlayManager::inTeleport);
}

// The room is cleared, the pad is on and keys are in hand, so that the passages stay still for
// want of the hero and not because some other condition fails.
TEST_F(GameScenePassages, NothingButTheHeroSetsOffTheDoorOrTheTeleporter) {
    // The floor and the walls touch both volumes: they must not count as someone stepping in.
    GamePlayManager::level.isSweep = true;
    // A known count above zero, so that a key spent by mistake would show.
    HeroInformation::player->keys = 2;
    dungeon->ActivateTeleport(0);
    Door* door = world->find("Doors/Door0")->getComponent<Door>();
    const engine::Vec3 start = hero->transform().position();
    // Neither does an enemy: the strikeable layer does not meet the passages' volumes.
    for (engine::GameObject* at : {world->find("Doors/Door0"), world->find("Teleporter")}) {
        world->beginBatch();
        engine::GameObject& enemy = world->createObject("Enemy");
        enemy.setLayer(engine::kStrikeableLayer);
        enemy.transform().setPosition(at->transform().position());
        enemy.addComponent<engine::SphereCollider>().radius = 0.4f;
        world->endBatch();
    }
    // Much longer than the few frames a touch needs, to leave time for a delayed reaction too.
    seconds(3);
    EXPECT_FALSE(door->open);
    EXPECT_EQ(door->textMesh->text, "");
    EXPECT_EQ(HeroInformation::player->keys, 2);
    EXPECT_FALSE(GamePlayManager::inTeleport);
    EXPECT_EQ(HeroInformation::player->dungeonLevel, 0);
    EXPECT_NEAR(hero->transform().position().z, start.z, 0.05f);
}

TEST_F(GameScenePassages, TheArenaPanelsButtonsReachTheDungeonManager) {
    GamePlayManager::level.levelType = Level::LevelType::arena;
    GamePlayManager::enemysOfWave = 25;
    GamePlayManager::leftEnemiesArena = 25;
    // Called directly, with the wave's state set by hand above, so no wave has to be fought to
    // bring the panel up.
    dungeon->EndOfArenaWave();
    seconds(0.1f);
    engine::GameObject* panel = dungeon->arenaInfo.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    // While the panel is up the Pause object is switched off, so it has to be looked up with the
    // search that includes inactive objects.
    EXPECT_FALSE(world->findIncludingInactive("Pause")->activeSelf());
    // The message is found by position, as the first child of the panel's first child, so
    // reordering the panel's children breaks this lookup.
    engine::Text* message = panel->child(0)->child(0)->getComponent<engine::Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->text.empty());
    for (const char* button : {"Window/Continue/Caption", "Window/Exit/Caption"}) {
        engine::GameObject* caption = panel->findChild(button);
        ASSERT_NE(caption, nullptr) << button;
        EXPECT_FALSE(caption->getComponent<engine::Text>()->text.empty()) << button;
    }

    // No frame runs between the click and the checks: the button's handler must do its work within
    // click().
    panel->findChild("Window/Continue")->getComponent<engine::Button>()->click();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(world->findIncludingInactive("Pause")->activeSelf());

    // Moves him to a spot of the test's choosing, so that standing at kStartPoint afterwards is
    // the exit's doing.
    hero->transform().setPosition({3, 0, 3});
    dungeon->EndOfArenaWave();
    panel->findChild("Window/Exit")->getComponent<engine::Button>()->click();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(hero->transform().position(), GamePlayManager::kStartPoint);
    // The whole level must equal a newly made one, which also takes back the arena type set at the
    // top of the test.
    EXPECT_EQ(GamePlayManager::level, Level{});
}

} // namespace
