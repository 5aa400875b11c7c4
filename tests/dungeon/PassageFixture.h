#pragma once
// A small physics scene for doors, teleporters and the arena: "GameManager" with the sound banks
// (silent clips named "<bank> <index>"), the game controller, the opening and the dungeon
// manager; the hero with a collider, health and an animator; the camera rig, the pause control
// and the arena panel. Doors and teleporters are added by the tests. Stored settings are an
// in-memory store; the test environment starts every test with clean statics.

#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/Door.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Teleporter.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"
#include "shell/StartGame.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dungeontest {

// The hero's states the dungeon plays or sets.
constexpr const char* kHeroController = R"({
  "parameters": [{"name": "attack1", "type": "bool"}],
  "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "in", "length": 1}]
})";

class PassageFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f; // one frame, one physics step
    // Where the hero waits, far from every volume.
    static constexpr engine::Vec3 kAway{-50, 0, -50};

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::World world;
    engine::PhysicsWorld& physics = world.addSystem<engine::PhysicsWorld>();
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::AnimationSystem& animation = engine::AnimationSystem::install(world);

    engine::GameObject* manager = nullptr;
    engine::AudioSource* mainSource = nullptr;
    AudioManager* banks = nullptr;
    GamePlayManager* dungeon = nullptr;
    engine::Slider* slider = nullptr;
    engine::GameObject* pauseControl = nullptr;
    engine::GameObject* arenaPanel = nullptr;
    engine::Text* arenaText = nullptr;
    engine::GameObject* hero = nullptr;
    PlayerHelth* health = nullptr;
    engine::Animator* heroAnimator = nullptr;
    engine::GameObject* cameras = nullptr;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;

        world.beginBatch();
        manager = &world.createObject("GameManager");
        mainSource = &manager->addComponent<engine::AudioSource>();
        mainSource->playOnAwake = false;
        banks = &manager->addComponent<AudioManager>();
        fill(banks->commonSceneAudio, "commonSceneAudio", 2);
        fill(banks->doorAudio, "doorAudio", 2);
        fill(banks->menuAudio, "menuAudio", 4);
        fill(banks->playerHits, "playerHits", 1);
        fill(banks->playerCommonAudio, "playerCommonAudio", 7);
        fill(banks->winAudio, "winAudio", 4);
        manager->addComponent<GameController>();
        pauseControl = &world.createObject("Pause");
        StartGame& opening = manager->addComponent<StartGame>();
        opening.pauseObject = pauseControl;
        opening.setEnabled(false); // the opening's own resume is not under test
        dungeon = &manager->addComponent<GamePlayManager>();
        slider = &world.createObject("Progress").addComponent<engine::Slider>();
        dungeon->slider = slider;
        dungeon->sliderIcons = {"arena", "boss", "demon"};

        arenaPanel = &world.createObject("ArenaPanel");
        engine::GameObject& frame = world.createObject("Frame", arenaPanel);
        arenaText = &world.createObject("Line", &frame).addComponent<engine::Text>();
        arenaPanel->transform().setLocalPosition({0, 400, 0});
        arenaPanel->setActive(false);
        dungeon->arenaInfo = arenaPanel;

        hero = &world.createObject("player");
        hero->transform().setPosition(kAway);
        hero->addComponent<engine::SphereCollider>().radius = 0.4f;
        heroAnimator = &hero->addComponent<engine::Animator>();
        auto controller = engine::AnimatorController::fromText("Hero.json", kHeroController);
        ASSERT_TRUE(controller) << controller.error();
        heroAnimator->setController(controller.value());
        health = &hero->addComponent<PlayerHelth>();
        hero->addComponent<PlayerManager>();
        cameras = &world.createObject("Cameras");
        dungeon->player = hero;
        dungeon->cameras = cameras;
        world.endBatch();
        frames(1);
    }
    void TearDown() override {
        HeroInformation::player.reset();
        engine::StoredSettings::setCurrent(nullptr);
    }

    PlayerClass& player() const { return *HeroInformation::player; }

    static void fill(AudioManager::Bank& bank, const std::string& name, int n) {
        for (int i = 0; i < n; ++i)
            bank.push_back(engine::AudioClip::fromSamples(name + " " + std::to_string(i),
                                                          std::vector<float>(200, 0.0f)));
    }

    struct DoorParts {
        Door* door;
        engine::Animator* model;
        engine::TextMesh* mark;
    };
    // A door whose volume is a 2 m box at `at`, with its model (the door's own controller) and
    // its indicator.
    DoorParts addDoor(engine::Vec3 at, bool arena = false) {
        world.beginBatch();
        engine::GameObject& o = world.createObject("Door");
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        auto& model = world.createObject("Model", &o).addComponent<engine::Animator>();
        model.controller = "Animations/Door";
        engine::GameObject& mark = world.createObject("Indicator", &o);
        auto& text = mark.addComponent<engine::TextMesh>();
        text.text = "left over";
        Door& door = o.addComponent<Door>();
        door.isArenaDoor = arena;
        door.indicator = &mark;
        world.endBatch();
        return {&door, &model, &text};
    }

    struct TeleporterParts {
        Teleporter* teleporter;
        engine::ParticleEffect* glow;
        std::vector<engine::GameObject*> arrivals;
    };
    // A teleporter at `at` with a 2 m volume and arrival points at 100 and 200 m along x.
    TeleporterParts addTeleporter(engine::Vec3 at, bool last = false, float delay = 0.5f) {
        world.beginBatch();
        engine::GameObject& o = world.createObject("Teleporter");
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        auto& glow = world.createObject("Sparks", &o).addComponent<engine::ParticleEffect>();
        glow.playOnAwake = true;
        std::vector<engine::GameObject*> arrivals;
        for (float x : {100.0f, 200.0f}) {
            engine::GameObject& p = world.createObject("Arrival");
            p.transform().setPosition({x, 0, 0});
            arrivals.push_back(&p);
        }
        Teleporter& t = o.addComponent<Teleporter>();
        t.timeDelay = delay;
        t.last = last;
        t.player = hero;
        t.cameraSystem = cameras;
        t.teleFX = &glow;
        for (engine::GameObject* p : arrivals)
            t.targetTeleport.push_back(p);
        world.endBatch();
        return {&t, &glow, arrivals};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kStep);
    }
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }
    // Puts the hero at `at` and lets two physics steps report what he touches.
    void walkTo(engine::Vec3 at) {
        hero->transform().setPosition(at);
        frames(2);
    }

    // The clips played since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const auto& record = audio.played();
        for (std::size_t i = heard_; i < record.size(); ++i)
            out.push_back(record[i].clip);
        heard_ = record.size();
        return out;
    }

private:
    std::size_t heard_ = 0;
};

} // namespace dungeontest
