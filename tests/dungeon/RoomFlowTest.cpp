// Rooms and enemy places in the headless dungeon scene: what entering, leaving and re-entering a
// room raises, which enemy each place brings and in which order, the crystal and chest layout,
// the crystal pickup, and the replacements a dying enemy's place brings in a demon room and the
// arena.

#include "combat/EnemyDamage.h"
#include "combat/EnemyScript.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/EnemyTables.h"
#include "dungeon/FirstEnemyEnable.h"
#include "dungeon/InstObject.h"
#include "dungeon/SelectEnemyPos.h"
#include "dungeon/Srystall.h"
#include "dungeon/enemyTimer.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/dungeon/DungeonSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace {

using dungeontest::DungeonSceneFixture;
using LevelType = Level::LevelType;

// Everything the rooms raise on the enemy, door and chest channels, in order.
struct ChannelLog {
    // One entry for each raise, across all six channels, so a single comparison checks both what
    // was raised and the order between channels.
    std::vector<std::string> calls;
    ChannelLog() {
        // The channels belong to EnemyEvent and outlive this object, so each subscription needs
        // the matching unsubscribe in the destructor. Without it, a raise in a later test would
        // call into a destroyed log.
        EnemyEvent::EnableEvent.subscribe(this, &ChannelLog::come);
        EnemyEvent::WaitEvent.subscribe(this, &ChannelLog::wait);
        EnemyEvent::AttackEvent.subscribe(this, &ChannelLog::chase);
        EnemyEvent::DisableEvent.subscribe(this, &ChannelLog::leave);
        EnemyEvent::CloseDoor.subscribe(this, &ChannelLog::door);
        EnemyEvent::CloseChestes.subscribe(this, &ChannelLog::chest);
    }
    ~ChannelLog() {
        EnemyEvent::EnableEvent.unsubscribe(this, &ChannelLog::come);
        EnemyEvent::WaitEvent.unsubscribe(this, &ChannelLog::wait);
        EnemyEvent::AttackEvent.unsubscribe(this, &ChannelLog::chase);
        EnemyEvent::DisableEvent.unsubscribe(this, &ChannelLog::leave);
        EnemyEvent::CloseDoor.unsubscribe(this, &ChannelLog::door);
        EnemyEvent::CloseChestes.unsubscribe(this, &ChannelLog::chest);
    }
    // The numbers are the codes given to EnemyEventSystem: elsewhere in these tests 0 fills the
    // places and 3 empties them, while 1 and 2 are what leaving a room and returning to it raise.
    void come() { calls.push_back("code 0"); }
    void wait() { calls.push_back("code 1"); }
    void chase() { calls.push_back("code 2"); }
    void leave() { calls.push_back("code 3"); }
    void door() { calls.push_back("doors close"); }
    // False gets a text of its own so that a wrong argument fails the comparison instead of
    // passing as an ordinary close.
    void chest(bool b) { calls.push_back(b ? "chest closes" : "chest closes (false)"); }
    // Hands over the entries and leaves the list empty, so the next take() sees just what was
    // raised since this one.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

// Two ways to bring enemies are used here: walking the hero into a room, which runs the whole
// entry, and fill(), which sets the current room by hand and raises the fill signal alone. Both
// work on the static state of GamePlayManager and SelectEnemyPos, which the checks then read.
class RoomFlow : public DungeonSceneFixture {
protected:
    // Every place's active slots, place by place.
    std::vector<std::vector<int>> layout() const {
        // A place with nobody gives an empty inner list, and one with two enemies showing at once
        // would give both slots, so comparing layouts also catches an enemy left behind.
        std::vector<std::vector<int>> out;
        for (int i = 0; i < kPlaces; ++i)
            out.push_back(activeSlots(i));
        return out;
    }
    // Fills the current room with table `kinds` as a room of type `type` would, at room 1's
    // places.
    void fill(LevelType type, int index, const enemytable::Counts& kinds) {
        // The places, the room and its counts must all be set before the signal, because the
        // enemies are chosen while it is raised. The counters of enemies brought so far are left
        // alone, so a test that fills more than once clears those it depends on.
        SelectEnemyPos::enemyTr = roomScript(1).enemyPosition;
        GamePlayManager::level.levelType = type;
        GamePlayManager::level.index = index;
        GamePlayManager::level.enemyType = kinds;
        EnemyEvent::EnemyEventSystem(0);
    }
    // Shorthand for a layout with exactly one enemy at each place: one({5, 2}) is {{5}, {2}}, slot
    // 5 at place 0 and slot 2 at place 1.
    std::vector<std::vector<int>> one(std::initializer_list<int> slots) const {
        std::vector<std::vector<int>> out;
        for (int s : slots)
            out.push_back({s});
        return out;
    }
    // The index is the child's position in the pool, the same index that pairs a crystal with its
    // entry in the room's crystallPosition.
    engine::GameObject& crystal(int i) const {
        return *world->find("CrystalPool")->child(static_cast<std::size_t>(i));
    }
    engine::GameObject& chest(int i) const {
        return *world->find("ChestPool")->child(static_cast<std::size_t>(i));
    }
    // Runs the death of place `p`'s current enemy to its end.
    void kill(int p) {
        // The group's index names the slot showing now, so this also works on a place whose enemy
        // has been replaced by one from another slot.
        RandomEnemy& group = place(p);
        engine::GameObject* body = group.enemys[static_cast<std::size_t>(group.index)].get();
        // A failed ASSERT returns from kill() alone; the calling test goes on and reports its own
        // mismatches too.
        ASSERT_TRUE(body && body->activeSelf());
        EnemyDamage* damage = body->getComponent<EnemyDamage>();
        // The death routine is started directly, without dealing damage. It runs over several
        // frames, and the 20 given here cover the kill count and any replacement as well.
        damage->startRoutine(damage->Death());
        frames(20);
    }
};

TEST_F(RoomFlow, TheFirstRoomOfARunFillsWithoutRemovingAnything) {
    ChannelLog log;
    walkTo(0);
    // Neither a chest close nor code 3 is expected: this room lays out no items and there is no
    // earlier room whose enemies must go.
    EXPECT_EQ(log.take(), (Calls{"doors close", "code 0"}));
    EXPECT_TRUE(GamePlayManager::isLevel);
    EXPECT_TRUE(GamePlayManager::inside);
    EXPECT_EQ(GamePlayManager::level.index, 0);
    EXPECT_EQ(GamePlayManager::level.currentLevel, 1);
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
    // No quests yet: the first room holds ten skeletons, each at the room's place of its own
    // position, and neither crystals nor chests.
    EXPECT_EQ(layout(), one({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < kPlaces; ++i) {
        // Skeletons are slot 0 of each place, hence enemys[0]. Positions are compared by distance
        // because they come out of float transforms.
        const engine::Vec3 at = place(i).enemys[0]->transform().position();
        const engine::Vec3 want =
            room(0).child(0)->child(static_cast<std::size_t>(i))->transform().position();
        EXPECT_LT(engine::distance(at, want), 1e-4f) << "place " << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(crystal(i).activeSelf());
}

TEST_F(RoomFlow, LeavingStopsTheEnemiesAndComingBackOnlyResumesTheChase) {
    walkTo(0);
    const auto filled = layout();
    // Created after the first entry so that its door and fill signals stay out of the log.
    ChannelLog log;
    stepOutOf(0);
    EXPECT_EQ(log.take(), (Calls{"code 1"}));
    EXPECT_FALSE(GamePlayManager::inside);
    walkTo(0);
    // Code 2 alone means the room was recognised as the current one: a new entry would also close
    // the doors and raise code 0, which would choose the enemies again.
    EXPECT_EQ(log.take(), (Calls{"code 2"}));
    EXPECT_TRUE(GamePlayManager::inside);
    EXPECT_EQ(layout(), filled);
    EXPECT_EQ(GamePlayManager::level.index, 0);
}

TEST_F(RoomFlow, TheNextRoomLaysOutItsItemsThenSendsThePreviousEnemiesAwayAndFills) {
    // The chance is 10 plus the luck, capped at 25, so 15 is the smallest luck that reaches the
    // cap.
    HeroInformation::player->lucky->value = 15;
    walkTo(0);
    stepOutOf(0);
    ChannelLog log;
    // Three crystal draws (lucky 15: shown below 25), then the room's archers.
    force({{0, 100, 24}, {0, 100, 25}, {0, 100, 100}, {1, 3, 2}});
    walkTo(1);
    EXPECT_EQ(rolls->remaining(), 0u);
    // Code 3 has to come before code 0. The other way round, the enemies just brought would be
    // switched off together with those of the previous room.
    EXPECT_EQ(log.take(),
              (Calls{"chest closes", "chest closes", "doors close", "code 3", "code 0"}));
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_EQ(GamePlayManager::level.enemyType, (enemytable::Counts{2, 0, 0, 0, 0}));
    // The first two places bring the archers; room 0's skeletons are gone.
    EXPECT_EQ(layout(), one({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GamePlayManager::archers, 2);

    const SetEnemyRoom& r = roomScript(1);
    ASSERT_EQ(r.crystallPosition.size(), 3u);
    EXPECT_TRUE(crystal(0).activeSelf());
    EXPECT_FALSE(crystal(1).activeSelf());
    EXPECT_FALSE(crystal(2).activeSelf());
    // Hidden crystals are moved to their places as well, so all three are checked and not just the
    // one that shows.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(engine::distance(crystal(i).transform().position(),
                                   r.crystallPosition[static_cast<std::size_t>(i)]),
                  1e-4f);
    for (int i = 0; i < 2; ++i) {
        // A chest takes the direction of its marker as well as the position, so a chest turned the
        // wrong way fails here too.
        const engine::Transform& at = r.chestesTransform[static_cast<std::size_t>(i)]->transform();
        EXPECT_LT(engine::distance(chest(i).transform().position(), at.position()), 1e-4f);
        EXPECT_LT(engine::distance(chest(i).transform().forward(), at.forward()), 1e-4f);
    }
}

TEST_F(RoomFlow, ACrystalTouchedGivesTheHeroOneCrystal) {
    HeroInformation::player->lucky->value = 15;
    walkTo(0);
    stepOutOf(0);
    // A roll of 0 shows the first crystal and 100 hides the other two, so no second pickup can
    // blur the count.
    force({{0, 100, 0}, {0, 100, 100}, {0, 100, 100}, {1, 3, 1}});
    walkTo(1);
    ASSERT_TRUE(crystal(0).activeSelf());
    // Read after the room is entered, so the difference of one can come from the touch alone.
    const std::int32_t before = HeroInformation::player->experiencePoint;
    hero().transform().setPosition(crystal(0).transform().position());
    // The touch is noticed by physics, so the moved hero needs some frames before the pickup has
    // happened.
    frames(3);
    EXPECT_FALSE(crystal(0).activeSelf());
    EXPECT_EQ(HeroInformation::player->experiencePoint, before + 1);
    // Still in room 1: the crystal's volume is no room's.
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_TRUE(GamePlayManager::inside);
}

TEST_F(RoomFlow, PlacesEarlierInOrderBringTheRarerKinds) {
    quests(3);
    force({{2, 4, 2}, {2, 4, 3}, {2, 4, 4}}); // the three monsters' slots
    fill(LevelType::commonLevel, 4, {3, 3, 1, 0, 0});
    // The counts are archers, monsters, lich, boss, demon, and the places use them up from the
    // right. Place 0 takes the lich (slot 5), places 1 to 3 the monsters with the forced slots 2,
    // 3 and 4, places 4 to 6 the archers (slot 1), and the last three fall back to skeletons (slot
    // 0).
    EXPECT_EQ(layout(), one({5, 2, 3, 4, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(GamePlayManager::lich, 1);
    EXPECT_EQ(GamePlayManager::monsteres, 3);
    EXPECT_EQ(GamePlayManager::archers, 3);
}

TEST_F(RoomFlow, TheBossOfTheFirstQuestComesAloneWithNineSkeletons) {
    quests(1);
    force({});
    // The table gives {0, 0, 0, 1, 0} for this room. For one to four quests the boss is fixed at
    // slot 5 plus the quest count, here 6, which is why no roll is scripted.
    fill(LevelType::bossLevel, 8, enemytable::ForRoom(1, 8));
    EXPECT_EQ(layout(), one({6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GamePlayManager::boss, 1);
}

TEST_F(RoomFlow, TheDemonWingOfTheFifthQuestHoldsTheDemonAndAllFourBosses) {
    quests(5);
    // The four bosses' slots, then the two monsters'.
    force({{6, 9, 9}, {6, 9, 6}, {6, 9, 8}, {6, 9, 7}, {2, 4, 4}, {2, 4, 2}});
    fill(LevelType::demonLevel, 9, enemytable::ForRoom(5, 9));
    // The table is {2, 2, 1, 4, 1}, ten enemies for ten places, so no skeleton is left. Place 0
    // takes the demon (slot 10), the next four the bosses in the order rolled, then come the lich
    // (5), the two monsters (4 and 2) and the two archers.
    EXPECT_EQ(layout(), one({10, 9, 6, 8, 7, 5, 4, 2, 1, 1}));
    EXPECT_EQ(rolls->remaining(), 0u);
    EXPECT_EQ(GamePlayManager::demon, 1);
    EXPECT_EQ(GamePlayManager::boss, 4);
}

TEST_F(RoomFlow, SlotsByQuestCountAndInTheArena) {
    // One fill with at most one special enemy. The slot is what place 0 must hold, and arenaPlaced
    // is what the count of placed arena enemies must be afterwards: all ten places in an arena,
    // zero in other rooms.
    struct Case {
        const char* what;
        LevelType type;
        int quests;
        enemytable::Counts kinds;
        std::vector<Roll> rolls;
        int slot;
        int arenaPlaced;
    };
    // Monsters widen with the quests: slot 2 without a roll at one quest, a roll of 2 to 3 at two,
    // and 2 to 4 from three on. Bosses are fixed up to four quests and rolled from 6 to 9 at five.
    // The arena rows show that an arena uses the full ranges whatever the quest count.
    const Case cases[] = {
        {"quest 1: the first monster only", LevelType::commonLevel, 1, {0, 1, 0, 0, 0}, {}, 2, 0},
        {"quest 2: two monsters", LevelType::commonLevel, 2, {0, 1, 0, 0, 0}, {{2, 3, 3}}, 3, 0},
        {"quest 4: all three", LevelType::commonLevel, 4, {0, 1, 0, 0, 0}, {{2, 4, 4}}, 4, 0},
        {"quest 3's boss", LevelType::bossLevel, 3, {0, 0, 0, 1, 0}, {}, 8, 0},
        {"quest 4's boss", LevelType::bossLevel, 4, {0, 0, 0, 1, 0}, {}, 9, 0},
        {"any boss from quest 5", LevelType::bossLevel, 5, {0, 0, 0, 1, 0}, {{6, 9, 7}}, 7, 0},
        // A count below zero has no boss of its own: one of the four comes, never slot 4.
        {"a negative count", LevelType::commonLevel, -1, {0, 0, 0, 1, 0}, {{6, 9, 6}}, 6, 0},
        {"arena monsters at quest 1", LevelType::arena, 1, {0, 1, 0, 0, 0}, {{2, 4, 4}}, 4, 10},
        {"arena bosses at quest 2", LevelType::arena, 2, {0, 0, 0, 1, 0}, {{6, 9, 9}}, 9, 10},
        {"arena skeletons", LevelType::arena, 0, {0, 0, 0, 0, 0}, {}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene. Code 3 switches off the enemies of the previous case but
        // leaves the counters, so these are cleared by hand; a monster still counted would make
        // the next case believe its single monster had already been placed.
        EnemyEvent::EnemyEventSystem(3);
        GamePlayManager::archers = GamePlayManager::monsteres = GamePlayManager::lich =
            GamePlayManager::boss = GamePlayManager::demon = 0;
        GamePlayManager::checkAreneEnemys = 0;
        quests(c.quests);
        force(c.rolls);
        fill(c.type, 4, c.kinds);
        EXPECT_EQ(activeSlots(0), std::vector<int>{c.slot});
        // Place 0 used up the single special enemy, so the next place must fall back to a
        // skeleton.
        EXPECT_EQ(activeSlots(1), std::vector<int>{0});
        EXPECT_EQ(GamePlayManager::checkAreneEnemys, c.arenaPlaced);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST_F(RoomFlow, APlaceHoldsOnlyTheEnemyItBroughtLast) {
    // The room fills twice with nothing taken away between: the first enemies leave for the new.
    force({});
    // The third count is the lich, so place 0 shows slot 5 until the second fill.
    fill(LevelType::commonLevel, 4, {0, 0, 1, 0, 0});
    EXPECT_EQ(activeSlots(0), std::vector<int>{5});
    GamePlayManager::lich = 0;
    fill(LevelType::commonLevel, 4, {1, 0, 0, 0, 0});
    EXPECT_EQ(layout(), one({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Taking them away switches every one off and changes no counter.
    EnemyEvent::EnemyEventSystem(3);
    // The expected value is one empty list for each place.
    EXPECT_EQ(layout(), std::vector<std::vector<int>>(kPlaces));
    EXPECT_EQ(GamePlayManager::archers, 1);
}

TEST_F(RoomFlow, APlaceTheRoomLacksKeepsItsEnemyAtThePlaceItself) {
    force({});
    testsupport::LogCapture warnings;
    // Just one place is handed over, so place 0 is matched and the other nine have no position in
    // the room.
    SelectEnemyPos::enemyTr = {roomScript(1).enemyPosition[0]};
    // All counts zero, so every place brings a skeleton and no roll is needed.
    GamePlayManager::level.enemyType = {};
    EnemyEvent::EnemyEventSystem(0);
    EXPECT_EQ(layout(), one({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Without a room place the enemy stands where its own place object is, and is still switched
    // on.
    EXPECT_LT(engine::distance(place(4).enemys[0]->transform().position(),
                               place(4).transform().position()),
              1e-4f);
    EXPECT_NE(warnings.find("no enemy place 4"), nullptr);
}

TEST_F(RoomFlow, FirstEnemyEnableBringsEveryPlacesFirstEnemyOnItsFirstFrame) {
    SelectEnemyPos::enemyTr = roomScript(0).enemyPosition;
    // The room's places are set first because the new component brings the enemies on its first
    // frame and needs them by then.
    auto& first = world->find("EnemyPool")->addComponent<FirstEnemyEnable>();
    frames(1);
    EXPECT_EQ(layout(), one({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < kPlaces; ++i)
        EXPECT_FALSE(place(i).firstEnable);
    EXPECT_EQ(first.re.get(), &place(kPlaces - 1));
}

TEST_F(RoomFlow, ADemonRoomReplacesItsDeadUntilTheDemonFalls) {
    force({});
    fill(LevelType::demonLevel, 9, {1, 0, 0, 0, 0});
    ASSERT_EQ(activeSlots(0), std::vector<int>{1});
    kill(0);
    // The archer's place brought another archer, awake and alive.
    EXPECT_EQ(activeSlots(0), std::vector<int>{1});
    EXPECT_TRUE(place(0).enemys[1]->getComponent<EnemyScript>()->alive);
    // The count is 1 again because the death gave the archer back before the replacement was
    // chosen. Had it stayed counted, the table's single archer would be used up and a skeleton
    // would have come.
    EXPECT_EQ(GamePlayManager::archers, 1);

    // Set by hand in place of the demon's death: a demon room marked as cleared brings no more
    // replacements.
    GamePlayManager::level.isSweep = true;
    kill(1);
    EXPECT_TRUE(activeSlots(1).empty());
}

TEST_F(RoomFlow, AnArenaWaveReplacesItsDeadUntilEveryEnemyOfTheWaveIsPlaced) {
    force({});
    GamePlayManager::checkAreneEnemys = 0;
    fill(LevelType::arena, 3, {0, 0, 0, 0, 0});
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 10);
    // Ten of twelve are placed, which leaves two replacements: the first kill brings the eleventh
    // enemy and the second the twelfth.
    GamePlayManager::enemysOfWave = 12;
    GamePlayManager::leftEnemiesArena = 0;
    for (int p : {0, 1}) {
        kill(p);
        EXPECT_EQ(activeSlots(p), std::vector<int>{0}) << "place " << p;
    }
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 12);
    // All twelve placed: the next dead stay dead.
    kill(2);
    EXPECT_TRUE(activeSlots(2).empty());
    // All three deaths count as kills, whether or not a replacement came.
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 3);
}

TEST_F(RoomFlow, TheKillThatEndsAnArenaWaveBringsNoReplacement) {
    force({});
    fill(LevelType::arena, 3, {0, 0, 0, 0, 0});
    // Ten of thirty are placed, so the placed count alone would still allow a replacement. The
    // kill that takes 29 to 30 ends the wave, and that has to be what stops it.
    GamePlayManager::enemysOfWave = 30;
    GamePlayManager::leftEnemiesArena = 29;
    kill(0);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 30);
    EXPECT_TRUE(activeSlots(0).empty());
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 10);
}

// ---- the enemy timer, on a small scene built in code ---------------------------------------

class EnemyTimerTest : public ::testing::Test {
protected:
    // Declared before the two objects, since members are initialised in order and both are created
    // in this world.
    engine::World world;
    engine::GameObject& watched = world.createObject("Gate");
    engine::GameObject& zone = world.createObject("Zone");
    enemyTimer* timer = nullptr;

    void SetUp() override {
        world.addSystem<engine::PhysicsWorld>();
        auto& box = zone.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // With the zone at the origin the box reaches 1 unit each way, so a visitor waiting at z =
        // 10 with radius 0.5 is well outside.
        box.size = {2, 2, 2};
        timer = &zone.addComponent<enemyTimer>();
        // The timer counts up and switches its object off at 180, so starting from 170 leaves ten
        // seconds.
        timer->enemytimer = 170;
        timer->enemyOBJ = &watched;
    }
    engine::GameObject& visitor(const std::string& tag) {
        auto& o = world.createObject("visitor");
        o.setTag(tag);
        o.transform().setPosition({0, 0, 10});
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        return o;
    }
    void seconds(float s) {
        // Each step is a fiftieth of a second. Adding 0.5 rounds to the nearest step, so that a
        // product a hair under a whole number does not lose one: 9.5 seconds are 475 steps and 0.6
        // seconds are 30.
        for (int i = 0; i < static_cast<int>(s * 50.0f + 0.5f); ++i)
            world.step(0.02f);
    }
};

TEST_F(EnemyTimerTest, SwitchesItsObjectOffTenSecondsAfterTheHeroArrivesFrom170) {
    engine::GameObject& hero = visitor("Player");
    // This second outside the zone must not count. If it did, the timer would pass 180 during the
    // 9.5 seconds below and the object would already be off.
    seconds(1);
    hero.transform().setPosition({0, 0, 0});
    // 170 + 9.5 is 179.5, just short of the limit; the 0.6 seconds that follow take it past 180.
    seconds(9.5f);
    EXPECT_TRUE(watched.activeSelf());
    seconds(0.6f);
    EXPECT_FALSE(watched.activeSelf());
    // Reaching the limit starts the count again from zero.
    EXPECT_LT(timer->enemytimer, 1.0f);
    // The watch goes on after the hero has left: three minutes later it switches off again.
    hero.transform().setPosition({0, 0, 10});
    // Switched on by hand, as the timer did not do it, so that the second switch-off can be seen.
    watched.setActive(true);
    seconds(179);
    EXPECT_TRUE(watched.activeSelf());
    seconds(1.5f);
    EXPECT_FALSE(watched.activeSelf());
}

TEST_F(EnemyTimerTest, OnlyTheHeroStartsIt) {
    engine::GameObject& other = visitor("Enemy");
    other.transform().setPosition({0, 0, 0});
    // Twice the time the hero would need, so a timer started by any visitor would have fired.
    seconds(20);
    EXPECT_FALSE(timer->isHere);
    EXPECT_TRUE(watched.activeSelf());
}

} // namespace

namespace {

TEST_F(RoomFlow, TheNextArenaWaveStartsFromTheWaveTableAndFillsThePlaces) {
    force({});
    fill(LevelType::arena, 3, {0, 0, 0, 0, 0});
    GamePlayManager::waveOfArena = 0;
    // A leftover kill count from the previous wave, so that the zero expected below proves a
    // reset.
    GamePlayManager::leftEnemiesArena = 27;
    EnemyEvent::EnemyEventSystem(3);
    // Wave 1: 25 + 2 enemies, two of them archers.
    force({{25, 29, 25}});
    world->find("GameManager")->getComponent<GamePlayManager>()->ContinueArena();
    EXPECT_EQ(rolls->remaining(), 0u);
    EXPECT_EQ(GamePlayManager::waveOfArena, 1);
    EXPECT_EQ(GamePlayManager::enemysOfWave, 27);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 0);
    // The count starts again with the wave: ten for this fill, not twenty together with the fill
    // above.
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 10);
    EXPECT_EQ(layout(), one({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace

// ---- the room descriptor as a scene file writes it ------------------------------------------

namespace {

class RoomSceneFile : public ::testing::Test {
protected:
    testsupport::TempDir content{"room-scene"};
    engine::World world;

    // The descriptor is pasted into the scene as the raw value of thisLevel, so a caller can pass
    // any JSON value, even one that is not an object.
    engine::LoadResult<std::vector<engine::GameObject*>> load(const std::string& descriptor) {
        // "First" stands before "Room" to make the room the second child, which gives it index 1.
        // The room holds two enemy places, one crystal place at (1, 0, 2) and an empty chest list.
        content.write("Scenes/Room.json",
                      R"({"objects": [{"name": "Rooms", "children": [{"name": "First"}, {
              "name": "Room", "components": [{"type": "SetEnemyRoom", "fields": {"thisLevel": )" +
                          descriptor +
                          R"(}}], "children": [{"name": "Enemies", "children": [{"name": "P0"},
              {"name": "P1"}]}, {"name": "Crystals", "children": [{"name": "C0",
              "transform": {"position": [1, 0, 2]}}]}, {"name": "Chests"}]}]}]})");
        engine::Resources::setRoot(content.path());
        // load() may run several times on one world, so the library is added on the first call and
        // found again afterwards.
        engine::PrefabLibrary* prefabs = world.system<engine::PrefabLibrary>();
        if (!prefabs)
            prefabs = &world.addSystem<engine::PrefabLibrary>(
                world, DungeonSceneFixture::sharedRegistry());
        return engine::SceneLoader::loadAdditive(world, *prefabs, "Room");
    }
};

TEST_F(RoomSceneFile, ARoomTakesItsDescriptorAndItsPlacesWhenCreated) {
    auto loaded = load(R"({"levelType": "commonLevel", "currentLevel": 4, "isSweep": true,
                           "enemyType": [3, 3, 3, 3, 3]})");
    ASSERT_TRUE(loaded) << loaded.error();
    const SetEnemyRoom& room = *world.find("Rooms/Room")->getComponent<SetEnemyRoom>();
    EXPECT_EQ(room.thisLevel.levelType, LevelType::commonLevel);
    EXPECT_EQ(room.thisLevel.currentLevel, 4);
    EXPECT_TRUE(room.thisLevel.isSweep);
    // The descriptor gives no index, so this 1 can come from nowhere but the room's position under
    // its parent.
    EXPECT_EQ(room.thisLevel.index, 1) << "its position among the rooms";
    ASSERT_EQ(room.enemyPosition.size(), 2u);
    EXPECT_EQ(room.enemyPosition[1].get(), world.find("Rooms/Room/Enemies/P1"));
    ASSERT_EQ(room.crystallPosition.size(), 1u);
    EXPECT_EQ(room.crystallPosition[0], (engine::Vec3{1, 0, 2}));
    EXPECT_TRUE(room.chestesTransform.empty());
}

TEST_F(RoomSceneFile, ABrokenDescriptorStopsTheLoadNamingTheKey) {
    // Pairs a descriptor with a text its error message must contain, so that whoever wrote the
    // scene can find the faulty key.
    const struct {
        const char* descriptor;
        const char* names;
    } cases[] = {
        {R"({"levelType": "bossRoom"})", "\"levelType\""},
        {R"({"levelType": 7})", "\"levelType\""},
        {R"({"currentLevel": 1.5})", "\"currentLevel\""},
        {R"({"enemyType": [1, 2, 3]})", "\"enemyType\""},
        {R"({"enemyType": [1, 2, 3, 4, 5000000000]})", "[4]"},
        {R"({"sweep": true})", "\"sweep\""},
        {R"("bossLevel")", "room descriptor"},
    };
    // All cases load into the same world, so remains of one failed load would show up in the next.
    // The objects around the room are valid, and they too must be gone after the failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor);
        auto loaded = load(c.descriptor);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(c.names), std::string::npos) << loaded.error();
        EXPECT_EQ(world.find("Rooms"), nullptr) << "nothing of a failed load stays";
    }
}

TEST_F(RoomFlow, TheTestSceneLoadsAndRunsWithoutAWarning) {
    // Capturing starts before the scene is loaded again, so warnings from the load count as well
    // as those from running it.
    testsupport::LogCapture log;
    // The fixture's world is destroyed before the next one is created, so the two do not exist
    // side by side.
    world.reset();
    world = std::make_unique<engine::World>();
    app::installEngineSystems(*world, {.soundDevice = false});
    auto& prefabs = world->addSystem<engine::PrefabLibrary>(*world, registry());
    ASSERT_TRUE(engine::SceneLoader::loadAdditive(*world, prefabs, "DungeonTest"));
    walkTo(0);
    frames(60);
    walkTo(1);
    frames(60);
    // Each captured line becomes its own failure, so one run lists them all.
    for (const auto& line : log.lines)
        ADD_FAILURE() << line.text;
}

} // namespace

namespace {

TEST_F(RoomFlow, TenKillsClearAnOrdinaryRoomAndNoneIsReplaced) {
    walkTo(0);
    stepOutOf(0);
    walkTo(1);
    for (int p = 0; p < kPlaces; ++p) {
        // Checked before every kill, the tenth included, so a room cleared too early is reported
        // with the kill at which it happened.
        EXPECT_FALSE(GamePlayManager::level.isSweep) << "before kill " << p + 1;
        kill(p);
    }
    EXPECT_TRUE(GamePlayManager::level.isSweep);
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 0);
    EXPECT_EQ(layout(), std::vector<std::vector<int>>(kPlaces));
    // Each archer's death takes it off the count, so nothing is left over for the next room.
    EXPECT_EQ(GamePlayManager::archers, 0);
}

TEST_F(RoomFlow, ARoomAuthoredClearedIsClearedFromItsFirstEntry) {
    // Set on the room itself before the hero enters; entering must carry it over into the current
    // level.
    roomScript(1).thisLevel.isSweep = true;
    walkTo(1);
    EXPECT_EQ(GamePlayManager::level.index, 1);
    EXPECT_TRUE(GamePlayManager::level.isSweep);
    // Its enemies still come.
    EXPECT_EQ(activeSlots(9), std::vector<int>{0});
}

} // namespace

namespace {

TEST_F(RoomFlow, CrystalsARoomHasNoPlaceForStayHidden) {
    HeroInformation::player->lucky->value = 15;
    // Every crystal showing after a full layout...
    auto& pool = *world->find("CrystalPool")->getComponent<InstObject>();
    force({{0, 100, 0}, {0, 100, 0}, {0, 100, 0}});
    pool.SetItem(roomScript(1).crystallPosition, {});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(crystal(i).activeSelf());
    // ...a room with a single crystal place shows at most that one.
    testsupport::LogCapture warnings;
    // One roll is scripted for three crystals: those without a place must be hidden without
    // drawing.
    force({{0, 100, 0}});
    pool.SetItem({engine::Vec3{1, 0, 1}}, {});
    EXPECT_EQ(rolls->remaining(), 0u);
    EXPECT_TRUE(crystal(0).activeSelf());
    EXPECT_EQ(crystal(0).transform().position(), (engine::Vec3{1, 0, 1}));
    EXPECT_FALSE(crystal(1).activeSelf());
    EXPECT_FALSE(crystal(2).activeSelf());
    EXPECT_NE(warnings.find("1 places for the 3 items"), nullptr);
}

} // namespace
