// The arena panel: a destroyed wave stops the game on it; it offers the next wave or the way
// back to the start point. Also the arena share of the progress slider.

#include "PassageFixture.h"
#include "dialogue/LocalizationManager.h"
#include "dungeon/EnemyEvent.h"

using dungeontest::PassageFixture;

namespace {

// The listeners are static functions that append to one shared list, so a test can compare the
// order of events as well as their number. The list outlives a single test, which is why SetUp
// empties it first.
class ArenaWaveTest : public PassageFixture {
protected:
    void SetUp() override {
        PassageFixture::SetUp();
        heard.clear();
        EnemyEvent::EnableEvent.subscribe(&enable);
        EnemyEvent::WaitEvent.subscribe(&wait);
        EnemyEvent::DisableEvent.subscribe(&disable);
        EnemyEvent::CloseChestes.subscribe(&chests);
        GamePlayManager::level.levelType = Level::LevelType::arena;
        GamePlayManager::level.isSweep = false;
        // Both counts at 25 stand for a finished wave: the slider shows 1 - left / wave, here 1 -
        // 25 / 25 = 0, which matches the 0 given to SetBossSlider. The 0.6 s after it lets the
        // slider settle before a test reads it.
        GamePlayManager::enemysOfWave = 25;
        GamePlayManager::leftEnemiesArena = 25;
        dungeon->SetBossSlider(true, 0);
        seconds(0.6f);
    }
    static void enable() { heard.push_back("enable"); }
    static void wait() { heard.push_back("wait"); }
    static void disable() { heard.push_back("disable"); }
    static void chests(bool b) { heard.push_back(b ? "chests true" : "chests false"); }
    static inline std::vector<std::string> heard;
};

TEST_F(ArenaWaveTest, TheEndOfAWaveStopsOnThePanelInThePlayersLanguage) {
    struct Case {
        std::int32_t language;
        const char* text;
    };
    // The Arabic strings hold presentation forms in visual order, so the question mark comes first
    // in memory. Retyping them as ordinary Arabic text would break the exact comparison. Languages
    // 1 and 4 expect the same string.
    const Case cases[] = {
        {0, "Волна врагов уничтожена! Продолжить?"},
        {1, "؟ ﺔﻌﺑﺎﺘﻣ . ﺀﺍﺪﻋﻻﺍ ﺶﻴﺟ ﻰﻠﻋ ﺕﺮﺼﺘﻧﺍ"},
        {4, "؟ ﺔﻌﺑﺎﺘﻣ . ﺀﺍﺪﻋﻻﺍ ﺶﻴﺟ ﻰﻠﻋ ﺕﺮﺼﺘﻧﺍ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LocalizationManager::localizationIndex = c.language;
        // Each round starts from the opposite of what is expected: panel off and 400 units away,
        // pause control shown, attack flag set, save key gone. Otherwise the second language would
        // pass on what the first one left behind.
        arenaPanel->setActive(false);
        arenaPanel->transform().setLocalPosition({0, 400, 0});
        pauseControl->setActive(true);
        heroAnimator->setBool("attack1", true);
        store->deleteKey("GameSave");
        heard.clear();

        dungeon->EndOfArenaWave();
        EXPECT_TRUE(arenaPanel->activeSelf());
        EXPECT_FALSE(pauseControl->activeSelf());
        EXPECT_EQ(arenaText->text, c.text);
        EXPECT_EQ(arenaPanel->transform().localPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_FALSE(heroAnimator->getBool("attack1"));
        EXPECT_FALSE(slider->gameObject().activeSelf());
        EXPECT_TRUE(store->hasKey("GameSave")) << "the resume step saves the hero";
        EXPECT_EQ(heard, std::vector<std::string>{"wait"});
    }
}

TEST_F(ArenaWaveTest, ContinuingBringsTheNextWaveIn) {
    dungeon->EndOfArenaWave();
    seconds(0.6f);
    // Cleared after the panel has opened, so the "wait" expected below must come from continuing
    // and not from the end of the previous wave.
    heard.clear();

    GamePlayManager::waveOfArena = 2;
    dungeon->gameObject().sendMessage("ContinueArena");
    EXPECT_EQ(GamePlayManager::waveOfArena, 3) << "the next wave";
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 0);
    // A floor and not an exact size: with 25 enemies before and wave 3 coming, at least 31 are
    // expected.
    EXPECT_GE(GamePlayManager::enemysOfWave, 25 + 2 * 3);
    EXPECT_FALSE(arenaPanel->activeSelf());
    EXPECT_TRUE(pauseControl->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"wait", "enable"}));
    EXPECT_TRUE(slider->gameObject().activeSelf());
    seconds(0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(ArenaWaveTest, LeavingPutsTheHeroAtTheStartAndTheDungeonAfresh) {
    DoorParts arenaDoor = addDoor({0, 0, 40}, true);
    frames(1);
    arenaDoor.door->Open();
    // Facing the arena's west wall as the last of the wave falls.
    hero->transform().setPositionAndRotation({30, 0, 40}, engine::Quat::euler(0, -90, 0));
    dungeon->EndOfArenaWave();
    // The "wait" raised by the end of the wave is dropped here. The three events checked at the
    // end therefore belong to leaving alone, in that order.
    heard.clear();

    dungeon->gameObject().sendMessage("ExitArena");
    EXPECT_FALSE(arenaPanel->activeSelf());
    EXPECT_TRUE(pauseControl->activeSelf());
    EXPECT_EQ(heroAnimator->currentStateName(), "in");
    EXPECT_EQ(hero->transform().position(), GamePlayManager::kStartPoint);
    // The hero was turned to -90 degrees, where forward.z is 0, so a value near 1 proves that
    // leaving resets the rotation and not just the position.
    EXPECT_NEAR(hero->transform().forward().z, 1.0f, 1e-4f) << "into the hall, as a new start";
    EXPECT_EQ(cameras->transform().position(), GamePlayManager::kStartPoint);
    EXPECT_FALSE(arenaDoor.door->open);
    EXPECT_EQ(GamePlayManager::level, Level{});
    EXPECT_FALSE(GamePlayManager::isLevel) << "the next room entered is a first room";
    EXPECT_EQ(heard, (std::vector<std::string>{"wait", "chests true", "disable"}));
}

TEST_F(ArenaWaveTest, TheSliderShowsTheShareOfTheWaveStillStanding) {
    // 1 - 5 / 20 = 0.75: leftEnemiesArena counts against the full bar, so 0 gives a full slider
    // and a value equal to enemysOfWave an empty one.
    GamePlayManager::enemysOfWave = 20;
    GamePlayManager::leftEnemiesArena = 5;
    dungeon->gameObject().sendMessage("UpdateArenaSlider");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);

    // A wave of no enemies leaves the slider as it is.
    GamePlayManager::enemysOfWave = 0;
    // With a wave of 0 the share would be a division by zero. The wait afterwards makes sure that
    // no delayed movement of the slider follows either.
    dungeon->UpdateArenaSlider();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

} // namespace
