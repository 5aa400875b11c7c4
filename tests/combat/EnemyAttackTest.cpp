// An enemy's blows at the hero on a small scene: its reach, its heavy blow and what it carries.
// Every roll is forced.

#include "combat/EnemyAttack.h"

#include "combat/Bow.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/AudioManager.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class EnemyAttackTest : public ::testing::Test {
protected:
    // The hero's record is filled in before any component exists, because PlayerHelth starts its
    // currentHelth from the 200 set here. Armor 10 is the amount taken off every blow worked out
    // below.
    void SetUp() override {
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        hero().helth->value = 200;
        hero().armor->value = 10;
        hero().lucky->value = 1;

        world.beginBatch();
        auto& gm = world.createObject("GameManager");
        gm.addComponent<engine::AudioSource>();
        auto& banks = gm.addComponent<AudioManager>();
        // The clips are silent. Their names carry the index, which is how a test can tell which
        // entry of the bank was played.
        for (int i = 0; i < 3; ++i)
            banks.commonEnemySound.push_back(engine::AudioClip::fromSamples(
                "enemy " + std::to_string(i), std::vector<float>(100, 0.0f)));
        auto& player = world.createObject("player");
        player.addComponent<PlayerManager>();
        health = &player.addComponent<PlayerHelth>();
        auto& group = world.createObject("group");
        groupBanks = &group.addComponent<EnemyManager>();
        // Four effects are needed because the skill flash uses index 3.
        for (int i = 0; i < 4; ++i)
            groupBanks->generalEffects.push_back(&emitter("effect " + std::to_string(i)));
        auto& enemyObject = world.createObject("skelet", &group);
        enemyObject.transform().setPosition({2, 0, 3});
        script = &enemyObject.addComponent<EnemyScript>();
        // Each emitter shares its object with a Bow, and the list order matters: an arrow is later
        // picked by the index of its element.
        for (int i = 0; i < 5; ++i) {
            auto& e = emitter("arrow " + std::to_string(i));
            e.gameObject().addComponent<Bow>();
            script->bow.push_back(&e);
        }
        auto& skill = emitter("skill");
        script->skillScript = &skill.gameObject().addComponent<Bow>();
        state = &enemyObject.addComponent<EnemyState>();
        attack = &enemyObject.addComponent<EnemyAttack>();
        world.endBatch();
        world.step(0.02f);

        // Attack 6, crit 3, accuracy 53, a 4..9 weapon, fire magic of 4, reach 1.5.
        EnemyClass& enemy = *script->enemy;
        // The record exists only once the enemy has been created, so its numbers are overwritten
        // after the first step. They replace whatever creation rolled.
        enemy.attack->value = 6;
        enemy.crit->value = 3;
        enemy.accuracy->value = 53;
        enemy.sword = {4, 9};
        enemy.enemyMagic = static_cast<int>(EnemyClass::EnemyMagic::fire);
        enemy.magicValue = 4;
        script->attackDistance = 1.5f;
    }

    // Playing on awake is off, so an emitter found playing later was started by the attack under
    // test. The world owns the returned component.
    engine::ParticleEffect& emitter(const std::string& name) {
        auto& e = world.createObject(name).addComponent<engine::ParticleEffect>();
        e.playOnAwake = false;
        return e;
    }
    PlayerClass& hero() { return *HeroInformation::player; }
    // Installs a new source holding just these rolls, handed out in order, and drops what an
    // earlier source still held. The returned handle lets a test check that every roll was used.
    std::shared_ptr<engine::ScriptedRandom> script_(std::initializer_list<int> rolls) {
        auto source = std::make_shared<engine::ScriptedRandom>();
        for (int r : rolls)
            source->push(r);
        engine::Random::setSource(source);
        return source;
    }

    engine::World world;
    // No sound device is opened, and the tests read the log of played clips instead. The member
    // stands after world because its initializer uses world.
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    EnemyManager* groupBanks = nullptr;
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
    EXPECT_EQ(script->enemyManager.get(), groupBanks);
    ASSERT_EQ(script->bowScript.size(), 5u);
    EXPECT_EQ(script->bowScript[3]->ps.get(), script->bow[3].get());
    EXPECT_EQ(script->bowScript[3]->playerHealth.get(), health);
    EXPECT_EQ(health->currentHelth, 200);
}

// The reach of 1.5 is inclusive: a hero at 1.5 loses 36 and one at 1.6 loses nothing. The accuracy
// roll of 53 equals the enemy's accuracy, so it also shows that an equal roll still hits.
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
        // The case out of reach gets an empty source, so the distance has to be tested before
        // anything is rolled.
        const auto rolls = script_(c.rolls);
        attack->DamageToPlayer(0);
        // 6 - 10 + 4 * 5 = 16, and 20 more.
        EXPECT_EQ(health->currentHelth, 200 - c.loss);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

// Distance 30 is far past the reach of 1.5, yet the blow lands. The weapon roll of 6 plus attack 6
// gives damage 12, and the magic of 4 counted twice gives 8.
TEST_F(EnemyAttackTest, HeavyBlowAddsAttackAndMagicAtAnyDistance) {
    state->distance = 30.0f;
    const auto rolls = script_({6, 53, 50, 50});
    attack->PowerDamage(0);
    EXPECT_EQ(attack->damageStruct,
              (Damage{.damage = 12, .elementalType = 1, .damageElemental = 8, .isBow = true}));
    // 12 - 10 + 8 * 5 = 42, and 20 more.
    EXPECT_EQ(health->currentHelth, 200 - 62);
    EXPECT_EQ(rolls->remaining(), 0u);
}

// A skeleton's packet takes three rolls: damage, accuracy and critical. A demon takes a fourth,
// and that roll of 3 becomes the element in place of the enemy's own fire. D() both returns the
// packet and leaves it in damageStruct.
TEST_F(EnemyAttackTest, PacketCarriesBowAndTheDemonsElement) {
    script_({6, 53, 50});
    EXPECT_TRUE(attack->D().isBow);
    script->enemyType = EnemyScript::EnemyType::demon;
    script_({6, 53, 50, 3});
    const Damage d = attack->D();
    EXPECT_EQ(d.elementalType, 3);
    EXPECT_EQ(attack->damageStruct, d);
}

// Firing and striking are separate steps. The shot makes the three attacker's rolls and loads the
// packet and the hit number into the Bow at index 1, the enemy's fire element, while the hero's
// health stays at 200. The dodge is rolled at each strike.
TEST_F(EnemyAttackTest, ShotLandsWhenItsProjectileStrikes) {
    const auto rolls = script_({6, 53, 50});
    attack->Bow(4);
    Bow& fire = *script->bowScript[1];
    EXPECT_TRUE(fire.ps->isPlaying());
    EXPECT_FALSE(script->bow[0]->isPlaying());
    EXPECT_EQ(fire.damage, attack->damageStruct);
    EXPECT_EQ(fire.hit, 4);
    ASSERT_FALSE(audio.played().empty());
    EXPECT_EQ(audio.played().back().clip, "enemy 2");
    EXPECT_EQ(health->currentHelth, 200);
    // Every particle that strikes lands the loaded blow: 6 - 10 + 4 * 5 = 16, and 20 more.
    script_({50, 50});
    fire.onParticleCollision(*world.find("group"));
    fire.onParticleCollision(*world.find("group"));
    EXPECT_EQ(health->currentHelth, 200 - 2 * 36);
    // This handle still belongs to the first source, so it confirms that the shot itself used its
    // three rolls.
    EXPECT_EQ(rolls->remaining(), 0u);
}

// The flash is moved to the enemy before it plays: the enemy stands at x 2 and z 3, and the flash
// appears half a unit lower in x. The packet and hit number go to the separate skill emitter, not
// to one of the five arrows.
TEST_F(EnemyAttackTest, SkillFlashesAndLoadsTheSkillEmitter) {
    script_({6, 53, 50});
    attack->Skill(6);
    engine::ParticleEffect& flash = *groupBanks->generalEffects[3];
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_FLOAT_EQ(flash.transform().position().x, 1.5f);
    EXPECT_FLOAT_EQ(flash.transform().position().z, 3.0f);
    EXPECT_TRUE(script->skillScript->ps->isPlaying());
    EXPECT_EQ(script->skillScript->damage, attack->damageStruct);
    EXPECT_EQ(script->skillScript->hit, 6);
}

} // namespace
