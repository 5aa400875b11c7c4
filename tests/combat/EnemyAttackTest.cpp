// An enemy's blows at the hero on a small scene: its reach, its heavy blow and what it carries.
// Every roll is forced.

#include "combat/EnemyAttack.h"

#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

class EnemyAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        hero().helth->value = 200;
        hero().armor->value = 10;
        hero().lucky->value = 1;

        world.beginBatch();
        world.createObject("GameManager");
        auto& player = world.createObject("player");
        player.addComponent<PlayerManager>();
        health = &player.addComponent<PlayerHelth>();
        auto& enemyObject = world.createObject("skelet");
        script = &enemyObject.addComponent<EnemyScript>();
        state = &enemyObject.addComponent<EnemyState>();
        attack = &enemyObject.addComponent<EnemyAttack>();
        world.endBatch();
        world.step(0.02f);

        // Attack 6, crit 3, accuracy 53, a 4..9 weapon, fire magic of 4, reach 1.5.
        EnemyClass& enemy = *script->enemy;
        enemy.attack->value = 6;
        enemy.crit->value = 3;
        enemy.accuracy->value = 53;
        enemy.sword = {4, 9};
        enemy.enemyMagic = static_cast<int>(EnemyClass::EnemyMagic::fire);
        enemy.magicValue = 4;
        script->attackDistance = 1.5f;
    }

    PlayerClass& hero() { return *HeroInformation::player; }
    std::shared_ptr<engine::ScriptedRandom> script_(std::initializer_list<int> rolls) {
        auto source = std::make_shared<engine::ScriptedRandom>();
        for (int r : rolls)
            source->push(r);
        engine::Random::setSource(source);
        return source;
    }

    engine::World world;
    PlayerHelth* health = nullptr;
    EnemyScript* script = nullptr;
    EnemyState* state = nullptr;
    EnemyAttack* attack = nullptr;
};

TEST_F(EnemyAttackTest, CreationWiresTheEnemy) {
    ASSERT_TRUE(script->enemy);
    EXPECT_EQ(script->enemyState.get(), state);
    EXPECT_EQ(script->enemyAttack.get(), attack);
    EXPECT_EQ(attack->enemyScript.get(), script);
    EXPECT_EQ(script->playerManager->playerHelth.get(), health);
    EXPECT_EQ(health->currentHelth, 200);
}

TEST_F(EnemyAttackTest, SwordBlowLandsOnlyWithinReach) {
    // The hero has fire 0: the blow's fire part of 4 counts five times. Rolls: damage 6,
    // accuracy 53 (a hit), critical 50 (none), the hero's dodge 50.
    struct Case {
        float distance;
        std::initializer_list<int> rolls;
        int loss;
    } const cases[] = {{1.0f, {6, 53, 50, 50}, 36}, {1.5f, {6, 53, 50, 50}, 36}, {1.6f, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        health->currentHelth = 200;
        state->distance = c.distance;
        const auto rolls = script_(c.rolls);
        attack->DamageToPlayer(0);
        // 6 - 10 + 4 * 5 = 16, and 20 more.
        EXPECT_EQ(health->currentHelth, 200 - c.loss);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST_F(EnemyAttackTest, HeavyBlowAddsAttackAndMagicAtAnyDistance) {
    state->distance = 30.0f;
    const auto rolls = script_({6, 53, 50, 50});
    attack->PowerDamage(0);
    EXPECT_EQ(attack->damageStruct,
              (Damage{.damage = 12, .elementalType = 1, .damageElemental = 8}));
    // 12 - 10 + 8 * 5 = 42, and 20 more.
    EXPECT_EQ(health->currentHelth, 200 - 62);
    EXPECT_EQ(rolls->remaining(), 0u);
}

TEST_F(EnemyAttackTest, PacketCarriesBowAndTheDemonsElement) {
    auto& emitter = world.createObject("arrow").addComponent<engine::ParticleEffect>();
    script->bow.push_back(&emitter);
    script_({6, 53, 50});
    EXPECT_TRUE(attack->D().isBow);
    script->enemyType = EnemyScript::EnemyType::demon;
    script_({6, 53, 50, 3});
    const Damage d = attack->D();
    EXPECT_EQ(d.elementalType, 3);
    EXPECT_EQ(attack->damageStruct, d);
}

} // namespace
