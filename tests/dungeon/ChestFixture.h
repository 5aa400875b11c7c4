/*
 * Builds a fresh world for each test and points process-wide state at it: the current settings,
 * the content root, the hero record and the random source. Component types are registered and
 * systems added before objects are created, because the prefab library builds objects from the
 * registry. A test then queues its rolls with force, puts prefabs in with place, and moves time on
 * with run or walkTo, since nothing advances by itself. A derived suite that overrides SetUp has
 * to call this one first, and TearDown detaches the settings and the random source again.
 */
#pragma once
// A small world for the chest suites: "GameManager" with the hub, the game controller and the
// reward-offer manager, a hero record, a camera, and the real chest, gold and label prefabs of
// content/Prefabs placed through the prefab library with physics, animation and effects running.
// Every roll is forced through a scripted source, which fails the test when a roll is asked for
// that the test did not plan.

#include "dungeon/DungeonComponents.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/FxComponents.h"
#include "platform/fx/FxSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UiComponents.h"
#include "services/AdsManager.h"
#include "shell/GameController.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace dungeontest {

class ChestFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 50.0f;

    // Members are destroyed in reverse order, so the store and the registry, declared before the
    // world, outlive it and the prefab library that refers to the registry.
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::ComponentRegistry registry;
    engine::World world;
    engine::PrefabLibrary* prefabs = nullptr;
    HeroInformation* hub = nullptr;
    GameController* controller = nullptr;
    AdsManager* offers = nullptr;
    engine::GameObject* player = nullptr;
    // Shared with engine::Random, while the fixture keeps its own handle to add rolls and to count
    // what is left.
    std::shared_ptr<engine::ScriptedRandom> rolls = std::make_shared<engine::ScriptedRandom>();

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        engine::registerRenderComponents(registry);
        engine::registerFxComponents(registry);
        engine::registerAnimComponents(registry);
        engine::registerPhysicsComponents(registry);
        engine::registerUiComponents(registry);
        registerDungeonComponents(registry);
        world.addSystem<engine::PhysicsWorld>();
        world.addSystem<engine::FxSystem>();
        engine::AnimationSystem::install(world);
        prefabs = &world.addSystem<engine::PrefabLibrary>(world, registry);

        world.beginBatch();
        engine::GameObject& manager = world.createObject("GameManager");
        hub = &manager.addComponent<HeroInformation>();
        controller = &manager.addComponent<GameController>();
        offers = &manager.addComponent<AdsManager>();
        world.endBatch();
        // The record is static, so a new one per test keeps gold and skills from leaking. Gold
        // starts at 0 because tests compare absolute amounts.
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        hero().gold = 0;

        auto& eye = world.createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 4, -8});
        eye.transform().lookAt(engine::Vec3{0, 0, 0});
        eye.addComponent<engine::Camera>();

        player = &world.createObject("player");
        player->setTag("Player");
        // Twenty units from the origin, where place puts things by default, so the hero touches
        // nothing until a test walks him there.
        player->transform().setPosition({20, 0, 0});
        player->addComponent<engine::SphereCollider>().radius = 0.4f;
        engine::Random::setSource(rolls);
    }
    void TearDown() override {
        EXPECT_EQ(rolls->remaining(), 0u) << "rolls planned but never asked for";
        // Both statics would otherwise outlive this fixture, and the settings pointer would dangle
        // once the store is destroyed.
        engine::Random::setSource(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
    }

    PlayerClass& hero() { return *HeroInformation::player; }
    // Rolls are handed out in the order they are pushed, so the values must follow the order in
    // which the code under test asks.
    void force(std::initializer_list<int> values) {
        for (int v : values)
            rolls->push(v);
    }
    engine::GameObject& place(const std::string& prefab, engine::Vec3 at = {0, 0, 0}) {
        auto placed = prefabs->instantiate(prefab, nullptr, at, engine::Quat{});
        EXPECT_TRUE(placed) << prefab;
        return *placed.value();
    }
    // Time is rounded up to whole frames: 0.05 s takes three steps of 0.02 s. The 1e-4 slack keeps
    // float rounding from adding a step, so run(kFrame) is exactly one.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    // The hero is set down at the spot without crossing the space between. The two steps give
    // physics time to notice the new overlap, or its end, and report it.
    void walkTo(engine::Vec3 at) {
        player->transform().setPosition(at);
        run(2 * kFrame);
    }
};

} // namespace dungeontest
