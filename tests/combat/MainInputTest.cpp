// The hero's input on a small scene built in code: turning from the stick in the physics step,
// the "speed" parameter, the attack button, the chest kick and the save on application pause.

#include "combat/MainInput.h"

#include "combat/PlayerFXmanager.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/social/LocalSocialService.h"
#include "platform/social/SocialConfig.h"
#include "platform/storage/StoredSettings.h"
#include "shell/GameController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

namespace {

// Feeds virtual stick and button values to a hero built in code, steps the world, and reads back
// his heading, animator parameters and public flags. The fixture gives him the animator, effects,
// input and manager components on one object. Turning, attack and chest-kick tests go through
// step(), while the opening of a chest, the pause and the victory effect are triggered by direct
// messages or calls. Much of the state under test is static (HeroInformation, GameController,
// GamePlayManager) and outlives a test, so SetUp has to set it again each time.
constexpr float kStep = 0.02f;

// No transitions are declared, so a change of a parameter alone never leaves "idle": the hero
// reaches "foot" only when a script plays that state.
constexpr const char* kHeroController = R"({
  "parameters": [ {"name": "speed", "type": "float", "default": 0},
                  {"name": "attack1", "type": "bool", "default": false} ],
  "states": [ {"name": "idle", "length": 1.0, "loop": true},
              {"name": "foot", "length": 1.0} ]
})";

// Counts the "Open" messages a chest receives.
class ChestProbe : public engine::Component {
public:
    // The handler is bound by message name, so the probe hears "Open" the way a real chest would,
    // without the test calling it.
    ChestProbe() { onMessage("Open", &ChestProbe::Open); }
    void Open() { ++opened; }
    int opened = 0;
};

class MainInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Input::setCurrent(&keys);
        // The scripts reach the hero through these statics and not through the fixture, so they
        // are set before any component exists.
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        HeroInformation::isSkill = false;
        GameController::pause = false;
        GamePlayManager::inTeleport = false;
        // The held-attack chest test ends on a case with this flag true. Left alone, it would make
        // the next test's room count as cleared.
        GamePlayManager::level.isSweep = false;

        auto controller = engine::AnimatorController::fromText("hero", kHeroController);
        ASSERT_TRUE(controller) << controller.error();
        world.beginBatch();
        auto& player = world.createObject("player");
        animator = &player.addComponent<engine::Animator>();
        animator->setController(controller.value());
        fx = &player.addComponent<PlayerFXmanager>();
        input = &player.addComponent<MainInput>();
        manager = &player.addComponent<PlayerManager>();
        // Both fields are set inside the batch, so they are in place before the first world step
        // reads the stick.
        input->crossInput = true;
        input->speedRotation = kTurn;
        world.endBatch();
    }
    void TearDown() override {
        // The current input and store are plain pointers to this fixture's members, which are
        // destroyed right after TearDown, so they must not stay registered.
        engine::Input::setCurrent(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
    }

    // One physics step (and one frame) with the stick and the attack button as given.
    void step(float h, float v, bool fire = false) {
        keys.setVirtualAxis(this, "Horizontal", h);
        keys.setVirtualAxis(this, "Vertical", v);
        keys.setVirtualButton(this, "Fire1", fire);
        // The order matters: the values are set first, then the input frame begins, then the world
        // steps, so the scripts see this call's stick and button.
        keys.beginFrame(kStep);
        world.step(kStep);
    }
    // The hero's facing as an angle about the vertical, from +z toward +x, in radians.
    float heading() const {
        engine::Vec3 f = input->transform().forward();
        // x comes first and z second, so facing +z gives 0 and facing +x gives atan2(1, 0), about
        // 1.57.
        return std::atan2(f.x, f.z);
    }

    // Radians per physics step. A quarter turn of 1.571 takes 16 steps: 15 full ones and a last
    // one of about 0.071.
    static constexpr float kTurn = 0.1f;
    // The store and the input are declared before the world, so the world and its scripts are
    // destroyed first. The raw pointers below refer to components the world owns.
    std::unique_ptr<engine::StoredSettings> store;
    engine::Input keys;
    engine::World world;
    engine::Animator* animator = nullptr;
    PlayerFXmanager* fx = nullptr;
    MainInput* input = nullptr;
    PlayerManager* manager = nullptr;
};

TEST_F(MainInputTest, TurnsAtMostSpeedRotationPerPhysicsStepWhateverTheSticksPush) {
    // A slight push turns and runs the hero exactly like a full one.
    for (float push : {1.0f, 0.2f}) {
        SCOPED_TRACE(push);
        input->transform().setRotation(engine::Quat::lookRotation(engine::Vec3::forward()));
        step(push, 0); // the stick points along +x: a quarter turn away
        EXPECT_NEAR(heading(), kTurn, 1e-4f);
        EXPECT_EQ(animator->getFloat("speed"), 1.0f);
        // With the step above this makes 31, well past the 16 needed, so a hero who overshot or
        // swung about the stick's direction would be caught.
        for (int i = 0; i < 30; ++i)
            step(push, 0);
        EXPECT_NEAR(heading(), std::numbers::pi_v<float> / 2, 1e-4f) << "stops at the stick";
        step(0, 0);
        EXPECT_EQ(animator->getFloat("speed"), 0.0f);
    }
}

TEST_F(MainInputTest, StraightBehindTurnsByTheLimitToo) {
    // Opposite vectors have no single plane to turn in, so their cross product is zero and gives
    // no axis. The turn must still happen, and it keeps the length 2 of the first vector, not the
    // 1 of the target.
    engine::Vec3 turned = MainInput::RotateTowards({0, 0, 2}, {0, 0, -1}, kTurn);
    EXPECT_NEAR(turned.length(), 2.0f, 1e-5f);
    // The angle is measured from +z alone, so either side is accepted: z is 2 * cos(0.1), about
    // 1.990, and acos(0.995) gives back 0.1.
    EXPECT_NEAR(std::acos(turned.z / 2), kTurn, 1e-4f);
}

TEST_F(MainInputTest, NoTurningWhileDeadPausedInTeleportOrCastingASkill) {
    // The blocking value is !inverted and the restored one is inverted: "alive" is set to false
    // and then back to true, "pause" to true and then back to false.
    struct Case {
        const char* name;
        bool* flag;
        bool inverted;    // the flag blocks when false
        float speedAfter; // -1: "speed" keeps what it was
    } cases[] = {
        {"dead", &HeroInformation::alive, true, -1},
        {"paused", &GameController::pause, false, -1},
        {"in teleport", &GamePlayManager::inTeleport, false, 0},
        {"casting a skill", &HeroInformation::isSkill, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->transform().setRotation(engine::Quat::lookRotation(engine::Vec3::forward()));
        // One free step sets "speed" to 1 and leaves the hero at 0.1, still about 1.47 short of
        // the stick, so any turning during the blocked steps would show.
        step(1, 0);
        const float before = heading();
        ASSERT_EQ(animator->getFloat("speed"), 1.0f);
        *c.flag = !c.inverted;
        step(1, 0);
        step(1, 0);
        EXPECT_EQ(heading(), before);
        EXPECT_EQ(animator->getFloat("speed"), c.speedAfter < 0 ? 1.0f : c.speedAfter);
        *c.flag = c.inverted;
    }
}

TEST_F(MainInputTest, AttackFollowsFire1UnlessDeadOrPaused) {
    step(0, 0, true);
    EXPECT_TRUE(input->attack);
    EXPECT_TRUE(animator->getBool("attack1"));
    step(0, 0, false);
    EXPECT_FALSE(input->attack);
    EXPECT_FALSE(animator->getBool("attack1"));
    // The button was released just before, so attack starts out false and a press read in spite of
    // the pause would turn it true.
    GameController::pause = true;
    step(0, 0, true);
    EXPECT_FALSE(input->attack) << "the button is not read while paused";
    GameController::pause = false;
    HeroInformation::alive = false;
    step(0, 0, true);
    EXPECT_FALSE(input->attack) << "nor while the hero is dead";
}

TEST_F(MainInputTest, CheckChestTellsAWoodenChestFromTheOthers) {
    // Type 0 comes first on purpose: the types after it must also clear the true it leaves behind.
    for (auto [type, wood] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        input->gameObject().sendMessage("CheckChest", type);
        EXPECT_EQ(input->isWoodChest, wood) << type;
    }
}

TEST_F(MainInputTest, HeldAttackKicksAWoodenChestAtOnceAndOthersOnlyInAClearedRoom) {
    struct Case {
        int type;
        bool sweep;
        bool kicks;
    } cases[] = {{0, false, true}, {1, false, false}, {2, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " sweep " << c.sweep);
        // The previous case may have ended in "foot", which would pass for a kick in this one. The
        // step with the button up also makes the next press a new one.
        animator->play("idle");
        step(0, 0);
        GamePlayManager::level.isSweep = c.sweep;
        input->gameObject().sendMessage("Chest", true);
        input->gameObject().sendMessage("CheckChest", c.type);
        step(0, 0, true);
        // The button is held for two steps and the state is read after the second, so the kick may
        // begin in either.
        step(0, 0, true);
        EXPECT_EQ(animator->isName("foot"), c.kicks);
    }
}

TEST_F(MainInputTest, TheKickOpensTheChestAtHandOnceAndClearsIsChest) {
    auto& chest = world.createObject("chest");
    auto& probe = chest.addComponent<ChestProbe>();
    engine::GameObject& hero = input->gameObject();
    hero.sendMessage("Chest", true);
    // This message tells the hero which chest is at hand; "AttackChest" then passes "Open" on to
    // that object, where the probe counts it.
    hero.sendMessage("ChestObject", engine::Ref<engine::GameObject>(&chest));
    hero.sendMessage("AttackChest");
    EXPECT_EQ(probe.opened, 1);
    EXPECT_FALSE(input->isChest);
    hero.sendMessage("AttackChest");
    EXPECT_EQ(probe.opened, 1) << "a chest already kicked is not opened again";
}

TEST_F(MainInputTest, ApplicationPauseSavesTheHeroSignedInOrNot) {
    HeroInformation::player->gold = 321;
    // The store starts without a save, so what is loaded below can only have been written by the
    // pause.
    ASSERT_FALSE(store->hasKey(HeroInformation::kSaveKey));
    input->onApplicationPause(true);
    ObjectSerialization::LoadResult saved = ObjectSerialization::Load(HeroInformation::kSaveKey);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.player->gold, 321);
}

TEST_F(MainInputTest, ApplicationPauseReportsTheScoreToTheBestScoreBoardOnlyWhenSignedIn) {
    std::optional<engine::SocialConfig> config = engine::SocialConfig::load();
    ASSERT_TRUE(config);
    const std::string board = config->bestScoreLeaderboard.id;
    ASSERT_FALSE(board.empty());
    std::string error;
    auto social = engine::LocalSocialService::open(":memory:", *config, {}, &error);
    ASSERT_TRUE(social) << error;
    engine::SocialService::setCurrent(social.get());
    HeroInformation::player->score = 450;

    input->onApplicationPause(true);
    // Pumped before the check, so a report sent by mistake would have had its chance to arrive.
    social->pump();
    EXPECT_FALSE(social->localBestScore(board)) << "not signed in: nothing is reported";

    social->authenticate({});
    social->pump();
    ASSERT_TRUE(social->isSignedIn());
    input->onApplicationPause(false); // a resume reports just the same
    social->pump();
    std::optional<engine::ScoreEntry> best = social->localBestScore(board);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 450);
    // TearDown does not clear this one, and the service is a local that dies at the end of the
    // test.
    engine::SocialService::setCurrent(nullptr);
}

TEST_F(MainInputTest, PlayerWinPlaysTheVictoryEffectTwoUnitsAboveTheHero) {
    engine::FxSystem::install(world);
    world.beginBatch();
    for (int i = 0; i < 5; ++i) {
        auto& effect = world.createObject("common " + std::to_string(i))
                           .addComponent<engine::ParticleEffect>();
        // Kept silent at the start, so an effect found playing was started by PlayerWin.
        effect.playOnAwake = false;
        fx->common.push_back(&effect);
    }
    world.endBatch();
    input->transform().setPosition({3, 0, -4});
    manager->PlayerWin(3);
    engine::ParticleEffect& win = *fx->common[3];
    EXPECT_TRUE(win.isPlaying());
    EXPECT_EQ(win.transform().position(), (engine::Vec3{3, 2, -4}));
    EXPECT_FALSE(fx->common[2]->isPlaying());
    // The list holds five entries, 0 to 4, so 7 is past its end and must not be used as an index.
    manager->PlayerWin(7); // no such entry: nothing happens
}

} // namespace
