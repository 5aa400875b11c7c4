#pragma once
// The game scene as the program starts it: headless, in a data folder of its own, run a little
// past its 2 s opening, with the hero found. The suites that play the authored dungeon build on
// it and add what they steer or read.

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace gamescene {

constexpr float kFrame = 1.0f / 60.0f;

class GameSceneTest : public ::testing::Test {
protected:
    explicit GameSceneTest(std::string_view label) : data(label) {}

    // Starts the game; a failed start is fatal, so a SetUp calling it checks HasFatalFailure.
    void startGame() {
        app::Options o;
        o.headless = true;
        o.frames = 150; // past the opening's 2 s
        o.scene = "GameScene";
        o.dataDir = data.path().string();
        o.logLevel = "warning";
        game = std::make_unique<app::GameApp>(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game->run(), 0);
        world = &game->world();
        hero = world->find("player");
        ASSERT_NE(hero, nullptr);
    }

    void seconds(float s) {
        for (float t = 0; t < s; t += kFrame)
            world->step(kFrame);
    }

    testsupport::TempDir data;
    std::unique_ptr<app::GameApp> game;
    engine::World* world = nullptr;
    engine::GameObject* hero = nullptr;
};

} // namespace gamescene
