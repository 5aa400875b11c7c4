// Doors, the teleporter and the arena in the headless dungeon scene, played end to end: the hero
// walks from room to room, the room's enemies die, doors answer, the teleporter carries him on
// and the arena runs its waves.

#include "combat/EnemyDamage.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/Door.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/Teleporter.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "tests/dungeon/DungeonSceneFixture.h"

#include <string>

namespace {

using dungeontest::DungeonSceneFixture;

// Drives the whole room cycle by placing the hero rather than steering him: each test puts him in
// a room or on a door, then reads the static state of GamePlayManager and the scene objects that
// answer. Kills go through killOne(), which starts an enemy's own death routine, so the counts
// that clear a room or end a wave move as they do in play. Since that state is static and changes
// on frames, the tests rely on order: enter the room, kill, then stand at the passage.
class PassageFlow : public DungeonSceneFixture {
protected:
    void SetUp() override {
        DungeonSceneFixture::SetUp();
        force({});
        // The room's enemies fight back while the test clears the room: the hero outlasts them.
        hero().getComponent<PlayerHelth>()->currentHelth = 1'000'000'000;
    }
    Door& door(const char* name) const { return *world->find(name)->getComponent<Door>(); }
    // Setting the position touches nothing by itself. The three frames let the physics report the
    // volume he now stands in and the door or teleporter react, so callers can check the result at
    // once.
    void stand(engine::Vec3 at) {
        hero().transform().setPosition(at);
        frames(3);
    }
    // Searches hidden objects too, because the teleporter is not shown until its room is won.
    void standAt(const char* name) {
        stand(world->findIncludingInactive(name)->transform().position());
    }
    // Counts 60 frames to the second and adds a half so the cast rounds to the nearest frame: 3
    // seconds gives 180.5, cut to 180.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    // Runs the death of one living enemy of the room to its end; false when none is left.
    bool killOne() {
        for (int p = 0; p < kPlaces; ++p) {
            RandomEnemy& group = place(p);
            // A place with no current enemy has an index below 0 or past its list. The sign is
            // tested first, because a negative index cast to size_t would become a huge number.
            if (group.index < 0 || static_cast<std::size_t>(group.index) >= group.enemys.size())
                continue;
            engine::GameObject* body = group.enemys[static_cast<std::size_t>(group.index)].get();
            if (!body || !body->activeSelf()) continue;
            EnemyScript* script = body->getComponent<EnemyScript>();
            // A body can stay active while its death plays out. Skipping those that are no longer
            // alive keeps one enemy from being counted as two kills, and lets the loop in
            // killAll() end.
            if (!script || !script->alive) continue;
            EnemyDamage* damage = body->getComponent<EnemyDamage>();
            // Starting the routine directly skips the blow and its damage sums, so one call is one
            // kill whatever health the enemy has. The 20 frames after it are a third of a second.
            damage->startRoutine(damage->Death());
            frames(20);
            return true;
        }
        return false;
    }
    // Every enemy of the room, and long enough for a boss's slow death to end.
    void killAll() {
        while (killOne()) {
        }
        seconds(EnemyDamage::kBossDeathSeconds + 0.5f);
    }
    PlayerClass& record() const { return *HeroInformation::player; }
    engine::GameObject& teleporter() const { return *world->findIncludingInactive("Teleporter"); }
    engine::GameObject& arenaPanel() const {
        return *world->findIncludingInactive("GameUI")->findChild("ArenaPanel");
    }
};

TEST_F(PassageFlow, ADoorShowsTheMarkWhileItsRoomStandsAndOpensOnceTheRoomIsCleared) {
    walkTo(0);
    ASSERT_EQ(GamePlayManager::level.index, 0);
    standAt("Door01");
    EXPECT_EQ(door("Door01").textMesh->text, "!");
    EXPECT_FALSE(door("Door01").open);

    // Going back to the middle of room 0 takes him out of the door's volume, which also means that
    // the later standAt() counts as a fresh entry, now with the room cleared.
    walkTo(0);
    EXPECT_EQ(door("Door01").textMesh->text, "") << "leaving the shut door clears the mark";
    killAll();
    EXPECT_TRUE(GamePlayManager::level.isSweep) << "ten kills clear the room";
    standAt("Door01");
    EXPECT_TRUE(door("Door01").open);
    EXPECT_EQ(door("Door01").textMesh->text, "");

    // The next room closes the doors behind him.
    walkTo(1);
    EXPECT_FALSE(door("Door01").open);
}

TEST_F(PassageFlow, AHeroWithKeysStandingInTheClosedArenaDoorSpendsOneToOpenIt) {
    record().keys = 2;
    standAt("ArenaDoor");
    EXPECT_TRUE(door("ArenaDoor").open) << "the arena door opens whatever the room holds";
    EXPECT_EQ(record().keys, 2);
    // Shuts the door while he is still inside its volume. The first opening came from walking in
    // and cost nothing; this one has to come from his standing there, and takes the keys from 2 to
    // 1.
    EnemyEvent::DoorClose();
    EXPECT_FALSE(door("ArenaDoor").open);
    frames(2);
    EXPECT_TRUE(door("ArenaDoor").open);
    EXPECT_EQ(record().keys, 1);
}

TEST_F(PassageFlow, TheArenaWaveEndsOnTheKillThatCompletesItAndTheNextWaveComes) {
    walkTo(3);
    ASSERT_EQ(GamePlayManager::level.levelType, Level::LevelType::arena);
    ASSERT_EQ(GamePlayManager::waveOfArena, 0);
    const std::int32_t wave = GamePlayManager::enemysOfWave;
    ASSERT_GE(wave, 25);
    int kills = 0;
    // leftEnemiesArena counts kills upwards, so the loop halts one short of the wave: with 25
    // enemies it stops at 24. The count is tested before killOne() runs, so the completing kill is
    // left for the step below.
    while (GamePlayManager::leftEnemiesArena < wave - 1 && killOne())
        ++kills;
    ASSERT_EQ(GamePlayManager::leftEnemiesArena, wave - 1) << "after " << kills << " kills";
    EXPECT_FALSE(arenaPanel().activeSelf());
    ASSERT_TRUE(killOne());
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, wave);
    EXPECT_TRUE(arenaPanel().activeSelf());
    EXPECT_EQ(arenaPanel().child(0)->child(0)->getComponent<engine::Text>()->text,
              "Волна врагов уничтожена! Продолжить?");

    arenaPanel().findChild("Window/Continue")->getComponent<engine::Button>()->click();
    frames(2);
    EXPECT_FALSE(arenaPanel().activeSelf());
    EXPECT_EQ(GamePlayManager::waveOfArena, 1);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 0);
    EXPECT_TRUE(killOne()) << "the enemies of the next wave are in";
}

TEST_F(PassageFlow, LeavingTheArenaPutsTheHeroAtTheStartAndTheNextRoomIsAFirstRoom) {
    walkTo(3);
    // Moves the count to one short of the wave, so a single kill brings up the panel without
    // fighting the whole wave.
    GamePlayManager::leftEnemiesArena = GamePlayManager::enemysOfWave - 1;
    ASSERT_TRUE(killOne());
    ASSERT_TRUE(arenaPanel().activeSelf());
    // Noted before the exit, as a search for active bodies afterwards could not tell which had
    // been there. The pointers do not own the bodies; the places' lists do.
    std::vector<engine::GameObject*> arenaEnemies;
    for (int p = 0; p < kPlaces; ++p)
        for (const auto& body : place(p).enemys)
            if (body && body->activeSelf()) arenaEnemies.push_back(body.get());
    ASSERT_FALSE(arenaEnemies.empty());

    arenaPanel().findChild("Window/Exit")->getComponent<engine::Button>()->click();
    // Checked before any frame runs: three frames later he has already entered room 1 from the
    // start point.
    EXPECT_FALSE(arenaPanel().activeSelf());
    EXPECT_NEAR(hero().transform().position().x, GamePlayManager::kStartPoint.x, 0.05f);
    EXPECT_NEAR(hero().transform().position().z, GamePlayManager::kStartPoint.z, 0.05f);
    EXPECT_FALSE(GamePlayManager::isLevel) << "the next room entered is a first room";
    for (engine::GameObject* body : arenaEnemies)
        EXPECT_FALSE(body->activeSelf()) << "the arena's enemies are gone";

    // The start point stands at the edge of room 1, which he enters as a first room.
    frames(3);
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_EQ(GamePlayManager::level.levelType, Level::LevelType::commonLevel);
}

TEST_F(PassageFlow, TheTeleporterOfAnUnclearedRoomStrikesTheHeroWithTheBigBlow) {
    walkTo(2);
    ASSERT_FALSE(GamePlayManager::level.isSweep);
    // Shows the teleporter although the room is not cleared, which is the case under test.
    world->find("GameManager")->getComponent<GamePlayManager>()->ActivateTeleport(0);
    PlayerHelth& health = *hero().getComponent<PlayerHelth>();
    health.currentHelth = 1'000'000;
    standAt("Teleporter");
    // The room's enemies may land a blow meanwhile, but none of them strikes 4000.
    EXPECT_LT(health.currentHelth, 1'000'000 - 4000);
    // Time enough to see that he is not carried off: he still stands on the teleporter and
    // dungeonLevel is still 0.
    seconds(3);
    EXPECT_NEAR(hero().transform().position().z, teleporter().transform().position().z, 0.05f);
    EXPECT_EQ(record().dungeonLevel, 0);
}

TEST_F(PassageFlow, ClearingTheBossRoomShowsTheTeleporterWhichCarriesTheHeroOnAndSaves) {
    struct Case {
        const char* what;
        int quests;
        std::int32_t gameLevel, dungeonLevel;
        std::int32_t dungeonLevelAfter;
        const char* questKey; // set to 2 by the move, or null
        const char* arrival;
    };
    const Case cases[] = {
        {"first cycle, third quest", 3, 1, 0, 1, "QUEST_3", "Arrival0"},
        {"first cycle, fifth quest: the demon wing", 5, 1, 1, 2, nullptr, "Arrival1"},
        {"second cycle: the fourth level wraps", 5, 2, 3, 0, nullptr, "Arrival1"},
    };
    // Each case builds and tears down its own scene, on top of the framework's calls around the
    // test, so SetUp() and TearDown() must both bear being run repeatedly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // With an empty store, a QUEST_ key reads 0 unless the move itself writes it.
        store->deleteAll();
        quests(c.quests);
        record().gameLevel = c.gameLevel;
        record().dungeonLevel = c.dungeonLevel;
        walkTo(2);
        ASSERT_EQ(GamePlayManager::level.levelType, Level::LevelType::bossLevel);
        if (c.quests > 4) {
            killAll(); // beyond four quests the boss room is cleared by ten kills
        } else {
            // With fewer quests the boss's death clears it; this room holds no boss.
            GamePlayManager::level.isSweep = true;
            // The flag is set before this call because a teleporter in an uncleared room strikes
            // instead of carrying.
            world->find("GameManager")->getComponent<GamePlayManager>()->ActivateTeleport(0);
        }
        ASSERT_TRUE(GamePlayManager::level.isSweep);
        ASSERT_TRUE(teleporter().activeSelf()) << "the won room shows its teleporter";
        // Removes any earlier save, so finding the key later proves that the arrival wrote it.
        store->deleteKey("GameSave");

        standAt("Teleporter");
        EXPECT_TRUE(GamePlayManager::inTeleport);
        seconds(teleporter().getComponent<Teleporter>()->timeDelay + 0.1f);
        const engine::Vec3 arrival = world->find(c.arrival)->transform().position();
        EXPECT_NEAR(hero().transform().position().x, arrival.x, 0.05f);
        EXPECT_NEAR(hero().transform().position().z, arrival.z, 0.05f);
        EXPECT_EQ(record().dungeonLevel, c.dungeonLevelAfter);
        for (int q = 1; q <= 5; ++q) {
            const std::string key = "QUEST_" + std::to_string(q);
            // The null test comes first, as a string must not be compared with a null pointer. In
            // the first case only QUEST_3 expects 2; in the other two all five expect 0.
            EXPECT_EQ(store->getInt(key), c.questKey && key == c.questKey ? 2 : 0) << key;
        }
        EXPECT_TRUE(store->hasKey("GameSave")) << "saved on arrival";
        engine::GameObject* stars = world->find("GameUI/HUD/Stars");
        ASSERT_NE(stars, nullptr);
        for (std::size_t i = 0; i < stars->childCount(); ++i) {
            // A dungeonLevel of 2 fills stars 0 and 1; after the wrap to 0 every star shows the
            // empty sprite.
            const bool filled = static_cast<std::int32_t>(i) < c.dungeonLevelAfter;
            EXPECT_EQ(stars->child(i)->getComponent<engine::Image>()->sprite ==
                          "Sprites/Hero/StarEmpty",
                      !filled)
                << "star " << i;
        }
        EXPECT_FALSE(killOne()) << "the room's enemies are gone";
        seconds(1.1f);
        EXPECT_FALSE(GamePlayManager::inTeleport);
        TearDown();
    }
}

} // namespace
