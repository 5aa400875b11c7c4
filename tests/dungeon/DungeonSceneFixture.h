#pragma once
// The headless dungeon test scene (content/Scenes/DungeonTest.json) loaded with every game
// component: a row of rooms, the ten enemy places with their eleven enemies each, the crystal and
// chest pools, the hero. Stored settings are an in-memory store; rolls are forced through
// `force`; the hero walks by being put where he should stand.

#include "app/EngineSetup.h"
#include "app/GameApp.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "dungeon/SetEnemyRoom.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/ForcedRolls.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace dungeontest {

class DungeonSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kPlaces = 10;

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    std::unique_ptr<engine::World> world;
    std::shared_ptr<testsupport::ForcedRolls> rolls;

    static engine::ComponentRegistry& registry() { return sharedRegistry(); }

public:
    // Every component of the game, registered once for the whole test program.
    static engine::ComponentRegistry& sharedRegistry() {
        static engine::ComponentRegistry r;
        static const bool registered = (app::registerComponents(r), true);
        (void)registered;
        return r;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        world = std::make_unique<engine::World>();
        app::installEngineSystems(*world, {.soundDevice = false});
        auto& prefabs = world->addSystem<engine::PrefabLibrary>(*world, registry());
        auto loaded = engine::SceneLoader::loadAdditive(*world, prefabs, "DungeonTest");
        ASSERT_TRUE(loaded) << loaded.error();
        frames(1);
    }
    void TearDown() override {
        world.reset();
        engine::Random::setSource(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step(kFrame);
    }
    // Forces the next rolls of the given ranges, in order; rolls of other ranges (the enemies'
    // own, which wake and fight while the test runs) come from a seeded source.
    using Roll = testsupport::ForcedRolls::Roll;
    testsupport::ForcedRolls& force(std::vector<Roll> values) {
        rolls = std::make_shared<testsupport::ForcedRolls>(std::move(values));
        engine::Random::setSource(rolls);
        return *rolls;
    }
    void quests(int count) { store->setInt("QUEST_COUNT", count); }

    engine::GameObject& hero() const { return *world->find("player"); }
    engine::GameObject& room(int i) const {
        return *world->find("Rooms")->child(static_cast<std::size_t>(i));
    }
    SetEnemyRoom& roomScript(int i) const { return *room(i).getComponent<SetEnemyRoom>(); }
    RandomEnemy& place(int i) const {
        return *world->find("EnemyPool")
                    ->child(static_cast<std::size_t>(i))
                    ->getComponent<RandomEnemy>();
    }
    // The enemy objects of place `i` that are switched on, by slot.
    std::vector<int> activeSlots(int i) const {
        std::vector<int> out;
        const RandomEnemy& p = place(i);
        for (std::size_t s = 0; s < p.enemys.size(); ++s)
            if (p.enemys[s] && p.enemys[s]->activeSelf()) out.push_back(static_cast<int>(s));
        return out;
    }

    // Puts the hero at the centre of room `i`, or (for -1) in the corridor before room 0, and
    // lets physics see him there.
    void walkTo(int i) {
        const engine::Vec3 at = i < 0 ? engine::Vec3{0, 0, -9}
                                      : room(i).transform().position() + engine::Vec3{0, 0, -3};
        hero().transform().setPosition(at);
        frames(3);
    }
    // Out of every room: into the gap after room `i`.
    void stepOutOf(int i) {
        hero().transform().setPosition(room(i).transform().position() + engine::Vec3{0, 0, 8});
        frames(3);
    }
};

} // namespace dungeontest
