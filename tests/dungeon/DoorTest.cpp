// Doors on a small physics scene: the hero walks into and out of a door's volume while the room
// is cleared or not, with and without keys, and the room closes its doors.

#include "PassageFixture.h"
#include "dungeon/EnemyEvent.h"

using dungeontest::PassageFixture;

namespace {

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
    const Case cases[] = {
        {"arena door closed by the room, two keys", true, false, 2, 1, true},
        {"ordinary door of a cleared room, one key", false, true, 1, 0, true},
        {"ordinary door of an uncleared room keeps its keys", false, false, 2, 2, false},
        {"no keys, the arena door stays shut", true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorParts d = addDoor(kDoorAt, c.arena);
        GamePlayManager::level.isSweep = true;
        frames(1);
        walkTo(kDoorAt);
        ASSERT_TRUE(d.door->open) << "a cleared room lets every door open on entry";
        // The hero stays in the doorway while a new room closes every door.
        GamePlayManager::level.isSweep = c.sweep;
        player().keys = c.keys;
        EnemyEvent::DoorClose();
        EXPECT_FALSE(d.door->open);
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
    EXPECT_EQ(d.model->currentStateName(), "closed");

    d.door->Open();
    EXPECT_EQ(sounds(), std::vector<std::string>{"doorAudio 0"});
    EnemyEvent::DoorClose();
    EXPECT_FALSE(d.door->open);
    EXPECT_EQ(d.model->currentStateName(), "close");
    EXPECT_EQ(sounds(), std::vector<std::string>{"doorAudio 1"});

    // A door switched off hears no more of the room.
    d.door->Open();
    d.door->setEnabled(false);
    EnemyEvent::DoorClose();
    EXPECT_TRUE(d.door->open);
}

TEST_F(DoorTest, BoundOperationsLeaveTheArenaDoorOpenAndOpenOnlyOnce) {
    DoorParts ordinary = addDoor(kDoorAt);
    DoorParts arena = addDoor({0, 0, 20}, true);
    frames(1);
    sounds();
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

} // namespace
