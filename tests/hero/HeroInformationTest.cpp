/*
 * Checks where the hub gets the hero from and what it leaves in the store. CreatePlayer tries the
 * GameSave record first, then the older PlayerSave1 record, and otherwise starts a new hero; Reset
 * goes straight to a new one. A test fills the in-memory store, calls one of these on the hub, and
 * then reads the static HeroInformation::player together with the store. The records must be in
 * place before the call, since that is when they are read.
 */
#include "HeroTestSupport.h"
#include "hero/ObjectSerialization.h"
#include "items/SelectSword.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "tests/support/TempDir.h"

#include <filesystem>

using herotest::HeroTest;
using herotest::LogCapture;

namespace {

// The count and the five quests are set and checked as one group, because a new or migrated hero
// clears them all while a loaded one leaves them alone.
const char* const kQuestKeys[] = {"QUEST_COUNT", "QUEST_1", "QUEST_2",
                                  "QUEST_3",     "QUEST_4", "QUEST_5"};

class CreatePlayerTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        hub = &world.createObject("GameManager").addComponent<HeroInformation>();
        // The hub made a hero when it was created; each test sets the store up and asks again.
        HeroInformation::ResetStatics();
        // Making that first hero also wrote cleared quest keys, which would hide whether a test's
        // own call writes them.
        store->deleteAll();
    }

    // Tests pass 2, a value that differs from the cleared 0, so both clearing and leaving alone
    // can be seen.
    void setQuests(int value) {
        for (const char* k : kQuestKeys)
            store->setInt(k, value);
    }
    // A key must be present and hold 0; the default of -1 keeps a missing key from passing as a
    // cleared one.
    void expectQuestsCleared() {
        for (const char* k : kQuestKeys) {
            EXPECT_TRUE(store->hasKey(k)) << k;
            EXPECT_EQ(store->getInt(k, -1), 0) << k;
        }
    }
    const ItemDataBase& db() const { return *ItemDataManager::itemDataBase; }
    // Valid only while a hero exists, so tests assert HeroInformation::player before the first
    // use.
    PlayerClass& hero() { return *HeroInformation::player; }

    // A hero far along, as an earlier launch would have stored it.
    static PlayerClass veteran() {
        // Each SetExperience call here raises the level by one, so five calls take the new hero
        // from level 1 to level 6, the level the loading tests expect.
        PlayerClass p("Player");
        for (int i = 0; i < 5; ++i)
            p.SetExperience();
        p.gold = 777;
        p.score = 5000;
        p.experiencePoint = 40;
        p.currentExperience = 321;
        p.inventorySword = IntList{0, 1, 2};
        p.indicatorSwordList = 3;
        // Points at the last of the three owned swords, so that falling back to the first sword is
        // told apart from a proper load.
        p.currentSwordIndex = 2;
        p.inventoryArtifacte = IntList{4, 4};
        p.currentArtifactes = IntList{0};
        // Not what a recomputation gives (1 + 20 from artifact 0), so a recompute shows.
        p.lucky->value = 9;
        p.lucky->isUp = false;
        p.keys = 2;
        p.settings = Settings(true, 0.25f, 0.75f, 1.5f, false);
        p.dungeonLevel = 3;
        p.gameLevel = 2;
        p.statePlayerForDialogue = CharactersClass::StatePlayerForDialogue::DemonMeet;
        p.itemMeet = p.storyMeet = p.bossMeet = p.demonMeet = true;
        p.firstBoss = p.firstDemon = p.firstDead = true;
        p.carma = CharactersClass::Carma::positive;
        return p;
    }

    // Declared in the derived fixture, so it is destroyed before the store of the base: the hub
    // never outlives the store it works with.
    engine::World world;
    HeroInformation* hub = nullptr;
};

} // namespace

// Adding the component is enough to obtain a hero; CreatePlayer is not called here. A second world
// is used because SetUp has already cleared away the hero of the first.
TEST_F(CreatePlayerTest, HubCreationObtainsTheHero) {
    engine::World other;
    other.createObject("GameManager").addComponent<HeroInformation>();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_TRUE(HeroInformation::alive);
}

TEST_F(CreatePlayerTest, FirstStartMakesANewHeroWithTheFirstSword) {
    setQuests(2);
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_TRUE(HeroInformation::alive);
    EXPECT_EQ(hero().name, "Player");
    EXPECT_EQ(hero().playerLevel, 1);
    EXPECT_EQ(hero().inventorySword, IntList{0});
    EXPECT_EQ(hero().sword, db().swords[0]) << "the sword in hand is the database record";
    expectQuestsCleared();
    EXPECT_FALSE(store->hasKey("GameSave")) << "first saved at the next save point";
}

TEST_F(CreatePlayerTest, SavedHeroLoadsWithScoreZeroAndItsSword) {
    PlayerClass saved = veteran();
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", saved));
    // The exact text is kept to compare after loading. The score goes from 5000 to 0 in memory
    // only, so a write during loading would change this string.
    const std::string stored = store->getString("GameSave");
    setQuests(2);
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_TRUE(HeroInformation::alive);
    EXPECT_EQ(hero().score, 0);
    EXPECT_EQ(store->getString("GameSave"), stored) << "loading is not a save point";
    EXPECT_EQ(hero().gold, 777);
    EXPECT_EQ(hero().playerLevel, 6);
    EXPECT_EQ(hero().gameLevel, 2);
    EXPECT_EQ(hero().inventorySword, (IntList{0, 1, 2}));
    EXPECT_EQ(hero().sword, db().swords[2]);
    EXPECT_EQ(hero().lucky->value, 9) << "stored values stand, nothing is recomputed";
    EXPECT_FALSE(hero().lucky->isUp);
    EXPECT_EQ(store->getInt("QUEST_1"), 2) << "loading leaves the quests alone";
    // The list entry and the named field must be one shared object after loading: raising the
    // bonus through the list from 1 to 2 has to show through attack as well.
    hero().characterList[4]->bonus += 1;
    EXPECT_EQ(hero().attack->bonus, 2);
}

TEST_F(CreatePlayerTest, StoredSwordOutsideTheListFallsBackToTheFirst) {
    PlayerClass saved = veteran();
    // The owned list has three entries, so 40 is far past its end. Both the sword and the stored
    // index have to return to the first entry, and the log names the bad index.
    saved.currentSwordIndex = 40;
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", saved));
    LogCapture log;
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().sword, db().swords[0]);
    EXPECT_EQ(hero().currentSwordIndex, 0);
    EXPECT_TRUE(log.contains("sword 40"));
}

// Migration keeps what the hero earned, resets his progress through the dungeon and his swords,
// and moves the record to the new key. The veteran has non-default values in both groups, so each
// side of that split is tested.
TEST_F(CreatePlayerTest, MigratesTheEarlierVersionsRecordOnce) {
    PlayerClass old = veteran();
    ASSERT_TRUE(ObjectSerialization::Save("PlayerSave1", old));
    setQuests(2);
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    PlayerClass& p = hero();
    // Kept from the old record.
    EXPECT_EQ(p.gold, 777);
    EXPECT_EQ(p.playerLevel, 6);
    EXPECT_EQ(p.experience, old.experience);
    EXPECT_EQ(p.experiencePoint, 40);
    EXPECT_EQ(p.currentExperience, 321);
    EXPECT_EQ(p.inventoryArtifacte, (IntList{4, 4}));
    EXPECT_EQ(p.currentArtifactes, IntList{0});
    EXPECT_EQ(p.carma, CharactersClass::Carma::positive);
    EXPECT_EQ(p.keys, 2);
    EXPECT_EQ(p.cellArtifactes, old.cellArtifactes);
    EXPECT_EQ(p.settings, old.settings);
    EXPECT_EQ(p.lucky->value, 9) << "characteristics are not recomputed";
    EXPECT_EQ(p.characterList[11], p.lucky);
    // Reset by the migration.
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.inventorySword, IntList{0});
    EXPECT_EQ(p.indicatorSwordList, 1);
    EXPECT_EQ(p.sword, db().swords[0]);
    EXPECT_EQ(p.currentSwordIndex, 0) << "the sword in hand is the one sword owned";
    EXPECT_EQ(p.dungeonLevel, 0);
    EXPECT_EQ(p.gameLevel, 1);
    EXPECT_EQ(p.statePlayerForDialogue, CharactersClass::StatePlayerForDialogue::FirstMeet);
    EXPECT_FALSE(p.itemMeet || p.storyMeet || p.bossMeet || p.demonMeet || p.firstBoss ||
                 p.firstDemon || p.firstDead);
    EXPECT_TRUE(HeroInformation::alive);
    expectQuestsCleared();
    // The old key goes and GameSave is written in the same call, unlike a new hero, who is first
    // stored at the next save point. With the old key gone, the next start loads GameSave and does
    // not migrate again.
    EXPECT_FALSE(store->hasKey("PlayerSave1"));
    auto stored = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ(stored.player->gold, 777);
    EXPECT_EQ(stored.player->inventorySword, IntList{0});
}

TEST_F(CreatePlayerTest, WithBothKeysGameSaveWinsAndTheOldRecordStays) {
    PlayerClass current = veteran();
    // Gold tells the records apart: 5 comes from GameSave and 777 from the old record.
    current.gold = 5;
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", current));
    ASSERT_TRUE(ObjectSerialization::Save("PlayerSave1", veteran()));
    std::string old = store->getString("PlayerSave1");
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().gold, 5);
    EXPECT_EQ(hero().gameLevel, 2) << "not migrated";
    EXPECT_EQ(store->getString("PlayerSave1"), old);
}

TEST_F(CreatePlayerTest, UnreadableGameSaveIsKeptAsideAndANewHeroStarts) {
    // The slot for broken records is already taken, to show that the newest broken record replaces
    // the one kept before.
    store->setString("GameSave.corrupt", "an older broken record");
    store->setString("GameSave", "AAEAAAD/////AQAAAAAAAAAM");
    LogCapture log;
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().playerLevel, 1);
    EXPECT_EQ(hero().gold, 0);
    EXPECT_TRUE(HeroInformation::alive);
    EXPECT_EQ(store->getString("GameSave.corrupt"), "AAEAAAD/////AQAAAAAAAAAM");
    EXPECT_FALSE(store->hasKey("GameSave"));
    EXPECT_TRUE(log.contains("GameSave.corrupt"));
    // The next save point stores the new hero; the kept record is still there.
    GameController::PlayerSave();
    EXPECT_TRUE(ObjectSerialization::Load("GameSave"));
    EXPECT_EQ(store->getString("GameSave.corrupt"), "AAEAAAD/////AQAAAAAAAAAM");
}

// A broken GameSave does not end the search: it is moved aside, and the older record is then
// migrated and its key removed as usual.
TEST_F(CreatePlayerTest, UnreadableGameSaveFallsBackToTheOldRecord) {
    store->setString("GameSave", "%%%");
    ASSERT_TRUE(ObjectSerialization::Save("PlayerSave1", veteran()));
    LogCapture log;
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().gold, 777) << "migrated";
    EXPECT_EQ(store->getString("GameSave.corrupt"), "%%%");
    EXPECT_FALSE(store->hasKey("PlayerSave1"));
}

// Unlike a broken GameSave, a broken old record is neither moved nor deleted; a new hero starts
// and the log tells of it.
TEST_F(CreatePlayerTest, UnreadableOldRecordIsLeftAsItIs) {
    store->setString("PlayerSave1", "broken");
    LogCapture log;
    hub->CreatePlayer();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().playerLevel, 1);
    EXPECT_EQ(store->getString("PlayerSave1"), "broken");
    EXPECT_TRUE(log.contains("earlier version"));
}

TEST_F(CreatePlayerTest, ResetDiscardsTheSavedHero) {
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", veteran()));
    // Loads the veteran first, so that Reset has both a live hero and a stored one to discard.
    hub->CreatePlayer();
    setQuests(2);
    hub->Reset();
    ASSERT_TRUE(HeroInformation::player);
    EXPECT_EQ(hero().gold, 0);
    EXPECT_EQ(hero().playerLevel, 1);
    EXPECT_FALSE(store->hasKey("GameSave"));
    expectQuestsCleared();
    // Saving after the reset must store the new hero with gold 0, which shows that the old one is
    // not still held for saving.
    GameController::PlayerSave();
    auto stored = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.player->gold, 0);
}

// What the sword in the hero's hand saw when it was told to follow: the level of the hero then.
std::vector<std::int32_t> swordFollowed;
// Records -1 when there is no hero, so a call made between dropping the old hero and making the
// new one would show in the list.
void followSword() {
    swordFollowed.push_back(HeroInformation::player ? HeroInformation::player->playerLevel : -1);
}

TEST_F(CreatePlayerTest, ResetPutsTheNewHerosSwordInHisHand) {
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", veteran()));
    hub->CreatePlayer();
    swordFollowed.clear();
    // Subscribed after CreatePlayer, so that only the call from Reset is counted. The veteran is
    // level 6 and the new hero level 1, so the recorded level tells which of them was in place.
    SelectSword::eventSetSwordModel.subscribe(&followSword);
    hub->Reset();
    EXPECT_EQ(swordFollowed, std::vector<std::int32_t>{1}) << "once, and for the new hero";
    EXPECT_EQ(hero().currentSwordIndex, 0);
}

TEST_F(CreatePlayerTest, ResetStopsTheHubsTimedSequences) {
    int steps = 0;
    // The counter is passed as a reference parameter and not captured: the coroutine keeps its
    // parameters in its own frame, while the lambda object is gone after this statement and
    // captures would go with it.
    hub->startRoutine([](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_await engine::WaitFrame{};
        }
    }(steps));
    world.step(0.02f);
    int before = steps;
    hub->Reset();
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(steps, before);
}

TEST_F(CreatePlayerTest, MissingItemDataBaseStopsTheGame) {
    // The database must be out of reach on every path: the static one is dropped, the hub's own
    // reference is cleared, and the resource root is pointed at an empty directory.
    ItemDataManager::ResetStatics();
    hub->itemDataBase.reset();
    const testsupport::TempDir empty("no-content");
    auto root = engine::Resources::root();
    engine::Resources::setRoot(empty);
    LogCapture log;
    hub->CreatePlayer();
    // The root is restored before the checks, so later tests find their resources whatever the
    // outcome here.
    engine::Resources::setRoot(root);
    EXPECT_FALSE(HeroInformation::player);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(log.contains("DataBase/Items/ItemData"));
}
