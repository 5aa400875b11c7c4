/*
 * Checks the path of a notice from the static Notices store to the Text on the line's own object,
 * and how long it stays there. The tests step a World by hand and read the label back, so time
 * passes only as fast as they ask. Notices does not belong to a World, so the fixture clears it
 * before and after each test.
 */
#include "platform/ui/NoticeLine.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NoticeLineTest : public ::testing::Test {
protected:
    void SetUp() override { Notices::reset(); }
    void TearDown() override { Notices::reset(); }

    const std::string& shown(NoticeLine& line) {
        return line.gameObject().getComponent<Text>()->text;
    }
    // Real seconds pass; with the game paused (time scale 0) as well.
    void run(World& world, float seconds) {
        // Whole steps of half a second, rounded up: 2 gives four steps, 0.7 would give two and so
        // a full second.
        for (float t = 0; t < seconds; t += 0.5f)
            world.step(0.5f);
    }
};

TEST_F(NoticeLineTest, ShowsEachNoticeForItsTimeInRealSecondsAndTheLatestWins) {
    World world;
    NoticeLine& line = NoticeLine::create(world);
    line.seconds = 4;
    world.step(0.1f);
    EXPECT_EQ(shown(line), "");

    Notices::post("Progress could not be saved: the disk is full.");
    // No step lies between the post and this check: posting alone changes the label.
    EXPECT_EQ(shown(line), "Progress could not be saved: the disk is full.");
    world.time().timeScale = 0; // a paused game still shows it, and still lets it go
    run(world, 2);
    EXPECT_TRUE(line.showing());
    Notices::post("second");
    // By now 5 seconds have passed since the first notice, more than the 4 allowed, but only 3
    // since the second.
    run(world, 3);
    EXPECT_EQ(shown(line), "second") << "a new notice starts its own time";
    // The second notice reaches 5 seconds here and must be gone.
    run(world, 2);
    EXPECT_FALSE(line.showing());
    EXPECT_EQ(shown(line), "");
}

TEST_F(NoticeLineTest, ANoticePostedBeforeTheLineExistsIsShownWhenItStarts) {
    Notices::post("Nothing will be saved this run: the disk is full.");
    World world;
    NoticeLine& line = NoticeLine::create(world);
    world.step(0.1f);
    EXPECT_EQ(shown(line), "Nothing will be saved this run: the disk is full.");
    EXPECT_TRUE(line.showing());
}

} // namespace
