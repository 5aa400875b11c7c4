// The autoplay bot's arena plan in the real game scene: when a hero goes to the arena, and how he
// answers the panel at the end of a wave.

#include "app/AutoplayArena.h"

#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Kind = app::ArenaStep::Kind;

// Each test gets its own bot in `plan` beside a freshly started game scene; `health` and `dungeon`
// are borrowed from that scene's objects and can be looked up only once it is running.
class AutoplayArenaPlan : public gamescene::GameSceneTest {
protected:
    AutoplayArenaPlan() : GameSceneTest("arena-plan") {}
    void SetUp() override {
        startGame();
        // A failed ASSERT inside startGame() returns only from startGame(), so without this check
        // SetUp would go on to use a hero that may not be there.
        if (HasFatalFailure()) return;
        health = hero->getComponent<PlayerHelth>();
        dungeon = world->findComponent<GamePlayManager>();
        ASSERT_NE(health, nullptr);
        ASSERT_NE(dungeon, nullptr);
    }
    // Sets current health as a fraction of the hero's maximum, cut down to a whole number: with a
    // maximum of 100, a share of 0.3 stores 30.
    void setHealthShare(float share) {
        health->currentHelth = std::int32_t(share * float(HeroInformation::player->helth->value));
    }
    PlayerHelth* health = nullptr;
    GamePlayManager* dungeon = nullptr;
    app::AutoplayArena plan;
};

TEST_F(AutoplayArenaPlan, OnlyAHeroWithKeysAndHealthLeavesTheHallOrACleanRoomForTheArena) {
    const engine::Vec3 ring = world->find("Rooms/Arena")->transform().position();
    EXPECT_EQ(plan.place(*world, 1).kind, Kind::none) << "no keys";

    HeroInformation::player->keys = 1;
    app::ArenaStep step = plan.place(*world, 1);
    ASSERT_EQ(step.kind, Kind::walk);
    EXPECT_EQ(step.target, ring);

    setHealthShare(0.3f);
    EXPECT_EQ(plan.place(*world, 1).kind, Kind::none) << "too hurt to start";
    setHealthShare(1.0f);

    // A room still shut on its enemies is finished first; once cleared, off to the arena.
    GamePlayManager::isLevel = true;
    GamePlayManager::level.levelType = Level::LevelType::commonLevel;
    EXPECT_EQ(plan.place(*world, 1).kind, Kind::none);
    GamePlayManager::level.isSweep = true;
    EXPECT_EQ(plan.place(*world, 1).kind, Kind::walk);

    // In the arena he holds the ring whatever keys he has left.
    HeroInformation::player->keys = 0;
    // No keys and an unswept room each kept him from setting out above, so a walk here can come
    // only from the level type.
    GamePlayManager::level.levelType = Level::LevelType::arena;
    GamePlayManager::level.isSweep = false;
    EXPECT_EQ(plan.place(*world, 1).kind, Kind::walk);
}

TEST_F(AutoplayArenaPlan, AtTheEndOfAWaveHeTakesTheNextOnlyIfHisHealthWillCarryHimThroughIt) {
    struct Case {
        const char* name;
        // The panel asks about the wave after this one: 3 means the fourth wave has just fallen
        // and the fifth is on offer.
        int wave;                 // the wave just destroyed, counting from 0
        float start, lowest, now; // his health share as it began, at its lowest, at the panel
        const char* button;
    };
    // Rows 2 and 3 differ only in health: both start at 1.0, but one lost 0.1 and was refilled
    // while the other lost 0.4. The last row keeps full health throughout, so only the wave count
    // can turn him away.
    const Case cases[] = {
        {"a cheap wave", 0, 1.0f, 0.9f, 0.9f, "Continue"},
        {"a level-up refilled him after a costly wave", 1, 1.0f, 0.9f, 1.0f, "Continue"},
        {"the last wave cost too much for another", 1, 1.0f, 0.6f, 0.6f, "Exit"},
        {"hurt", 2, 0.5f, 0.45f, 0.45f, "Exit"},
        {"the fifth wave fights at full strength", 3, 0.9f, 0.75f, 0.75f, "Exit"},
        {"strong enough for the fifth", 3, 0.9f, 0.88f, 0.9f, "Continue"},
        {"six waves are enough for one visit", 5, 1.0f, 1.0f, 1.0f, "Exit"},
    };
    engine::GameObject* panel = dungeon->arenaInfo.get();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bot for each row, so that health watched during one wave cannot colour the answer
        // for the next.
        app::AutoplayArena fresh;
        GamePlayManager::isLevel = true;
        GamePlayManager::level.levelType = Level::LevelType::arena;
        GamePlayManager::waveOfArena = c.wave;
        panel->setActive(false);
        // By the time the panel shows, only the last share can still be read. The bot has to pick
        // up the start and the low point from these earlier calls, while the panel is hidden.
        for (float share : {c.start, c.lowest, c.now}) {
            setHealthShare(share);
            EXPECT_EQ(fresh.answerPanel(*world, 100).kind, Kind::none) << "no panel shown";
        }
        panel->setActive(true);
        const app::ArenaStep step = fresh.answerPanel(*world, 100);
        ASSERT_EQ(step.kind, Kind::press);
        engine::GameObject* button = world->find(step.button);
        ASSERT_NE(button, nullptr) << step.button;
        EXPECT_EQ(button->name(), c.button);
    }
}

// The first answer, Exit at frame 100, starts the wait that the two place() calls then measure.
TEST_F(AutoplayArenaPlan, HavingLeftHeStaysAwayForAWhile) {
    HeroInformation::player->keys = 1;
    dungeon->EndOfArenaWave();
    setHealthShare(0.3f);
    ASSERT_EQ(world->find(plan.answerPanel(*world, 100).button)->name(), "Exit");

    setHealthShare(1.0f);
    // With a key and full health he would otherwise walk, as the first test shows, so the refusal
    // comes from having left. The wait ends exactly at frame 100 + kAwayFrames, not one frame
    // later.
    EXPECT_EQ(plan.place(*world, 101).kind, Kind::none);
    EXPECT_EQ(plan.place(*world, 100 + app::AutoplayArena::kAwayFrames).kind, Kind::walk);
}

} // namespace
