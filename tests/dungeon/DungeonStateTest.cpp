// The dungeon state of GamePlayManager: what its creation and Ini put back, the NPC's quest
// indicator, and the slider channel it listens to while enabled.

#include "DungeonFixture.h"
#include "dungeon/SetEnemyRoom.h"
#include "platform/core/StaticState.h"
#include "shell/StartGame.h"
#include "tests/support/LogCapture.h"

using dungeontest::DungeonFixture;
using LevelType = Level::LevelType;

namespace {

// Checks three ways the static state of GamePlayManager is put back: creating the manager, calling
// Ini alone, and StaticState::resetAll. Each of those tests first spoils the fields with dirtyAll,
// then reads which ones returned and to what. The results differ on purpose: leftEnemiesForDoor is
// 10 after creation or Ini but 0 after resetAll, and canResurection is true after the first two
// but false after the last. The other tests drive SetNpcIndicator through stored quest values and
// the slider through SetEnemyRoom::BossSlider, both after create() has handed the scene objects to
// the manager.
class DungeonState : public DungeonFixture {};

// Every static away from what Ini gives, so a value Ini forgets shows.
void dirtyAll() {
    GamePlayManager::level = {LevelType::arena, 7, 9, true, {1, 2, 3, 4, 5}};
    GamePlayManager::archers = 1;
    GamePlayManager::monsteres = 2;
    GamePlayManager::lich = 3;
    GamePlayManager::boss = 4;
    GamePlayManager::demon = 5;
    GamePlayManager::leftEnemiesForDoor = -3;
    GamePlayManager::leftEnemiesArena = 6;
    GamePlayManager::waveOfArena = 2;
    GamePlayManager::checkAreneEnemys = 8;
    GamePlayManager::enemysOfWave = 12;
    GamePlayManager::isLevel = true;
    GamePlayManager::inside = true;
    // False because Ini sets it to true; starting from true would hide a missing reset.
    GamePlayManager::canResurection = false;
    GamePlayManager::inTeleport = true;
}

} // namespace

TEST_F(DungeonState, CreationKeepsTheSceneObjectsHidesTheSliderAndStartsAFreshDungeon) {
    // Both components are added to the manager's object before create(), which never assigns them,
    // so the manager has to find them there itself.
    GameController& controller = manager.addComponent<GameController>();
    StartGame& opening = manager.addComponent<StartGame>();
    dirtyAll();
    slider.setValue(1);

    create();

    EXPECT_EQ(gpm->gameController.get(), &controller);
    EXPECT_EQ(gpm->startGame.get(), &opening);
    EXPECT_EQ(GamePlayManager::sliderStatic.get(), &slider);
    EXPECT_EQ(GamePlayManager::staticNpcObject.get(), &npc);
    EXPECT_EQ(GamePlayManager::npcIndicator.get(), &indicator());
    EXPECT_FALSE(slider.gameObject().activeSelf());
    EXPECT_EQ(GamePlayManager::level, Level{});
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
    EXPECT_TRUE(GamePlayManager::canResurection);
    // The slider object is hidden at once, but its value runs down from 1 over half a second, so
    // it is read only after 31 frames.
    halfSecond();
    EXPECT_EQ(slider.value(), 0.0f);
}

TEST_F(DungeonState, IniResetsTheRoomAndItsFlagsButNotTheCountersOfEnemiesAndWaves) {
    dirtyAll();
    // Ini is static and works here without any manager in the scene.
    GamePlayManager::Ini();

    const Level& level = GamePlayManager::level;
    EXPECT_EQ(level.levelType, LevelType::commonLevel);
    EXPECT_EQ(level.currentLevel, 0);
    EXPECT_EQ(level.index, 0);
    EXPECT_FALSE(level.isSweep);
    // An enemy placed before the first room sets its own table is a skeleton.
    EXPECT_EQ(level.enemyType, (std::array<std::int32_t, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
    EXPECT_FALSE(GamePlayManager::isLevel);
    EXPECT_TRUE(GamePlayManager::canResurection);
    EXPECT_FALSE(GamePlayManager::inTeleport);

    // From here on the values are exactly those of dirtyAll. Code that needs these counters or the
    // inside flag cleared cannot rely on Ini for it.
    EXPECT_EQ(GamePlayManager::archers, 1);
    EXPECT_EQ(GamePlayManager::monsteres, 2);
    EXPECT_EQ(GamePlayManager::lich, 3);
    EXPECT_EQ(GamePlayManager::boss, 4);
    EXPECT_EQ(GamePlayManager::demon, 5);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 6);
    EXPECT_EQ(GamePlayManager::waveOfArena, 2);
    EXPECT_EQ(GamePlayManager::checkAreneEnemys, 8);
    EXPECT_EQ(GamePlayManager::enemysOfWave, 12);
    EXPECT_TRUE(GamePlayManager::inside);
}

TEST_F(DungeonState, TheQuestIndicatorShowsBeforeTheFirstQuestAndWhileTheCurrentOneStandsAtTwo) {
    create();
    struct Case {
        const char* name;
        int questCount; // -1: not stored
        int currentQuest;
        int otherQuests; // what the other quest keys hold
        bool shown;
    };
    // The indicator shows when QUEST_COUNT is missing or 0, or when the key of the quest it names
    // holds 2. In the row "quest 3 at 1" the other keys hold 2 and it still stays hidden, so only
    // QUEST_3 is consulted.
    const Case cases[] = {
        {"nothing stored yet", -1, 0, 0, true},
        {"no quest taken, whatever the quest keys hold", 0, 1, 1, true},
        {"quest 3 at 1", 3, 1, 2, false},
        {"quest 3 at 2", 3, 2, 0, true},
        {"quest 3 at 3", 3, 3, 2, false},
        {"quest 5 at 2", 5, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->deleteAll();
        for (const char* key : {"QUEST_1", "QUEST_2", "QUEST_3", "QUEST_4", "QUEST_5"})
            store->setInt(key, c.otherQuests);
        // After deleteAll a count of -1 leaves the key absent, which is a different case from a
        // stored 0.
        if (c.questCount >= 0) store->setInt("QUEST_COUNT", c.questCount);
        // Comes after the loop that fills all five keys, so that the current quest's value
        // replaces the filler.
        if (c.questCount > 0)
            store->setInt("QUEST_" + std::to_string(c.questCount), c.currentQuest);
        // Tried from both starting states, so that a call which merely leaves the indicator as it
        // was fails one of them.
        for (bool before : {true, false}) {
            indicator().setActive(before);
            GamePlayManager::SetNpcIndicator();
            EXPECT_EQ(indicator().activeSelf(), c.shown);
        }
    }
}

TEST_F(DungeonState, AnNpcWithoutItsFifthChildHasNoIndicatorToSwitch) {
    // Removed before create(), because the manager looks the indicator up while it is being
    // created; the log capture also has to be in place by then.
    world.destroyImmediate(*npc.child(4));
    testsupport::LogCapture log;
    create();
    EXPECT_FALSE(GamePlayManager::npcIndicator);
    EXPECT_TRUE(log.contains("quest indicator"));
    // With the reference empty this call must simply return.
    GamePlayManager::SetNpcIndicator();
}

TEST_F(DungeonState, TheManagerFollowsTheRoomsSliderAnnouncementOnlyWhileEnabled) {
    create();
    // The first argument shows or hides the slider, the second picks from the manager's
    // sliderIcons by position: 2 is "demon" and 1 is "boss".
    SetEnemyRoom::BossSlider.raise(true, 2);
    EXPECT_TRUE(slider.gameObject().activeSelf());
    EXPECT_EQ(icon.sprite, "demon");

    gpm->setEnabled(false);
    EXPECT_TRUE(SetEnemyRoom::BossSlider.empty());
    // With the manager still listening, this would hide the slider; it stays visible because
    // disabling removed the only listener.
    SetEnemyRoom::BossSlider.raise(false, 0);
    EXPECT_TRUE(slider.gameObject().activeSelf());

    // Enabled again, it listens once, not twice.
    gpm->setEnabled(true);
    // A second round of off and on: a subscription left behind by disabling would raise the count
    // above 1.
    gpm->setEnabled(false);
    gpm->setEnabled(true);
    EXPECT_EQ(SetEnemyRoom::BossSlider.count(), 1u);
    SetEnemyRoom::BossSlider.raise(true, 1);
    EXPECT_EQ(icon.sprite, "boss");
}

TEST_F(DungeonState, AFreshStartPutsTheWholeDungeonStateAndItsChannelsBack) {
    create();
    dirtyAll();
    // dirtyAll leaves these three alone because Ini is not checked for them, so they are spoiled
    // here.
    GamePlayManager::countDoor = 2;
    GamePlayManager::isDoorOpen = GamePlayManager::isBerserk = true;
    SetEnemyRoom::itemPositionEvent.subscribe(
        +[](const std::vector<engine::Vec3>&, const std::vector<engine::Ref<engine::GameObject>>&) {
        });
    // Goes further than Ini: the enemy and wave counters are cleared too, and the channels lose
    // their listeners although the manager is still alive and enabled.
    engine::StaticState::resetAll();

    EXPECT_EQ(GamePlayManager::level, Level{});
    for (std::int32_t v : {GamePlayManager::archers, GamePlayManager::monsteres,
                           GamePlayManager::lich, GamePlayManager::boss, GamePlayManager::demon,
                           GamePlayManager::leftEnemiesForDoor, GamePlayManager::leftEnemiesArena,
                           GamePlayManager::waveOfArena, GamePlayManager::checkAreneEnemys,
                           GamePlayManager::enemysOfWave, GamePlayManager::countDoor})
        EXPECT_EQ(v, 0);
    for (bool b :
         {GamePlayManager::isLevel, GamePlayManager::inside, GamePlayManager::canResurection,
          GamePlayManager::inTeleport, GamePlayManager::isDoorOpen, GamePlayManager::isBerserk})
        EXPECT_FALSE(b);
    // The static references are emptied even though the slider and the NPC still exist in the
    // world.
    EXPECT_FALSE(GamePlayManager::sliderStatic);
    EXPECT_FALSE(GamePlayManager::npcIndicator);
    EXPECT_FALSE(GamePlayManager::staticNpcObject);
    EXPECT_TRUE(SetEnemyRoom::itemPositionEvent.empty());
    EXPECT_TRUE(SetEnemyRoom::BossSlider.empty());
}
