// The hero's hit points on a small scene built in code: what a blow costs him, which hit effect
// shows, the health bar, and his death. Every roll is forced.

#include "combat/PlayerHelth.h"
#include "combat/ShieldFollowPlayer.h"

#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Slider.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Strikes the hero by calling PlayerDamage directly and checks what comes out: hit points, the
// sounds recorded by the audio system, the effect playing and the static hero state. The rolls are
// scripted in the order they are drawn: the dodge first, then the clip of the hit sound, then the
// choice of a burst where the hit needs one. The world is stepped only to run the first frame and
// to let the health bar follow.
constexpr float kFrame = 0.05f;

// The samples are silent because only the name counts: the tests tell sounds apart by it.
engine::AudioClipRef clip(const std::string& name) {
    return engine::AudioClip::fromSamples(name, std::vector<float>(100, 0.0f));
}

class PlayerHelthTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        // The hero's values must be set before the step that ends SetUp, since the first frame
        // copies this one into currentHelth. The losses in the tables are worked out against armor
        // 10.
        hero().helth->value = 200;
        hero().armor->value = 10;
        hero().lucky->value = 1;

        world.beginBatch();
        auto& gm = world.createObject("GameManager");
        gm.addComponent<engine::AudioSource>();
        auto& banks = gm.addComponent<AudioManager>();
        banks.playerHits = {clip("hero hit")};
        // The banks are just long enough for the highest entries the tests expect, "common 5" here
        // and "win 3" below.
        for (int i = 0; i < 6; ++i)
            banks.playerCommonAudio.push_back(clip("common " + std::to_string(i)));
        for (int i = 0; i < 4; ++i)
            banks.winAudio.push_back(clip("win " + std::to_string(i)));

        auto& player = world.createObject("player");
        auto& fx = player.addComponent<PlayerFXmanager>();
        // Fifteen effects, because the table of hits goes up to position 14.
        for (int i = 0; i < 15; ++i) {
            auto& effect = world.createObject("hit " + std::to_string(i), &player)
                               .addComponent<engine::ParticleEffect>();
            effect.playOnAwake = false;
            fx.hits.push_back(&effect);
        }
        input = &player.addComponent<MainInput>();
        manager = &player.addComponent<PlayerManager>();
        health = &player.addComponent<PlayerHelth>();
        manager->sliderHelth = &world.createObject("Health").addComponent<engine::Slider>();
        world.endBatch();
        world.step(kFrame);
    }

    PlayerClass& hero() { return *HeroInformation::player; }
    void run(float seconds) {
        // The small margin keeps rounding in the summed t from adding a frame: 0.6 s is 12 frames
        // of 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    // Replaces the current source, so rolls left from an earlier script are never drawn. The
    // source is returned so that a test can check that every roll was used.
    std::shared_ptr<engine::ScriptedRandom> script(std::initializer_list<int> rolls) {
        auto source = std::make_shared<engine::ScriptedRandom>();
        for (int r : rolls)
            source->push(r);
        engine::Random::setSource(source);
        return source;
    }
    // The list grows over the whole test and is never cleared, so table tests compare its size
    // before and after a blow.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : audio.played())
            out.push_back(p.clip);
        return out;
    }
    // Positions of the hit effects now playing.
    std::vector<int> playingHits() const {
        std::vector<int> out;
        const auto& hits = manager->fXmanager->hits;
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i]->isPlaying()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Effects go on playing from one table row to the next. Without this, the second row would
    // find 0 and 12 playing instead of 12 alone.
    void stopHits() {
        for (const auto& effect : manager->fXmanager->hits)
            effect->stop();
    }

    std::unique_ptr<engine::StoredSettings> store;
    engine::World world;
    // Declared after the world because its initializer uses it, and so in place before SetUp adds
    // the audio components. No sound device is opened, so the tests run on a machine without one.
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    MainInput* input = nullptr;
    PlayerManager* manager = nullptr;
    PlayerHelth* health = nullptr;
};

TEST_F(PlayerHelthTest, FirstFrameFillsHealthAndBar) {
    EXPECT_EQ(health->currentHelth, 200);
    run(0.6f);
    EXPECT_FLOAT_EQ(manager->sliderHelth->value(), 1.0f);
    // SetUp never assigns this link, so the component must have found the manager on its own
    // object.
    EXPECT_EQ(health->playerManager.get(), manager);
}

TEST_F(PlayerHelthTest, BlowCostsMainPartAnd20More) {
    struct Case {
        const char* name;
        bool shield;
        int lucky;
        Damage packet;
        std::initializer_list<int> rolls; // dodge, then the hit sound's clip
        int loss;
        const char* sound;
    } const cases[] = {
        {"6 against armor 10 costs 25", false, 1, {.damage = 6}, {50, 0}, 25, "hero hit"},
        {"6 against armor 10 and the shield is blocked",
         true,
         1,
         {.damage = 6},
         {50},
         0,
         "common 5"},
        {"16 against armor 10 costs 26", false, 1, {.damage = 16}, {50, 0}, 26, "hero hit"},
        {"dodged below luck 25", false, 25, {.damage = 16}, {24}, 0, "common 5"},
        {"not dodged at luck 25", false, 25, {.damage = 16}, {25, 0}, 26, "hero hit"},
    };
    // A roll below luck dodges: at luck 25, 24 dodges and 25 does not. Damage 16 against armor 10
    // leaves 6, and 20 more makes 26. Damage 6 is under the armor yet still costs 5 + 20 = 25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        health->currentHelth = 200;
        HeroInformation::isShield = c.shield;
        hero().lucky->value = c.lucky;
        const auto rolls = script(c.rolls);
        const std::size_t before = audio.played().size();
        health->PlayerDamage(c.packet, 0);
        EXPECT_EQ(health->currentHelth, 200 - c.loss);
        ASSERT_EQ(audio.played().size(), before + 1);
        EXPECT_EQ(played().back(), c.sound);
        // Nothing may be left over: a dodged or blocked blow draws the dodge roll alone, one that
        // lands draws the clip as well.
        EXPECT_EQ(rolls->remaining(), 0u);
    }
    run(0.6f);
    // The bar shows the last row: 200 - 26 = 174 of 200.
    EXPECT_FLOAT_EQ(manager->sliderHelth->value(), 174.0f / 200.0f);
}

TEST_F(PlayerHelthTest, NoBlowLandsOnADeadProtectedCastingOrPausedHero) {
    script({}); // a roll would throw
    const Damage packet{.damage = 50};
    HeroInformation::alive = false;
    health->PlayerDamage(packet, 0);
    // Each guard is lifted before the next is set, so every call meets just one of them and none
    // can hide behind another.
    HeroInformation::alive = true;
    health->isResurection = true;
    health->PlayerDamage(packet, 0);
    health->isResurection = false;
    HeroInformation::isSkill = true;
    health->PlayerDamage(packet, 0);
    HeroInformation::isSkill = false;
    GameController::pause = true;
    health->PlayerDamage(packet, 0);
    EXPECT_EQ(health->currentHelth, 200);
    // Even the sound of a dodge must be absent: the blow is dropped before anything is rolled.
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(PlayerHelthTest, HitEffectByHitAndElement) {
    // Hits 0, 3 and 5 with an element expect 10 plus the element (element 2 gives 12), hit 4
    // expects 3 plus the element (element 3 gives 6), and hit 2 stays at 2 even with element 3.
    // For hit 6 the third roll is itself the position.
    struct Case {
        int hit, elementalType;
        std::initializer_list<int> rolls; // dodge, sound clip, burst
        int effect;
    } const cases[] = {
        {0, 0, {50, 0}, 0},
        {0, 2, {50, 0}, 12},
        {1, 0, {50, 0}, 1},
        {3, 4, {50, 0}, 14},
        {2, 3, {50, 0}, 2},
        {4, 0, {50, 0}, 3},
        {4, 3, {50, 0}, 6},
        {5, 1, {50, 0}, 11},
        {6, 0, {50, 0, 9}, 9},
        // An unknown hit keeps the effect chosen last (the burst above).
        {7, 0, {50, 0}, 9},
    };
    // The rows share one hero and must keep their order, since the last depends on the one before
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE("hit " + std::to_string(c.hit) + " element " +
                     std::to_string(c.elementalType));
        // Each blow takes more than 20, so without the refill the ten rows would use up his 200
        // points, and a dead hero shows no further effect.
        health->currentHelth = 200;
        stopHits();
        script(c.rolls);
        health->PlayerDamage({.damage = 20, .elementalType = c.elementalType}, c.hit);
        EXPECT_EQ(playingHits(), std::vector<int>{c.effect});
        const engine::Vec3 at = manager->fXmanager->hits[c.effect]->transform().position();
        EXPECT_FLOAT_EQ(at.y, health->transform().position().y + 1.0f);
    }
}

TEST_F(PlayerHelthTest, DeathAtZeroHealth) {
    // The blow below costs 25, five more than he has, so the result must be held at 0 and not fall
    // to -5.
    health->currentHelth = 20;
    hero().carma = CharactersClass::Carma::negative;
    // These two flags start out true so that their clearing by the death can be seen.
    hero().bossMeet = true;
    input->attack = true;
    auto& shield = world.createObject("shield").addComponent<engine::ParticleEffect>();
    // The shield's effect is reached through this static pointer and not through the hero's
    // object, so the test has to point it at an effect of its own world.
    ShieldFollowPlayer::particleSystem = &shield;
    shield.play();
    script({50, 0});
    health->PlayerDamage({.damage = 6}, 0);
    EXPECT_EQ(health->currentHelth, 0);
    EXPECT_FALSE(shield.isEmitting());
    EXPECT_FALSE(HeroInformation::alive);
    EXPECT_TRUE(hero().currentDead);
    EXPECT_FALSE(hero().bossMeet);
    EXPECT_FALSE(input->attack);
    // The order is part of the check: the sound of the blow comes first, then the two that belong
    // to the death.
    EXPECT_EQ(played(), (std::vector<std::string>{"hero hit", "common 1", "win 3"}));
    EXPECT_TRUE(store->hasKey(std::string(HeroInformation::kSaveKey)));
    // Dead, he takes no more blows.
    health->PlayerDamage({.damage = 6}, 0);
    // Still three sounds: the second blow ends before the dodge roll, for which the script has
    // nothing left.
    EXPECT_EQ(played().size(), 3u);
}

} // namespace
