// An enemy's wounds and death on a small scene built in code: the gold drop and the score, the
// payment of a kill (once, however often the body is struck), and what a kill does to the room.
// Every roll is forced.

#include "combat/EnemyDamage.h"

#include "combat/EnemyClass.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Teleporter.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "hero/PlayerClass.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// One step is a twentieth of a second, so a quarter-second delay is five steps and a four-second
// delay is eighty. The tests check a step or two to either side of such a moment: run(0.2f) is
// four steps, before the body goes, and a further run(0.1f) makes six, after it.
constexpr float kFrame = 0.05f;

// Installs a new source holding just these rolls, replacing whatever an earlier call had queued.
// Callers here ignore the returned pointer, so they count on Random to keep the source alive.
std::shared_ptr<engine::ScriptedRandom> script(std::initializer_list<int> rolls) {
    auto source = std::make_shared<engine::ScriptedRandom>();
    for (int r : rolls)
        source->push(r);
    engine::Random::setSource(source);
    return source;
}

// Checks the payment by itself, with no scene. The roll decides about the gold alone: a failed
// roll gives 0 gold but leaves the score, with its medal bonus, as it would be on a success.
TEST(GoldDrop, RollAgainstLuckThenLevelMinerAndLuck) {
    struct Case {
        const char* what;
        std::int32_t lucky, level, miner, medal, gold, score;
        int roll;
        // Gold, then score, then whether the gold dropped.
        drop::Payment expected;
    };
    // Rows come in pairs around the limit, which fits 50 + 2 * lucky: 52 for lucky 1, 70 for lucky
    // 10, 100 for lucky 25. With level and miner at 0, luck's share of the gold stands alone: 10 +
    // 1 = 11 and 10 + 25 = 35. The medal is a percentage on the score: 1000 + 50% = 1500, while 10
    // + 33% = 13.3 is cut to 13.
    const Case cases[] = {
        {"lucky 1 drops on 52", 1, 0, 0, 0, 10, 100, 52, {11, 100, true}},
        {"lucky 1 fails on 53", 1, 0, 0, 0, 10, 100, 53, {0, 100, false}},
        {"lucky 25 drops on 100", 25, 0, 0, 0, 10, 100, 100, {35, 100, true}},
        {"monster example drops on 70", 10, 4, 20, 50, 30, 1000, 70, {50, 1500, true}},
        {"monster example fails on 71", 10, 4, 20, 50, 30, 1000, 71, {0, 1500, false}},
        {"medal truncates the score", 1, 0, 0, 33, 0, 10, 100, {0, 13, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerClass hero("hero");
        hero.lucky->value = c.lucky;
        hero.playerLevel = c.level;
        hero.miner->value = c.miner;
        hero.medal->value = c.medal;
        // The enemy is built with no script installed, and the forced roll is queued just before
        // the payment. Queued earlier, the single value could be used up by a roll made during
        // construction.
        engine::Random::setSource(nullptr);
        EnemyClass enemy(static_cast<int>(EnemyScript::EnemyType::monster));
        enemy.gold = c.gold;
        enemy.score = c.score;
        script({c.roll});
        EXPECT_EQ(drop::rollPayment(enemy, hero), c.expected);
    }
    engine::Random::setSource(nullptr);
}

// Runs the kill counter without enemies or a scene: the room type and the counters are set by
// hand, countKill is called as often as the row says, and the statics are compared afterwards.
TEST(KillBookkeeping, ByLevelType) {
    using LT = Level::LevelType;
    constexpr drop::KillOutcome none{};
    // The first value is the index of the teleporter to open, with -1 for none, so 0 here is a
    // real teleporter. The second says that the arena wave ends.
    constexpr drop::KillOutcome bossTeleporter{0, false};
    constexpr drop::KillOutcome waveEnds{-1, true};
    // The dead enemy's place brings another.
    constexpr drop::KillOutcome replaced{-1, false, true};
    struct Case {
        const char* what;
        Level::LevelType type;
        std::int32_t quests, leftBefore, kills;
        // The door counter counts down and belongs to ordinary rooms and to boss rooms from five
        // quests on. The arena counter counts up instead and leaves this one at 10.
        std::int32_t leftAfter;
        bool sweep;
        std::int32_t arenaKills;
        std::int32_t wave;      // enemies of the arena wave
        drop::KillOutcome last; // what the last kill asks for
    };
    // The boundaries sit between neighbouring rows: nine kills against ten, four quests against
    // five, and 25 arena kills against 26 in a wave of 25. The 26th kill still raises the arena
    // counter but asks for nothing, so the end of a wave is reported by the kill that reaches the
    // number exactly.
    const Case cases[] = {
        {"ten kills clear a common room", LT::commonLevel, 0, 10, 10, 0, true, 0, 0, none},
        {"nine do not", LT::commonLevel, 0, 10, 9, 1, false, 0, 0, none},
        {"boss room, few quests: kills do not count", LT::bossLevel, 4, 10, 10, 10, false, 0, 0,
         none},
        {"boss room, five quests: the tenth kill opens teleporter 0", LT::bossLevel, 5, 10, 10, 0,
         true, 0, 0, bossTeleporter},
        {"boss room, five quests: nine kills do not", LT::bossLevel, 5, 10, 9, 1, false, 0, 0,
         none},
        {"demon room: no door count", LT::demonLevel, 0, 10, 3, 10, false, 0, 0, replaced},
        {"arena: wave kills counted", LT::arena, 0, 10, 3, 10, false, 3, 25, replaced},
        {"arena: the kill that completes the wave ends it", LT::arena, 0, 10, 25, 10, false, 25, 25,
         waveEnds},
        {"arena: a kill left over after the end does not end it again", LT::arena, 0, 10, 26, 10,
         false, 26, 25, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the counters and the sweep flag left by the row before. It has to come ahead of
        // the assignments below, or it would wipe them.
        GamePlayManager::ResetStatics();
        GamePlayManager::level.levelType = c.type;
        GamePlayManager::leftEnemiesForDoor = c.leftBefore;
        GamePlayManager::enemysOfWave = c.wave;
        // Overwritten by each kill, so the comparison sees the outcome of the last one only; in
        // the ten-kill boss row that is the kill that opens the teleporter.
        drop::KillOutcome last;
        for (int i = 0; i < c.kills; ++i)
            last = drop::countKill(c.quests);
        EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, c.leftAfter);
        EXPECT_EQ(GamePlayManager::level.isSweep, c.sweep);
        EXPECT_EQ(GamePlayManager::leftEnemiesArena, c.arenaKills);
        EXPECT_EQ(last, c.last);
    }
    GamePlayManager::ResetStatics();
}

// Scene for ordinary enemies: a hero, one monster and a room group holding the effect banks. A
// test sets health and rolls, strikes through wounds, and then uses run() to reach what happens
// after the blow, when the body is switched off and the kill is counted.
class EnemyDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        GamePlayManager::ResetStatics();

        // The scene is put together inside one batch, with enemyType and playOnAwake set before
        // endBatch. The body is switched on and stepped after that, so its type is known by the
        // time it runs.
        world.beginBatch();
        auto& gm = world.createObject("GameManager");
        hub = &gm.addComponent<HeroInformation>();
        auto& player = world.createObject("player");
        heroManager = &player.addComponent<PlayerManager>();
        player.addComponent<PlayerBar>();
        auto& group = world.createObject("Room");
        banks = &group.addComponent<EnemyManager>();
        // Entry 0 goes with a gold drop; entries 1 and 2 play when the body disappears. None may
        // start by itself, or the isPlaying checks would mean nothing.
        for (int i = 0; i < 3; ++i) {
            auto& effect = world.createObject("effect " + std::to_string(i), &group)
                               .addComponent<engine::ParticleEffect>();
            effect.playOnAwake = false;
            banks->generalEffects.push_back(&effect);
        }
        auto hitBank = [&](EnemyManager::Bank& bank, int n, const std::string& name) {
            for (int i = 0; i < n; ++i) {
                auto& effect = world.createObject(name + std::to_string(i), &group)
                                   .addComponent<engine::ParticleEffect>();
                effect.playOnAwake = false;
                bank.push_back(&effect);
            }
        };
        hitBank(banks->hitParticle, 1, "plain hit ");
        hitBank(banks->magicHit, 4, "magic hit ");
        hitBank(banks->spellHit, 2, "spell hit ");
        auto& body = world.createObject("Monster", &group);
        enemy = &body.addComponent<EnemyScript>();
        enemy->enemyType = EnemyScript::EnemyType::monster;
        wounds = &body.addComponent<EnemyDamage>();
        world.endBatch();
        body.setActive(true);
        world.step(kFrame);

        // The hero is static and outlives a single test, so he is created only if there is none
        // yet, and the values the payment depends on are set afresh below.
        if (!HeroInformation::player)
            HeroInformation::player = std::make_shared<PlayerClass>("hero");
        // Together with the enemy's gold 30 and score 1000 below, these are the numbers of the
        // "monster example" rows in GoldDrop: a roll up to 70 pays 50 gold, and the score is 1500
        // either way.
        hero().gold = 0;
        hero().score = 0;
        hero().lucky->value = 10;
        hero().playerLevel = 4;
        hero().miner->value = 20;
        hero().medal->value = 50;
        // Created enemies wait switched off; the room places them.
        body.setActive(true);
        enemy->enemy->gold = 30;
        enemy->enemy->score = 1000;
        enemy->enemy->experiance = 100;
        enemy->enemy->armor->value = 0;
    }
    // Removes the script and the static counters, so that a later test does not draw leftover
    // rolls or start from this room's state.
    void TearDown() override {
        engine::Random::setSource(nullptr);
        GamePlayManager::ResetStatics();
    }

    PlayerClass& hero() { return *HeroInformation::player; }
    void run(float seconds) {
        // The small slack absorbs float rounding in the running sum. Without it, six additions of
        // 0.05 could land just under 0.3 and cost a seventh step, which would blur the timing
        // checks.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    // Fills in the damage and leaves the other fields at their defaults; tests that need an
    // element or a spell set them on the result.
    static Damage blow(std::int32_t damage) {
        Damage d;
        d.damage = damage;
        return d;
    }

    // Declared ahead of world and therefore destroyed after it, so the settings are still open
    // while the scene's objects are taken down.
    std::unique_ptr<engine::StoredSettings> store;
    engine::World world;
    HeroInformation* hub = nullptr;
    PlayerManager* heroManager = nullptr;
    EnemyManager* banks = nullptr;
    EnemyScript* enemy = nullptr;
    EnemyDamage* wounds = nullptr;
};

TEST_F(EnemyDamageTest, BlowTakesHealthAndFlinches) {
    // Armor is subtracted from the blow: 10 - 3 = 7, and 50 - 7 = 43. The second blow is weaker
    // than the armor and takes the minimum of 1, leaving 42.
    enemy->enemy->helth->value = 50;
    enemy->enemy->armor->value = 3;
    wounds->Damage(blow(10));
    EXPECT_EQ(enemy->enemy->helth->value, 43);
    EXPECT_TRUE(enemy->hit);
    EXPECT_TRUE(enemy->alive);
    // Armor beyond the whole blow still costs a hit point.
    wounds->Damage(blow(1));
    EXPECT_EQ(enemy->enemy->helth->value, 42);
}

TEST_F(EnemyDamageTest, MessageChoosesTheHitEffect) {
    struct Case {
        const char* what;
        std::int32_t elementalType, damageElemental, spellID;
        // A pointer to the member, so that a row names a bank without needing the fixture's
        // object; it is applied to banks in the loop.
        const EnemyManager::Bank EnemyManager::*bank;
        int entry;
    };
    // The spell is looked at first, then the element, then the plain bank. Spells count from 1, so
    // spellID 2 shows entry 1, and it wins over the damageElemental of 7 in the same row. In the
    // first row elementalType is 2 but damageElemental is 0, so the blow stays plain.
    const Case cases[] = {
        {"plain blow", 2, 0, 0, &EnemyManager::hitParticle, 0},
        {"elemental blow by its element", 2, 7, 0, &EnemyManager::magicHit, 2},
        {"ground skill", 0, 0, 1, &EnemyManager::spellHit, 0},
        {"bird skill, even with an element", 3, 7, 2, &EnemyManager::spellHit, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled so that the enemy outlives the blows and no death effects mix in.
        enemy->enemy->helth->value = 1000;
        Damage d = blow(1);
        d.elementalType = c.elementalType;
        d.damageElemental = c.damageElemental;
        d.spellID = c.spellID;
        // Sent by name instead of called directly, so the test also covers that the component
        // answers to the message "Damage".
        enemy->gameObject().sendMessage("Damage", d);
        const engine::ParticleEffect* shown =
            (banks->*c.bank)[static_cast<std::size_t>(c.entry)].get();
        EXPECT_TRUE(shown->isPlaying());
        EXPECT_FLOAT_EQ(shown->transform().position().y, enemy->transform().position().y + 1.5f);
        for (auto bank :
             {&EnemyManager::hitParticle, &EnemyManager::magicHit, &EnemyManager::spellHit})
            for (const auto& effect : banks->*bank) {
                // Exactly one effect may play over all three banks. Each is stopped after its
                // check, so that the next row starts from silence.
                if (effect.get() != shown) {
                    EXPECT_FALSE(effect->isPlaying());
                }
                effect->stop();
            }
    }
}

TEST_F(EnemyDamageTest, KillingBlowPaysOnceAndLaterBlowsAreIgnored) {
    GamePlayManager::leftEnemiesForDoor = 10;
    GamePlayManager::monsteres = 2;
    enemy->enemy->helth->value = 5;
    // Experience is not reset in SetUp and the hero is shared between tests, so the gain is
    // measured against the value found here.
    const std::int32_t experienceBefore = hero().currentExperience;
    // 70 is the highest roll that still drops gold at lucky 10.
    script({70});
    wounds->Damage(blow(5));
    EXPECT_FALSE(enemy->alive);
    EXPECT_EQ(hero().gold, 50);
    EXPECT_EQ(hero().score, 1500);
    EXPECT_EQ(GamePlayManager::monsteres, 1);
    EXPECT_TRUE(banks->generalEffects[0]->isPlaying());
    const std::int32_t experienceAfter = hero().currentExperience;
    EXPECT_GT(experienceAfter, experienceBefore);
    const std::int32_t healthAtDeath = enemy->enemy->helth->value;

    // Struck again while dying: nothing more is paid or lost.
    script({1, 1, 1});
    // Rolls of 1 would pass the drop check with ease, so a second payment would show up as more
    // than 50 gold.
    wounds->Damage(blow(50));
    wounds->Damage(blow(50));
    EXPECT_EQ(enemy->enemy->helth->value, healthAtDeath);
    EXPECT_EQ(hero().gold, 50);
    EXPECT_EQ(hero().score, 1500);
    EXPECT_EQ(hero().currentExperience, experienceAfter);
    EXPECT_EQ(GamePlayManager::monsteres, 1);

    // Death has two stages. Gold, score, experience and monsteres change with the blow itself; the
    // door counter waits until the body is switched off, about a quarter second later.
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
    run(0.3f);
    EXPECT_TRUE(banks->generalEffects[1]->isPlaying());
    EXPECT_TRUE(banks->generalEffects[2]->isPlaying());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 9);
    EXPECT_EQ(hero().gold, 50);
}

TEST_F(EnemyDamageTest, FailedDropPaysScoreOnly) {
    enemy->enemy->helth->value = 1;
    // One above the limit of 70: no gold and no gold effect, but the score is paid in full.
    script({71});
    wounds->Damage(blow(5));
    EXPECT_EQ(hero().gold, 0);
    EXPECT_EQ(hero().score, 1500);
    EXPECT_FALSE(banks->generalEffects[0]->isPlaying());
}

TEST_F(EnemyDamageTest, MonstersAndLichesDropTheGroupsFirstChestAtTheirFeetExceptInTheArena) {
    struct Case {
        const char* what;
        EnemyScript::EnemyType kind;
        Level::LevelType room;
        bool drops;
    };
    using Kind = EnemyScript::EnemyType;
    using Room = Level::LevelType;
    const Case cases[] = {
        {"monster", Kind::monster, Room::commonLevel, true},
        {"lich", Kind::lich, Room::commonLevel, true},
        {"skeleton", Kind::skelet, Room::commonLevel, false},
        {"archer", Kind::archer, Room::commonLevel, false},
        {"monster in the arena", Kind::monster, Room::arena, false},
    };
    auto& monsterChest = world.createObject("Steampunk");
    auto& bossChest = world.createObject("Skull");
    // The order matters: entry 0 is the chest of monsters and liches, entry 1 that of bosses.
    banks->chestBoss = {&monsterChest, &bossChest};
    const engine::Vec3 feet{3, 0, -2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monsterChest.setActive(false);
        bossChest.setActive(false);
        // Moved away from the enemy's feet, so that the position check proves this row's kill
        // placed it and not an earlier one.
        monsterChest.transform().setPosition({0, 0, 0});
        // The same enemy dies in every row, so what the last death changed is undone here: the
        // body is switched on, alive is restored and the health refilled.
        enemy->gameObject().setActive(true);
        enemy->alive = true;
        enemy->enemyType = c.kind;
        enemy->enemy->helth->value = 1;
        enemy->transform().setPosition(feet);
        GamePlayManager::level.levelType = c.room;
        // A roll of 100 fails the gold drop at lucky 10, which shows that the chest does not hang
        // on it.
        script({100});
        wounds->Damage(blow(5));
        run(0.2f);
        EXPECT_FALSE(monsterChest.activeSelf()) << "the chest comes with the skull and bones";
        run(0.1f);
        EXPECT_EQ(monsterChest.activeSelf(), c.drops);
        if (c.drops) {
            EXPECT_NEAR((monsterChest.transform().position() - feet).length(), 0, 1e-5f);
        }
        EXPECT_FALSE(bossChest.activeSelf());
    }
}

// Bosses and demons on a scene with the dungeon manager and its progress slider. The boss stands
// at sibling position 6 of its group, behind six other enemies' places.
class BossDeathTest : public ::testing::Test {
protected:
    // Takes the place of SetUp, because the kind must be set before the enemy wakes and differs
    // between tests. Call it first: it resets the statics, so counters a test needs have to be set
    // after it.
    void make(EnemyScript::EnemyType kind, Level::LevelType type, int quests) {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        GamePlayManager::ResetStatics();
        tunes.clear();
        EnemyScript::WinAudioEvent.subscribe(&heard);

        world.beginBatch();
        auto& gm = world.createObject("GameManager");
        gm.addComponent<HeroInformation>();
        auto& dungeon = gm.addComponent<GamePlayManager>();
        slider = &world.createObject("Progress").addComponent<engine::Slider>();
        // The index in teleports is what the outcome of a kill refers to: 0 for the boss, 1 for
        // the demon.
        dungeon.slider = slider;
        // The teleporters wait switched off until a boss room or the demon is won.
        for (const char* name : {"BossTeleporter", "DemonTeleporter"}) {
            auto& teleporter = world.createObject(name);
            teleporter.addComponent<Teleporter>();
            teleporter.setActive(false);
            dungeon.teleports.push_back(&teleporter);
        }
        arenaPanel = &world.createObject("ArenaPanel");
        arenaPanel->setActive(false);
        dungeon.arenaInfo = arenaPanel;
        gamePlay = &dungeon;
        auto& player = world.createObject("player");
        auto& fx = player.addComponent<PlayerFXmanager>();
        player.addComponent<PlayerManager>();
        player.addComponent<PlayerBar>();
        // The effects get a parent of their own. Under "Room" they would take up sibling places
        // and move the boss away from position 6.
        auto& effects = world.createObject("Effects");
        auto& group = world.createObject("Room");
        banks = &group.addComponent<EnemyManager>();
        for (int i = 0; i < 4; ++i) {
            banks->bossExpl.push_back(&effect(effects, "blast " + std::to_string(i)));
            fx.common.push_back(&effect(effects, "win " + std::to_string(i)));
        }
        for (int i = 0; i < 6; ++i)
            world.createObject("place " + std::to_string(i), &group);
        auto& body = world.createObject("Boss", &group);
        enemy = &body.addComponent<EnemyScript>();
        enemy->enemyType = kind;
        wounds = &body.addComponent<EnemyDamage>();
        world.endBatch();
        // The room places the enemy: it wakes with a fresh record.
        body.setActive(true);
        world.step(kFrame);
        if (!HeroInformation::player)
            HeroInformation::player = std::make_shared<PlayerClass>("hero");
        // Created enemies wait switched off; the room places them, and they take their first
        // frame.
        body.setActive(true);
        world.step(kFrame);
        // The room is entered, and the quests stand, once the scene runs (a new hero clears them).
        store->setInt("QUEST_COUNT", quests);
        GamePlayManager::level.levelType = type;
        GamePlayManager::leftEnemiesForDoor = 10;
        dungeon.SetBossSlider(true, 1);
        enemy->enemy->armor->value = 0;
        // With mainHelth also at 100, the bar's share is easy to read: a blow of 60 leaves 40 /
        // 100 = 0.4.
        enemy->enemy->helth->value = 100;
        enemy->enemy->mainHelth = 100;
    }
    void TearDown() override {
        // Without this, heard would be subscribed again by the next make, and one tune would be
        // recorded twice.
        EnemyScript::WinAudioEvent.clear();
        GamePlayManager::ResetStatics();
    }
    engine::ParticleEffect& effect(engine::GameObject& parent, const std::string& name) {
        auto& e = world.createObject(name, &parent).addComponent<engine::ParticleEffect>();
        e.playOnAwake = false;
        return e;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    void kill() {
        Damage d;
        d.damage = 1000;
        wounds->Damage(d);
    }
    // Entry 2 is the boss's win effect and entry 3 the demon's. A missing hero or player manager
    // gives false, so a check for a playing effect fails instead of crashing.
    bool winPlaying(int i) const {
        return HeroInformation::player && enemy->playerManager &&
               enemy->playerManager->fXmanager->common[static_cast<std::size_t>(i)]->isPlaying();
    }
    bool teleporterOn(int i) const {
        return gamePlay->teleports[static_cast<std::size_t>(i)]->activeSelf();
    }
    // Static, since it is subscribed as a plain function with no fixture object; the list it fills
    // is static for the same reason and is emptied in make.
    static void heard(int tune) { tunes.push_back(tune); }
    static inline std::vector<int> tunes;

    std::unique_ptr<engine::StoredSettings> store;
    engine::World world;
    engine::Slider* slider = nullptr;
    GamePlayManager* gamePlay = nullptr;
    engine::GameObject* arenaPanel = nullptr;
    EnemyManager* banks = nullptr;
    EnemyScript* enemy = nullptr;
    EnemyDamage* wounds = nullptr;
};

TEST_F(BossDeathTest, BossBarFollowsItsHealth) {
    make(EnemyScript::EnemyType::boss, Level::LevelType::bossLevel, 0);
    Damage d;
    d.damage = 60;
    wounds->Damage(d);
    // The bar eases for half a second, so its final value is read after 0.6.
    run(0.6f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
}

TEST_F(BossDeathTest, BossOnItsLevelWithFewQuestsOpensTheWayAtOnce) {
    // With fewer than five quests the boss alone decides the level: sweep, teleporter, win effect,
    // tune and the hidden bar all come with the blow. The explosion follows after four seconds,
    // and the door counter stays at 10 because kills do not count here.
    make(EnemyScript::EnemyType::boss, Level::LevelType::bossLevel, 3);
    EXPECT_EQ(wounds->number, 6);
    kill();
    EXPECT_FALSE(enemy->alive);
    EXPECT_TRUE(GamePlayManager::level.isSweep);
    EXPECT_TRUE(teleporterOn(0));
    EXPECT_FALSE(teleporterOn(1));
    EXPECT_TRUE(winPlaying(2));
    EXPECT_EQ(tunes, std::vector<int>{1});
    EXPECT_FALSE(slider->gameObject().activeSelf());
    run(3.9f);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    EXPECT_FALSE(banks->bossExpl[0]->isPlaying());
    run(0.2f);
    EXPECT_TRUE(banks->bossExpl[0]->isPlaying());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 10);
}

TEST_F(BossDeathTest, BossOnItsLevelWithFiveQuestsCountsAsOneKill) {
    make(EnemyScript::EnemyType::boss, Level::LevelType::bossLevel, 5);
    // Makes the boss the last of the ten kills. The tune still plays at the blow, but the sweep
    // and the teleporter wait until the body is gone and the kill is counted.
    GamePlayManager::leftEnemiesForDoor = 1;
    kill();
    EXPECT_FALSE(GamePlayManager::level.isSweep);
    EXPECT_FALSE(teleporterOn(0));
    EXPECT_FALSE(winPlaying(2));
    EXPECT_EQ(tunes, std::vector<int>{1});
    run(4.1f);
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 0);
    EXPECT_TRUE(GamePlayManager::level.isSweep);
    EXPECT_TRUE(teleporterOn(0)) << "the last of the ten kills opens the way";
    EXPECT_FALSE(teleporterOn(1));
}

TEST_F(BossDeathTest, BossElsewherePlaysNoTuneAndKeepsTheBarButExplodes) {
    // Outside a boss level the boss dies like a common enemy for the bookkeeping, 10 to 9, while
    // keeping its four-second delay and its explosion.
    make(EnemyScript::EnemyType::boss, Level::LevelType::commonLevel, 0);
    kill();
    EXPECT_TRUE(tunes.empty());
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_FALSE(GamePlayManager::level.isSweep);
    run(4.1f);
    EXPECT_FALSE(teleporterOn(0));
    EXPECT_TRUE(banks->bossExpl[0]->isPlaying());
    EXPECT_EQ(GamePlayManager::leftEnemiesForDoor, 9);
}

TEST_F(BossDeathTest, ABossDropsTheGroupsSecondChestWhenItExplodes) {
    make(EnemyScript::EnemyType::boss, Level::LevelType::bossLevel, 3);
    auto& monsterChest = world.createObject("Steampunk");
    auto& bossChest = world.createObject("Skull");
    monsterChest.setActive(false);
    bossChest.setActive(false);
    banks->chestBoss = {&monsterChest, &bossChest};
    enemy->transform().setPosition({4, 0, 6});
    kill();
    run(3.9f);
    EXPECT_FALSE(bossChest.activeSelf());
    run(0.2f);
    EXPECT_TRUE(bossChest.activeSelf());
    EXPECT_NEAR((bossChest.transform().position() - engine::Vec3{4, 0, 6}).length(), 0, 1e-5f);
    EXPECT_FALSE(monsterChest.activeSelf());
}

TEST_F(BossDeathTest, DemonSweepsItsLevelAndExplodesLast) {
    make(EnemyScript::EnemyType::demon, Level::LevelType::demonLevel, 0);
    GamePlayManager::demon = 1;
    kill();
    EXPECT_TRUE(GamePlayManager::level.isSweep);
    EXPECT_EQ(GamePlayManager::demon, 0);
    EXPECT_TRUE(teleporterOn(1));
    EXPECT_FALSE(teleporterOn(0));
    EXPECT_TRUE(winPlaying(3));
    EXPECT_EQ(tunes, std::vector<int>{2});
    // Unlike a boss on its own level, the demon keeps its bar until the explosion, which uses the
    // last of the four blasts.
    EXPECT_TRUE(slider->gameObject().activeSelf());
    run(4.1f);
    EXPECT_TRUE(banks->bossExpl[3]->isPlaying());
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
}

TEST_F(BossDeathTest, ArenaBarEasesToTheWaveShareAfterTheEnemyIsGone) {
    // A monster is switched off a quarter second after the blow, before the bar's half second.
    make(EnemyScript::EnemyType::monster, Level::LevelType::arena, 0);
    GamePlayManager::enemysOfWave = 4;
    GamePlayManager::leftEnemiesArena = 1;
    // Started at full, so that the move to 0.75 is visible.
    slider->setValue(1.0f);
    kill();
    run(0.6f);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    // 0.75 is (4 - 1) / 4, the count before this kill, although the counter has reached 2 by now.
    // The easing must also not depend on the enemy's body, which is switched off halfway through.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 2);
    EXPECT_FALSE(arenaPanel->activeSelf()) << "two of four down: the wave goes on";
}

TEST_F(BossDeathTest, TheKillThatCompletesTheArenaWaveShowsThePanel) {
    make(EnemyScript::EnemyType::monster, Level::LevelType::arena, 0);
    GamePlayManager::enemysOfWave = 4;
    // One short of the wave of 4, so this kill completes it. The panel replaces the bar once the
    // body is gone and the kill is counted, not at the blow.
    GamePlayManager::leftEnemiesArena = 3;
    kill();
    run(0.2f);
    EXPECT_FALSE(arenaPanel->activeSelf()) << "not before the enemy is gone";
    run(0.1f);
    EXPECT_EQ(GamePlayManager::leftEnemiesArena, 4);
    EXPECT_TRUE(arenaPanel->activeSelf());
    EXPECT_FALSE(slider->gameObject().activeSelf());
}

} // namespace
