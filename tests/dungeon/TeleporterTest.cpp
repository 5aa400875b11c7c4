// Teleporters on a small physics scene: the trap of a room not cleared, the move to the next part
// of the dungeon with its level counters, quest keys, stars and save, and switching a teleporter
// on when its room is won.

#include "PassageFixture.h"
#include "dungeon/EnemyEvent.h"
#include "hero/SetStars.h"
#include "platform/ui/Image.h"

using dungeontest::PassageFixture;

namespace {

class TeleporterTest : public PassageFixture {
protected:
    // The pad lies 30 units along z, and walkTo carries the hero onto it and off it again to
    // kAway.
    static constexpr engine::Vec3 kPadAt{0, 0, 30};

    void SetUp() override {
        PassageFixture::SetUp();
        // Enough health to take the trap's blow more than once.
        health->currentHelth = 1'000'000;
    }
    // Static because the event is given the plain function countDisable, which has no test object
    // to count in. The value outlives a test, so a test that uses it sets it back to 0 first.
    static int disabled;
    static void countDisable() { ++disabled; }
};
int TeleporterTest::disabled = 0;

// Leaves GamePlayManager::level.isSweep as it was at the start, which is what makes the pad a trap
// here; the cases that expect a move set it to true before walking on.
TEST_F(TeleporterTest, InARoomNotClearedEveryEntryIsABlowAndNoTeleport) {
    TeleporterParts t = addTeleporter(kPadAt);
    frames(1);
    // Called for its effect alone: the sounds gathered so far are dropped, so the later comparison
    // sees just those of the entry.
    sounds();
    const std::int32_t before = health->currentHelth;

    walkTo(kPadAt);
    const std::int32_t afterOne = health->currentHelth;
    EXPECT_LT(afterOne, before - 4000);
    EXPECT_EQ(sounds(), std::vector<std::string>{"playerHits 0"});
    EXPECT_FALSE(GamePlayManager::inTeleport);

    // The hero has to leave and step on again, since the blow belongs to the entry and not to
    // standing on the pad.
    walkTo(kAway);
    walkTo(kPadAt);
    // The second blow must cost exactly what the first did. If the first took health from
    // 1,000,000 to 995,000, the expected value is 995,000 - 5,000 = 990,000.
    EXPECT_EQ(health->currentHelth, afterOne - (before - afterOne)) << "the same blow again";
    // Time for a delayed teleport to show itself while the hero still stands on the pad.
    seconds(2);
    EXPECT_NEAR(hero->transform().position().z, kPadAt.z, 1e-4f) << "the hero stays";
    EXPECT_EQ(player().dungeonLevel, 0);
    EXPECT_FALSE(GamePlayManager::inTeleport);
}

// Runs one table of moves through the same pad. An ordinary teleporter adds one to the dungeon
// level; the last one sets it to 0 and adds one to the game level instead.
TEST_F(TeleporterTest, ByGameLevelQuestAndKind) {
    struct Case {
        const char* what;
        bool last;
        std::int32_t gameLevel, dungeonLevel, quests;
        std::int32_t gameLevelAfter, dungeonLevelAfter;
        const char* questKey; // set to 2 by the move; null: no quest key written
        int arrival;
    };
    // The wrap depends on the cycle: from dungeon level 3 the first cycle goes on to 4, while the
    // second returns to 0. A quest count of 5 on an ordinary teleporter picks arrival point 1 and
    // writes no quest key, but on the last teleporter QUEST_5 is written whatever the count.
    const Case cases[] = {
        {"first cycle, third quest", false, 1, 0, 3, 1, 1, "QUEST_3", 0},
        {"first cycle, first quest", false, 1, 2, 1, 1, 3, "QUEST_1", 0},
        {"first cycle, no quest yet", false, 1, 0, 0, 1, 1, nullptr, 0},
        {"first cycle, fifth quest: demon wing", false, 1, 1, 5, 1, 2, nullptr, 1},
        {"first cycle never wraps", false, 1, 3, 4, 1, 4, "QUEST_4", 0},
        {"second cycle: the fourth level wraps to 0", false, 2, 3, 2, 2, 0, nullptr, 0},
        {"second cycle below the wrap", false, 2, 2, 3, 2, 3, nullptr, 0},
        {"second cycle, fifth quest", false, 2, 0, 5, 2, 1, nullptr, 1},
        {"last teleporter, few quests", true, 1, 3, 2, 2, 0, "QUEST_5", 0},
        {"last teleporter, fifth quest", true, 2, 1, 5, 3, 0, "QUEST_5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quest keys left by the previous case would otherwise fail the check that no key but the
        // expected one exists.
        store->deleteAll();
        store->setInt("QUEST_COUNT", c.quests);
        player().gameLevel = c.gameLevel;
        player().dungeonLevel = c.dungeonLevel;
        TeleporterParts t = addTeleporter(kPadAt, c.last);
        // Needed in each pass, because a move puts the level back to a default Level and the next
        // pad would be a trap again.
        GamePlayManager::level.isSweep = true;
        frames(1);

        walkTo(kPadAt);
        seconds(1);
        EXPECT_EQ(player().gameLevel, c.gameLevelAfter);
        EXPECT_EQ(player().dungeonLevel, c.dungeonLevelAfter);
        for (int q = 1; q <= 5; ++q) {
            const std::string key = "QUEST_" + std::to_string(q);
            // The null test comes first because a std::string must not be compared with a null
            // pointer; for a case without a key it makes the expected answer false for all five.
            EXPECT_EQ(store->hasKey(key), c.questKey && key == c.questKey) << key;
        }
        if (c.questKey) {
            EXPECT_EQ(store->getInt(c.questKey), 2);
        }
        const engine::Vec3 arrival =
            t.arrivals[static_cast<std::size_t>(c.arrival)]->transform().position();
        EXPECT_NEAR(hero->transform().position().x, arrival.x, 1e-4f);
        EXPECT_NEAR(cameras->transform().position().x, arrival.x, 1e-4f);

        // The hero steps off before the next pad appears at the same spot, so that the next walk
        // counts as a new entry.
        hero->transform().setPosition(kAway);
        // Outlasts the second for which inTeleport stays set after arrival, so the next case
        // starts with the flag down.
        seconds(1.2f);
        world.destroyImmediate(t.teleporter->gameObject());
        for (engine::GameObject* p : t.arrivals)
            world.destroyImmediate(*p);
        frames(1);
    }
}

// Follows one move through its three stages: the entry, the arrival half a second later, and the
// release of the hero a second after that.
TEST_F(TeleporterTest, TheMoveClosesTheRoomStartsTheDungeonAfreshAndSavesOnArrival) {
    DoorParts door = addDoor({0, 0, -20});
    TeleporterParts t = addTeleporter(kPadAt, false, 0.5f);
    // The star row: four stars, the first dungeon level's sprite in the first cycle.
    world.beginBatch();
    engine::GameObject& row = world.createObject("Stars");
    std::vector<engine::Image*> stars;
    for (int i = 0; i < 4; ++i)
        stars.push_back(&world.createObject("Star", &row).addComponent<engine::Image>());
    row.addComponent<SetStars>().starsSprite = {"empty", "first", "second", "third"};
    world.endBatch();
    EnemyEvent::DisableEvent.subscribe(&countDisable);
    disabled = 0;
    player().gameLevel = 1;
    player().dungeonLevel = 1;
    // Each value that the move resets starts away from its reset value, here and in the enemy
    // counter below, so a reset left out would show.
    GamePlayManager::level = {Level::LevelType::bossLevel, 5, 8, true, {1, 2, 3, 1, 0}};
    GamePlayManager::leftEnemiesForDoor = 0;
    frames(1);
    door.door->Open();
    t.teleporter->EnableTeleport();
    // Drops the sounds of the door and of switching on, leaving just the sound of the teleport for
    // the check after the walk.
    sounds();

    walkTo(kPadAt);
    EXPECT_TRUE(GamePlayManager::inTeleport);
    EXPECT_EQ(sounds(), std::vector<std::string>{"commonSceneAudio 0"});
    EXPECT_EQ(mainSource->clip, nullptr) << "the hum stops as the teleport starts";
    EXPECT_FALSE(mainSource->loop);
    EXPECT_TRUE(t.glow->isPlaying());
    EXPECT_FALSE(store->hasKey("GameSave"));

    // This is the teleporter's whole delay of 0.5 seconds, so the checks below see the state right
    // at arrival.
    seconds(0.5f);
    EXPECT_FALSE(t.glow->isPlaying());
    EXPECT_EQ(heroAnimator->currentStateName(), "in");
    EXPECT_FALSE(door.door->open);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(GamePlayManager::level, Level{});
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
    EXPECT_EQ(player().dungeonLevel, 2);
    // With dungeon level 2 in the first cycle, the star at index 1 is lit and the one at index 2
    // is not, which pins the edge of the lit stars.
    EXPECT_EQ(stars[1]->sprite, "first");
    EXPECT_EQ(stars[2]->sprite, "empty");
    EXPECT_TRUE(store->hasKey("GameSave"));
    EXPECT_TRUE(GamePlayManager::inTeleport) << "a second more after arrival";

    // Arrival was at 0.5 seconds and the flag falls a second later, at 1.5. This step reaches 1.4,
    // with the flag still up, and the next reaches 1.6, with it down.
    seconds(0.9f);
    EXPECT_TRUE(GamePlayManager::inTeleport);
    seconds(0.2f);
    EXPECT_FALSE(GamePlayManager::inTeleport);
    EnemyEvent::DisableEvent.unsubscribe(&countDisable);
}

TEST_F(TeleporterTest, TheHeroArrivesFacingTheWayTheArrivalPointFaces) {
    // He walked in from the side; seen side on, the sword held up in his rest pose looked like a
    // swing frozen half way until he was turned by hand.
    struct Case {
        float arrivalYaw;
        engine::Vec3 facing;
    };
    // Yaw 0 faces along z and yaw 90 along x. The yaw also serves as the x offset of the pad, so
    // the second pad stands 90 units from the first, which is only switched off.
    for (const Case& c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}}) {
        SCOPED_TRACE(c.arrivalYaw);
        TeleporterParts t = addTeleporter(kPadAt + engine::Vec3{c.arrivalYaw, 0, 0});
        t.arrivals[0]->transform().setRotation(engine::Quat::euler(0, c.arrivalYaw, 0));
        GamePlayManager::level.isSweep = true;
        frames(1);
        // Facing against the x axis, which matches neither expected direction, so a hero who kept
        // his own rotation would fail both cases.
        hero->transform().setRotation(engine::Quat::euler(0, -90, 0));
        walkTo(kPadAt + engine::Vec3{c.arrivalYaw, 0, 0});
        seconds(0.6f);
        ASSERT_NEAR(hero->transform().position().x, t.arrivals[0]->transform().position().x, 0.01f);
        const engine::Vec3 forward = hero->transform().forward();
        EXPECT_NEAR(forward.x, c.facing.x, 1e-3f);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-3f);
        seconds(1.2f);
        t.teleporter->gameObject().setActive(false);
    }
}

TEST_F(TeleporterTest, ATeleportCutShortLeavesTheHeroFreeToMove) {
    TeleporterParts t = addTeleporter(kPadAt, false, 2.0f);
    GamePlayManager::level.isSweep = true;
    frames(1);
    walkTo(kPadAt);
    ASSERT_TRUE(GamePlayManager::inTeleport);
    // Switched off well inside the two second delay; the flag has to fall at once, with no frame
    // run in between.
    t.teleporter->gameObject().setActive(false);
    EXPECT_FALSE(GamePlayManager::inTeleport);
    seconds(3);
    EXPECT_EQ(player().dungeonLevel, 0) << "the teleport never arrives";
}

TEST_F(TeleporterTest, OnItsFirstFrameTheGlowIsOffUntilTheDungeonSwitchesItOn) {
    TeleporterParts t = addTeleporter(kPadAt);
    frames(1);
    EXPECT_FALSE(t.glow->isPlaying());
    EXPECT_EQ(t.teleporter->playerManager.get(), hero->getComponent<PlayerManager>());
    EXPECT_EQ(t.teleporter->audioManager.get(), banks);
}

TEST_F(TeleporterTest, ActivatingAHiddenTeleporterLightsItAndSetsItsHumLooping) {
    // The index given to ActivateTeleport is the place in dungeon->teleports: 0 is boss and 1 is
    // demon. Both are hidden before any frame runs, so the first frame of demon comes after its
    // activation.
    TeleporterParts boss = addTeleporter(kPadAt);
    TeleporterParts demon = addTeleporter({0, 0, 60});
    boss.teleporter->gameObject().setActive(false);
    demon.teleporter->gameObject().setActive(false);
    dungeon->teleports = {&boss.teleporter->gameObject(), &demon.teleporter->gameObject()};
    frames(1);

    dungeon->ActivateTeleport(1);
    frames(2);
    EXPECT_TRUE(demon.teleporter->gameObject().activeSelf());
    EXPECT_FALSE(boss.teleporter->gameObject().activeSelf());
    EXPECT_TRUE(demon.glow->isPlaying()) << "its first frame keeps the glow it was given";
    ASSERT_NE(mainSource->clip, nullptr);
    EXPECT_EQ(mainSource->clip->name(), "commonSceneAudio 1");
    EXPECT_TRUE(mainSource->loop);
    EXPECT_TRUE(mainSource->isPlaying());

    // A teleporter the dungeon does not have is not switched on, and nothing else is.
    dungeon->ActivateTeleport(2);
    dungeon->ActivateTeleport(-1);
    EXPECT_FALSE(boss.teleporter->gameObject().activeSelf());
}

} // namespace
