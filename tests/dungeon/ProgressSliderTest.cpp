// The progress slider: SetBossSlider shows or hides it at once and eases it full or empty over
// half a second of game time; overlapping sequences each run their own half second.

#include "DungeonFixture.h"
#include "tests/support/LogCapture.h"

using dungeontest::DungeonFixture;

namespace {

class ProgressSlider : public DungeonFixture {
protected:
    void SetUp() override {
        DungeonFixture::SetUp();
        create();
        halfSecond(); // the creation's own hiding sequence is over
    }
    void startUpdate(float target) { gpm->startRoutine(GamePlayManager::UpdateValue(target)); }
};

} // namespace

TEST_F(ProgressSlider, HidingTakesTheSliderAwayAtOnceAndEmptiesItOverHalfASecond) {
    slider.gameObject().setActive(true);
    slider.setValue(1);

    gpm->SetBossSlider(false, 0);
    EXPECT_FALSE(slider.gameObject().activeSelf());
    std::vector<float> seen{slider.value()};
    for (int i = 0; i < 31; ++i) {
        world.step(kFrame);
        seen.push_back(slider.value());
    }
    EXPECT_LT(seen.front(), 1.0f) << "the first step runs on the frame it starts";
    EXPECT_NEAR(seen[14], 0.5f, 0.01f);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(ProgressSlider, ShowingPicksTheIconOfTheRoomKindAndFillsTheSlider) {
    struct Case {
        int icon;
        const char* sprite;
    };
    for (const Case& c : {Case{0, "arena"}, Case{1, "boss"}, Case{2, "demon"}, Case{7, "demon"},
                          Case{-1, "demon"}}) {
        SCOPED_TRACE(c.icon);
        gpm->SetBossSlider(false, 0);
        halfSecond();
        testsupport::LogCapture log;
        gpm->SetBossSlider(true, c.icon);
        EXPECT_TRUE(slider.gameObject().activeSelf());
        // A position with no icon keeps the one shown before, and says so.
        EXPECT_EQ(icon.sprite, c.sprite);
        EXPECT_EQ(log.contains("slider icon"), c.icon < 0 || c.icon > 2);
        halfSecond();
        EXPECT_EQ(slider.value(), 1.0f);
    }
}

TEST_F(ProgressSlider, OverlappingSequencesEndAtTheTargetOfTheOneStartedLast) {
    struct Case {
        float first;
        float second;
        float end;
    };
    // A target below 0 (a killing blow past zero health) shows an empty slider.
    for (const Case& c :
         {Case{1, 0, 0}, Case{0, 1, 1}, Case{1, -0.5f, 0}, Case{0.25f, 0.75f, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        slider.setValue(0.5f);
        startUpdate(c.first);
        frames(1);
        startUpdate(c.second);
        frames(29);
        EXPECT_NE(slider.value(), c.first) << "the later one still moves it";
        frames(3);
        EXPECT_EQ(slider.value(), c.end);
        frames(30);
        EXPECT_EQ(slider.value(), c.end);
    }
}

TEST_F(ProgressSlider, TheSliderStandsStillWhileGameTimeIsStopped) {
    world.setTimeScale(0);
    frames(1);
    gpm->SetBossSlider(true, 1);
    frames(120);
    EXPECT_EQ(slider.value(), 0.0f);
    world.setTimeScale(1);
    halfSecond();
    EXPECT_EQ(slider.value(), 1.0f);
}
