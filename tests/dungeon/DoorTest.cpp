// Doors on a small physics scene: the hero walks into and out of a door's volume while the room
// is cleared or not, with and without keys, and the room closes its doors.

#include "PassageFixture.h"
#include "dungeon/DoorLeaf.h"
#include "dungeon/DungeonComponents.h"
#include "dungeon/EnemyEvent.h"
#include "platform/anim/AnimComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshGate.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/UiComponents.h"

using dungeontest::PassageFixture;

namespace {

// Runs doors through whole visits: a test adds a door, sets GamePlayManager::level.isSweep and the
// player's keys, moves the hero with walkTo and reads back the open flag, the mark, the model's
// state and the sounds. The room's flag is static, so each step that depends on it sets it first.
// sounds() hands over what was played since its last call, so a bare call discards earlier sounds.
// EnemyEvent::DoorClose reaches the doors as a room-wide event. One table checks
// DoorLeaf::openShare without a scene, and the last test builds the door from its prefab.
class DoorTest : public PassageFixture {
protected:
    static constexpr engine::Vec3 kDoorAt{0, 0, 10};
};

TEST_F(DoorTest, StartsShutWithAnEmptyMark) {
    DoorParts d = addDoor(kDoorAt);
    frames(1);
    EXPECT_FALSE(d.door->open);
    EXPECT_EQ(d.door->animator.get(), d.model);
    EXPECT_EQ(d.door->textMesh.get(), d.mark);
    EXPECT_EQ(d.mark->text, "");
    EXPECT_EQ(d.model->currentStateName(), "closed");
}

TEST_F(DoorTest, AnUnclearedRoomShowsTheMarkUntilLeftAndTheClearedRoomOpensWithoutAKey) {
    DoorParts d = addDoor(kDoorAt);
    player().keys = 0;
    // Drops anything recorded during setup, so the check after the walk counts only what the visit
    // played.
    sounds();

    walkTo(kDoorAt);
    EXPECT_EQ(d.mark->text, "!");
    EXPECT_FALSE(d.door->open);
    EXPECT_TRUE(sounds().empty());

    walkTo(kAway);
    EXPECT_EQ(d.mark->text, "");

    GamePlayManager::level.isSweep = true;
    walkTo(kDoorAt);
    EXPECT_TRUE(d.door->open);
    EXPECT_EQ(d.model->currentStateName(), "open");
    EXPECT_EQ(sounds(), std::vector<std::string>{"doorAudio 0"});
    // Entry into a cleared room is free; a key charged here would leave the count below zero.
    EXPECT_EQ(player().keys, 0);

    // Walking through and back does not play the opening again.
    walkTo(kAway);
    walkTo(kDoorAt);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(DoorTest, ByRoomAndKind) {
    struct Case {
        const char* what;
        bool arena;
        bool sweep;
        bool opens;
        const char* mark;
    };
    // A door opens on entry when it is an arena door or the room is cleared. Only the first row
    // has neither, so only it keeps the door shut and shows the mark.
    const Case cases[] = {
        {"ordinary door, uncleared room", false, false, false, "!"},
        {"ordinary door, cleared room", false, true, true, ""},
        {"arena door, uncleared room", true, false, true, ""},
        {"arena door, cleared room", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorParts d = addDoor(kDoorAt, c.arena);
        GamePlayManager::level.isSweep = c.sweep;
        frames(1);
        walkTo(kDoorAt);
        EXPECT_EQ(d.door->open, c.opens);
        EXPECT_EQ(d.mark->text, c.mark);
        // The hero leaves before the door is destroyed, so the next row's walk is a fresh entry
        // into a new door's volume.
        walkTo(kAway);
        world.destroyImmediate(d.door->gameObject());
        frames(1);
    }
}

TEST_F(DoorTest, StandingInAShutDoorThatMayOpenSpendsOneKey) {
    struct Case {
        const char* what;
        bool arena;
        bool sweep;
        int keys;
        int keysAfter;
        bool open;
    };
    // Standing inside reopens the door only if it may open (arena or cleared room) and a key is
    // left. Row one goes from 2 keys to 1; row three has keys but no permission, row four
    // permission but no key.
    const Case cases[] = {
        {"arena door closed by the room, two keys", true, false, 2, 1, true},
        {"ordinary door of a cleared room, one key", false, true, 1, 0, true},
        {"ordinary door of an uncleared room keeps its keys", false, false, 2, 2, false},
        {"no keys, the arena door stays shut", true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorParts d = addDoor(kDoorAt, c.arena);
        // Cleared for the entry in every row, so that even the ordinary door is open before the
        // room shuts it around the hero.
        GamePlayManager::level.isSweep = true;
        frames(1);
        walkTo(kDoorAt);
        ASSERT_TRUE(d.door->open) << "a cleared room lets every door open on entry";
        // The hero stays in the doorway while a new room closes every door.
        GamePlayManager::level.isSweep = c.sweep;
        player().keys = c.keys;
        EnemyEvent::DoorClose();
        EXPECT_FALSE(d.door->open);
        // Several frames pass with the hero still inside: the first row must end at 1 key, not
        // lose another on each frame, because an open door charges nothing more.
        frames(3);
        EXPECT_EQ(player().keys, c.keysAfter);
        EXPECT_EQ(d.door->open, c.open);
        walkTo(kAway);
        world.destroyImmediate(d.door->gameObject());
        frames(1);
    }
}

TEST_F(DoorTest, ClosingAShutDoorIsSilentAndTheRoomClosesOnlyEnabledDoors) {
    DoorParts d = addDoor(kDoorAt);
    frames(1);
    sounds();
    d.door->Close();
    EXPECT_TRUE(sounds().empty());
    // "closed" is the resting state and "close" the closing motion, so a needless Close() must not
    // start that motion.
    EXPECT_EQ(d.model->currentStateName(), "closed");

    d.door->Open();
    EXPECT_EQ(sounds(), std::vector<std::string>{"doorAudio 0"});
    EnemyEvent::DoorClose();
    EXPECT_FALSE(d.door->open);
    EXPECT_EQ(d.model->currentStateName(), "close");
    EXPECT_EQ(sounds(), std::vector<std::string>{"doorAudio 1"});

    // A door switched off hears no more of the room.
    d.door->Open();
    // The door is open when it is switched off, so a close event that still reached it would show
    // in the flag.
    d.door->setEnabled(false);
    EnemyEvent::DoorClose();
    EXPECT_TRUE(d.door->open);
}

TEST_F(DoorTest, BoundOperationsLeaveTheArenaDoorOpenAndOpenOnlyOnce) {
    DoorParts ordinary = addDoor(kDoorAt);
    DoorParts arena = addDoor({0, 0, 20}, true);
    frames(1);
    sounds();
    // Operations are called by name, as scene bindings do. The first CheckDoor opens both doors
    // with one sound each; the second finds them open and stays silent.
    for (const DoorParts& d : {ordinary, arena})
        d.door->gameObject().sendMessage("CheckDoor");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"doorAudio 0", "doorAudio 0"}));
    for (const DoorParts& d : {ordinary, arena})
        d.door->gameObject().sendMessage("CheckDoor");
    EXPECT_TRUE(sounds().empty());

    for (const DoorParts& d : {ordinary, arena})
        d.door->gameObject().sendMessage("CloseOldDoor");
    EXPECT_FALSE(ordinary.door->open);
    EXPECT_TRUE(arena.door->open);
}

TEST(DoorLeafSwing, FollowsTheModelsStates) {
    struct Case {
        const char* state;
        float normalizedTime;
        float share;
    };
    // While opening, the share follows the time and stops at 1, so 1.7 gives 1. While closing it
    // is one minus the time and stops at 0: 0.25 gives 0.75 and 2 gives 0. The resting states
    // ignore the time.
    const Case cases[] = {
        {"closed", 0.5f, 0}, {"open", 0, 0},          {"open", 0.5f, 0.5f}, {"open", 1.7f, 1},
        {"opened", 0, 1},    {"close", 0.25f, 0.75f}, {"close", 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DoorLeaf::openShare(c.state, c.normalizedTime), c.share)
            << c.state << " at " << c.normalizedTime;
}

// The door prefab the dungeon places: its leaf bars the way while shut and swings aside when the
// door opens, and the leaf inside the door's own volume never counts as someone in the doorway.
class DoorPrefabTest : public PassageFixture {
protected:
    engine::ComponentRegistry registry;
};

TEST_F(DoorPrefabTest, TheLeafBarsTheWayUntilTheDoorOpens) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    // The component types have to be registered before instantiate builds the prefab out of them.
    engine::registerAnimComponents(registry);
    engine::registerNavComponents(registry);
    engine::registerPhysicsComponents(registry);
    engine::registerRenderComponents(registry);
    engine::registerUiComponents(registry);
    registerDungeonComponents(registry);
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    auto placed = prefabs.instantiate("Dungeon/Door", nullptr, {0, 0, 10}, engine::Quat{});
    ASSERT_TRUE(placed) << placed.error();
    Door* door = placed.value()->getComponent<Door>();
    ASSERT_NE(door, nullptr);
    const engine::NavMeshGate* gate = placed.value()->getComponent<engine::NavMeshGate>();
    ASSERT_NE(gate, nullptr);
    GamePlayManager::level.isSweep = false;
    frames(1);
    EXPECT_TRUE(gate->isClosed()) << "walkers keep out of the shut doorway";
    // Someone else to run into it: a character body, far from the hero.
    world.beginBatch();
    engine::GameObject& runner = world.createObject("Runner");
    // Four units short of the door, and set within the batch so that the body does not come alive
    // at the origin.
    runner.transform().setPosition({0, 0, 6});
    auto& body = runner.addComponent<engine::CharacterBody>();
    world.endBatch();
    player().keys = 3;
    // Entry would now open the door and there are keys to spend, so only the leaf being ignored
    // keeps it shut with all 3 keys left.
    GamePlayManager::level.isSweep = true;
    frames(5);
    EXPECT_FALSE(door->open) << "its own leaf does not open it";
    EXPECT_EQ(player().keys, 3);

    // Pushes the runner along z at 4 units a second, one physics step per frame. From z 6, 1.5
    // seconds would take him to about 12 if nothing stood at 10.
    auto run = [&](float s) {
        for (float t = 0; t < s; t += kStep) {
            body.move({0, 0, 4 * kStep});
            frames(1);
        }
    };
    GamePlayManager::level.isSweep = false;
    run(1.5f);
    EXPECT_LT(runner.transform().position().z, 10.0f) << "the shut leaf stops him";
    // The mark shows that the runner did reach the door's volume, so any character body counts
    // there, not just the hero.
    EXPECT_EQ(door->textMesh->text, "!");

    GamePlayManager::level.isSweep = true;
    // Moved back out of the volume, with frames for that to be noticed, so that his next run is a
    // new entry in a cleared room.
    runner.transform().setPosition({0, 0, 0});
    frames(2);
    run(3);
    EXPECT_TRUE(door->open);
    EXPECT_FALSE(gate->isClosed());
    EXPECT_EQ(door->animator->currentStateName(), "opened");
    EXPECT_GT(runner.transform().position().z, 12.0f) << "through the opened door";
    // Shut again, it stays passable to walkers while a touch would open it, and bars the doorway
    // once the next room is being fought.
    EnemyEvent::DoorClose();
    frames(1);
    EXPECT_FALSE(door->open);
    EXPECT_FALSE(gate->isClosed());
    GamePlayManager::level.isSweep = false;
    // Only the room's flag changed, not the door: the gate follows both, and closes when the door
    // is shut and may not open.
    frames(1);
    EXPECT_TRUE(gate->isClosed());
}

} // namespace
