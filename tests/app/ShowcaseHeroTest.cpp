// The showcase room's hero does what the room's hint promises: W, A, S, D run it (the room's
// walls stop it) and J swings its sword.

#include "app/GameApp.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class ShowcaseHeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.frames = 1;
        options.scene = "Showcase";
        options.dataDir = data.string();
        options.logLevel = "warning";
        game = std::make_unique<app::GameApp>(options, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game->run(), 0);
        player = game->world().find("player");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        game.reset();
        engine::Application::reset();
    }
    // Holds the keys for the frames, then lets go.
    void hold(std::initializer_list<engine::KeyCode> keys, int frames) {
        engine::Input& input = engine::Input::current();
        for (engine::KeyCode k : keys)
            input.feed(engine::InputEvent::keyPressed(k));
        step(frames);
        for (engine::KeyCode k : keys)
            input.feed(engine::InputEvent::keyReleased(k));
        step(1);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::current().beginFrame(1.0f / 60);
            game->world().step(1.0f / 60);
        }
    }
    engine::Vec3 at() const { return player->transform().position(); }

    testsupport::TempDir data{"showcase-hero"};
    std::unique_ptr<app::GameApp> game;
    engine::GameObject* player = nullptr;
};

} // namespace

TEST_F(ShowcaseHeroTest, RunKeysMoveTheHeroAwayFromTowardsAndAcrossTheCamera) {
    struct Case {
        engine::KeyCode key;
        engine::Vec3 way; // on the floor, in the camera's frame: +z away from it, +x to its right
    };
    for (const Case& c :
         {Case{engine::KeyCode::w, {0, 0, 1}}, Case{engine::KeyCode::s, {0, 0, -1}},
          Case{engine::KeyCode::d, {1, 0, 0}}, Case{engine::KeyCode::a, {-1, 0, 0}}}) {
        engine::Vec3 from = at();
        hold({c.key}, 20);
        engine::Vec3 moved = at() - from;
        SCOPED_TRACE(std::to_string(moved.x) + ", " + std::to_string(moved.y) + ", " +
                     std::to_string(moved.z));
        EXPECT_GT(moved.x * c.way.x + moved.z * c.way.z, 0.5f);
        EXPECT_LT(std::abs(moved.y), 0.05f);
        // It ends facing the way it ran.
        engine::Vec3 facing = player->transform().forward();
        EXPECT_GT(facing.x * c.way.x + facing.z * c.way.z, 0.9f);
    }
}

TEST_F(ShowcaseHeroTest, TheRoomsWallsStopTheRun) {
    hold({engine::KeyCode::w}, 600); // ten seconds towards the far wall
    float far = at().z;
    EXPECT_LT(far, 7.7f); // the far wall's face, doorway included
    EXPECT_GT(far, 6.5f);
    hold({engine::KeyCode::w}, 60);
    EXPECT_NEAR(at().z, far, 0.01f);
    hold({engine::KeyCode::d}, 600);
    float side = at().x;
    EXPECT_LT(side, 7.7f);
    EXPECT_GT(side, 6.5f);
    hold({engine::KeyCode::d}, 60);
    EXPECT_NEAR(at().x, side, 0.01f);
    hold({engine::KeyCode::s}, 900); // back past the start, to the room's open front
    EXPECT_GT(at().z, -8.0f);
}

TEST_F(ShowcaseHeroTest, JSwingsTheSwordAndBringsItBack) {
    engine::GameObject* sword = player->findChild("Hero/Sword");
    ASSERT_NE(sword, nullptr);
    engine::Vec3 rest = sword->findChild("SwordPoint")->transform().position();
    engine::Vec3 standing = at();
    engine::Input::current().feed(engine::InputEvent::keyPressed(engine::KeyCode::j));
    step(12);
    engine::Vec3 mid = sword->findChild("SwordPoint")->transform().position();
    EXPECT_GT((mid - rest).length(), 0.3f);
    engine::Input::current().feed(engine::InputEvent::keyReleased(engine::KeyCode::j));
    step(30);
    engine::Vec3 after = sword->findChild("SwordPoint")->transform().position();
    EXPECT_LT((after - rest).length(), 0.01f);
    EXPECT_LT((at() - standing).length(), 0.01f); // a swing does not move the hero
}
