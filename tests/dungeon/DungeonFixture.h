#pragma once
// A small game scene for the dungeon suites: "GameManager" with the dungeon manager, the progress
// slider with its icon, and the NPC with its five children (the fifth is the quest indicator).
// Stored settings are an in-memory store; the test environment starts every test with clean
// statics.

#include "dungeon/GamePlayManager.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "shell/GameController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace dungeontest {

class DungeonFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::World world;
    engine::GameObject& manager = world.createObject("GameManager");
    engine::Slider& slider = world.createObject("Slider").addComponent<engine::Slider>();
    engine::Image& icon = world.createObject("SliderIcon").addComponent<engine::Image>();
    engine::GameObject& npc = world.createObject("NPC");
    GamePlayManager* gpm = nullptr;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        for (int i = 0; i < 5; ++i)
            world.createObject("npc part " + std::to_string(i), &npc);
    }
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    engine::GameObject& indicator() const { return *npc.child(4); }

    // Creates the manager as a scene load does: fields first, then onCreate and onEnable.
    GamePlayManager& create() {
        world.beginBatch();
        gpm = &manager.addComponent<GamePlayManager>();
        gpm->slider = &slider;
        gpm->sliderIcon = &icon;
        gpm->sliderIcons = {"arena", "boss", "demon"};
        gpm->npc = &npc;
        gpm->npcObject = &npc;
        world.endBatch();
        return *gpm;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    // Frames for a half-second sequence to finish, with one to spare.
    void halfSecond() { frames(31); }
};

} // namespace dungeontest
