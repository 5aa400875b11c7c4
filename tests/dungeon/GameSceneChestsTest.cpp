// The entrance hall's chest and loose gold in the real game scene, played headless: the hero
// walks up to the chest, his kick lands, the opening's animation event decides, and the hall's
// gold pays him as he walks through it.

#include "app/GameApp.h"
#include "combat/MainInput.h"
#include "dungeon/Chest.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Gold.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

using gamescene::kFrame;

class GameSceneChests : public gamescene::GameSceneTest {
protected:
    GameSceneChests() : GameSceneTest("chests") {}
    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        input = hero->getComponent<MainInput>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(HeroInformation::player);
    }
    void TearDown() override { engine::Random::setSource(nullptr); }
    void walkTo(engine::Vec3 at) {
        hero->transform().setPosition(at);
        seconds(0.1f);
    }
    std::shared_ptr<engine::ScriptedRandom> force(std::initializer_list<int> rolls) {
        auto source = std::make_shared<engine::ScriptedRandom>();
        for (int r : rolls)
            source->push(r);
        engine::Random::setSource(source);
        return source;
    }

    MainInput* input = nullptr;
};

TEST_F(GameSceneChests, TheHeroKicksTheHallsChestOpenAndIsPaidWhenItsLidIsUp) {
    engine::GameObject* object = world->find("Chest");
    ASSERT_NE(object, nullptr);
    Chest* chest = object->getComponent<Chest>();
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->chestType, Chest::ChestType::ChestWood);
    ASSERT_NE(chest->animator.get(), nullptr) << "the wooden model's controller";

    walkTo(object->transform().position());
    EXPECT_TRUE(input->isChest);
    EXPECT_TRUE(input->isWoodChest);
    EXPECT_EQ(input->chestObject.get(), object);

    PlayerClass& record = *HeroInformation::player;
    const std::int32_t before = record.gold;
    const std::int32_t paid =
        Chest::PaidGold(Chest::ChestType::ChestWood, record, 12, GamePlayManager::level.index);
    auto rolls = force({100, 1, 12}); // pays at once; no bat; 12 in the gold draw
    input->AttackChest();             // what the kick animation's event does
    EXPECT_FALSE(input->isChest);
    EXPECT_TRUE(chest->open);
    seconds(1.0f);
    EXPECT_EQ(rolls->remaining(), 0u) << "one reward decision, from the opening's event";
    EXPECT_EQ(record.gold, before + paid);

    // Walking away and back to the open chest tells the hero nothing: there is nothing to kick.
    walkTo({0, 0, -3});
    walkTo(object->transform().position());
    EXPECT_FALSE(input->isChest);
}

TEST_F(GameSceneChests, TheHallsLooseGoldPaysTheHeroOnEachVisit) {
    engine::GameObject* heap = world->find("EntranceGold/GoldHeap0");
    ASSERT_NE(heap, nullptr);
    ASSERT_NE(heap->getComponent<Gold>(), nullptr);
    PlayerClass& record = *HeroInformation::player;
    record.miner->value = 150;
    const std::int32_t before = record.gold;

    force({55});
    walkTo(heap->transform().position());
    EXPECT_EQ(record.gold, before + 110);
    walkTo({0, 0, -3});
    force({50});
    walkTo(heap->transform().position());
    EXPECT_EQ(record.gold, before + 210);
}

} // namespace
