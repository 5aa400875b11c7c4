#pragma once
// The game scene as the program starts it: headless, in a data folder of its own, run a little
// past its 2 s opening, with the hero found. The suites that play the authored dungeon build on
// it and add what they steer or read; the hero is steered the way a player's stick and attack
// button would, through the input layer's virtual axes.

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "combat/EnemyScript.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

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

    void TearDown() override { engine::Input::current().clearVirtual(this); }

    void seconds(float s) {
        for (float t = 0; t < s; t += kFrame)
            world->step(kFrame);
    }

    engine::Vec3 at() const { return hero->transform().position(); }
    // One frame with the stick at (h, v) and the attack button held or not.
    void frame(float h = 0, float v = 0, bool attack = false) {
        engine::Input& input = engine::Input::current();
        input.setVirtualAxis(this, "Horizontal", h);
        input.setVirtualAxis(this, "Vertical", v);
        input.setVirtualButton(this, "Fire1", attack);
        input.beginFrame(kFrame);
        world->step(kFrame);
    }
    // Pushes the stick toward each point in turn until the hero is within half a metre of it
    // (or the time is up, or a teleporter takes him), then lets go.
    void runThrough(std::initializer_list<engine::Vec3> points, float limit = 20) {
        float t = 0;
        for (const engine::Vec3& point : points) {
            for (; t < limit; t += kFrame) {
                engine::Vec3 to = point - at();
                to.y = 0;
                // A teleporter that takes him ends the run: the player lets go of the stick.
                if (to.length() < 0.5f || GamePlayManager::inTeleport) break;
                to = to.normalized();
                frame(to.x, to.z);
            }
        }
        frame();
    }
    // Standing still, the stick let go.
    void stand(float s) {
        for (float t = 0; t < s; t += kFrame)
            frame();
    }
    // The enemies placed in the dungeon and still alive.
    std::vector<engine::GameObject*> livingEnemies() const {
        std::vector<engine::GameObject*> out;
        for (RandomEnemy* place : world->findComponents<RandomEnemy>(true))
            for (const auto& enemy : place->enemys)
                if (enemy && enemy->activeSelf() && enemy->getComponent<EnemyScript>()->alive)
                    out.push_back(enemy.get());
        return out;
    }

    testsupport::TempDir data;
    std::unique_ptr<app::GameApp> game;
    engine::World* world = nullptr;
    engine::GameObject* hero = nullptr;
};

} // namespace gamescene
