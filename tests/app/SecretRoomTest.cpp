// The secret room behind the "ondrak" object: it loads cleanly, and both of its ways out (the
// button on screen, worked by pointer or focus, and the back key) bring the hero home to the game
// scene, once.

#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class SecretRoom : public ::testing::Test {
protected:
    testsupport::TempDir data{"secret-room"};
    std::unique_ptr<app::GameApp> game;

    void SetUp() override {
        app::Options o;
        o.headless = true;
        o.frames = 5;
        o.scene = "Ondrak";
        o.dataDir = data.path().string();
        o.logLevel = "warning";
        o.language = "English";
        game = std::make_unique<app::GameApp>(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game->run(), 0);
        ASSERT_EQ(scene(), "Ondrak");
    }
    engine::World& world() { return game->world(); }
    std::string scene() { return world().system<engine::SceneManager>()->currentSceneName(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::current().beginFrame(1.0f / 60.0f);
            world().step(1.0f / 60.0f);
        }
    }
};

TEST_F(SecretRoom, TheBackButtonLeadsToTheGameScene) {
    engine::GameObject* back = world().find("RoomUi/Back");
    ASSERT_NE(back, nullptr);
    // In the player's menu language (the other language than Russian here), as in the dungeon.
    EXPECT_EQ(back->findChild("Caption")->getComponent<engine::Text>()->text, "ﺝﻭﺮﺧ");
    EXPECT_NE(back->getComponentInParent<engine::FocusScope>(), nullptr)
        << "the button is reached by keyboard and gamepad focus";
    back->getComponent<engine::Button>()->click();
    back->getComponent<engine::Button>()->click(); // a second press while the load is under way
    frames(2);
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_NE(world().find("player"), nullptr);
    EXPECT_NE(world().find("Npc"), nullptr);
}

TEST_F(SecretRoom, TheBackKeyLeadsToTheGameScene) {
    engine::Input::current().feed(engine::InputEvent::keyPressed(engine::KeyCode::escape));
    frames(1);
    engine::Input::current().feed(engine::InputEvent::keyReleased(engine::KeyCode::escape));
    frames(2);
    EXPECT_EQ(scene(), "GameScene");
}

} // namespace
