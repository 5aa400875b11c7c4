// The whole fight loop on the headless fight scene (content/Scenes/FightTest.json), built from
// the game's own prefabs and animation controllers: every blow lands through an animation event,
// never through a direct call. Every roll lands on the low end of its range, so the hero never
// dodges and every blow hits.

#include "combat/CombatComponents.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/MainInput.h"
#include "combat/PlayerHelth.h"
#include "combat/SkillButton.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "items/ItemDataManager.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/FxComponents.h"
#include "platform/fx/FxSystem.h"
#include "platform/input/Input.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "shell/ShellComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;

// Every draw is the lowest value of its range: the accuracy and dodge rolls of 1 always hit and
// never dodge, and an enemy that may choose draws "skill".
class LowRolls final : public engine::RandomSource {
public:
    int rangeInclusive(int lo, int hi) override { return std::min(lo, hi); }
    float range(float lo, float hi) override { return std::min(lo, hi); }
};

// The fight scene with its systems, as the game runs it headless.
class FightScene {
public:
    FightScene() {
        engine::StaticState::resetAll();
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        store = engine::StoredSettings::open(":memory:");
        engine::StoredSettings::setCurrent(store.get());
        engine::Input::setCurrent(&input);
        engine::Random::setSource(std::make_shared<LowRolls>());

        engine::registerPhysicsComponents(registry);
        engine::registerNavComponents(registry);
        engine::registerAnimComponents(registry);
        engine::registerFxComponents(registry);
        engine::registerRenderComponents(registry);
        engine::registerUiComponents(registry);
        registerItemComponents(registry);
        registerHeroComponents(registry);
        registerCombatComponents(registry);
        // The hero prefab carries his ways back from the end panel.
        registerShellComponents(registry);

        world.addSystem<engine::PhysicsWorld>();
        world.addSystem<engine::NavMeshWorld>();
        engine::AnimationSystem::install(world);
        engine::FxSystem::install(world);
        world.addSystem<engine::UiSystem>();
        auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
        auto loaded = engine::SceneLoader::loadAdditive(world, prefabs, "FightTest");
        if (!loaded) {
            error = loaded.error();
            return;
        }
        hero = HeroInformation::player.get();
        player = world.find("player");
        if (!hero || !player) {
            error = "the fight scene has no hero";
            return;
        }
        // The hero never dodges and never strikes critically.
        hero->lucky->value = 0;
        health = player->getComponent<PlayerHelth>();
        heroAnimator = player->getComponent<engine::Animator>();
        if (!health || !heroAnimator) error = "the hero has no health or no animator";
        step();
    }
    ~FightScene() {
        engine::Input::setCurrent(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
        engine::Random::setSource(nullptr);
    }

    void step() {
        input.beginFrame(kFrame);
        world.step(kFrame);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            step();
    }
    // The enemy as the room places it: moved in front of the hero and switched on.
    engine::GameObject& wake(const std::string& name, engine::Vec3 at) {
        engine::GameObject* enemy = world.findIncludingInactive(name);
        EXPECT_NE(enemy, nullptr) << name;
        enemy->transform().setPosition(at);
        enemy->setActive(true);
        return *enemy;
    }
    bool hurt() const { return health->currentHelth < hero->helth->value; }

    std::string error;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::StoredSettings> store;
    engine::Input input;
    engine::World world;
    PlayerClass* hero = nullptr;
    engine::GameObject* player = nullptr;
    PlayerHelth* health = nullptr;
    engine::Animator* heroAnimator = nullptr;
};

engine::Animator& animatorOf(engine::GameObject& o) {
    return *o.getComponent<engine::Animator>();
}
EnemyScript& scriptOf(engine::GameObject& o) {
    return *o.getComponent<EnemyScript>();
}

class FightLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<FightScene>();
        ASSERT_EQ(scene->error, "");
    }
    void TearDown() override { scene.reset(); }
    std::unique_ptr<FightScene> scene;
};

TEST(FightLoop, EveryEnemyKindStrikesTheHeroAtTheMomentOfItsAttackAnimation) {
    // When the first blow may land at the soonest: the wake-up delay, then the moment of the
    // animation's event, then the flight of a bolt. A decision pass comes every 0.1 s, so the
    // blow lands within a few frames of that.
    struct Case {
        const char* enemy;
        float reach; // where it stands in front of the hero
        const char* state;
        float soonest;
    };
    const Case cases[] = {
        {"Skeleton", 1.2f, "attack", 0.5f + 1.0f},
        {"Monster", 1.6f, "skill", 0.5f + 0.8f},
        {"Archer", 4.0f, "attack", 0.5f + 0.6f + 0.3f},
        {"Lich", 4.0f, "attack", 0.5f + 0.7f + 0.3f},
        {"BossOrge", 2.2f, "skill", 0.5f + 0.9f},
        {"BossGolem", 2.2f, "skill", 0.5f + 0.8f + 0.1f},
        {"BossMino", 2.2f, "skill", 0.5f + 0.7f},
        {"BossIfrit", 2.2f, "skill", 0.5f + 0.7f + 0.1f},
        {"Demon", 2.5f, "skill", 0.5f + 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        FightScene scene;
        ASSERT_EQ(scene.error, "");
        engine::GameObject& enemy = scene.wake(c.enemy, {0, 0, c.reach});
        float at = -1;
        std::string playing;
        for (float t = kFrame; t < 4.0f && at < 0; t += kFrame) {
            scene.step();
            playing = animatorOf(enemy).currentStateName();
            if (scene.hurt()) at = t;
        }
        ASSERT_GE(at, 0) << "no blow reached the hero";
        EXPECT_GE(at, c.soonest - kFrame);
        EXPECT_LE(at, c.soonest + 0.4f);
        EXPECT_EQ(playing, c.state);
        // A blow that is neither dodged nor blocked costs 20 on top of its main value of 1 or more.
        EXPECT_LE(scene.health->currentHelth, scene.hero->helth->value - 21);
    }
}

TEST_F(FightLoopTest, SkeletonsCutMissesAHeroWhoSteppedOutOfReach) {
    engine::GameObject& skeleton = scene->wake("Skeleton", {0, 0, 1.2f});
    for (int i = 0; i < 100 && animatorOf(skeleton).currentStateName() != "attack"; ++i)
        scene->step();
    ASSERT_EQ(animatorOf(skeleton).currentStateName(), "attack");
    // The next decision pass measures him out of reach before the cut lands.
    scene->player->transform().setPosition({0, 0, -3});
    scene->run(1.4f);
    EXPECT_FALSE(scene->hurt());
}

TEST_F(FightLoopTest, EnemiesLeftAloneWithTheHeroStillWaitTheirTurnBetweenBlows) {
    // One enemy or two, the blows on a hero who stands still come at least kAttackGap apart:
    // the gap counts an enemy's own last attack as well as the others'.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, engine::Vec3>> enemies;
    };
    const Case cases[] = {
        {"one skeleton", {{"Skeleton", {0, 0, 1.2f}}}},
        {"one archer", {{"Archer", {0, 0, 4.0f}}}},
        {"skeleton and archer", {{"Skeleton", {0, 0, 1.2f}}, {"Archer", {0, 0, -4.0f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightScene fight;
        ASSERT_EQ(fight.error, "");
        fight.hero->helth->value = 10000;
        fight.health->currentHelth = 10000;
        for (const auto& [enemy, at] : c.enemies)
            fight.wake(enemy, at);
        std::vector<float> blows;
        int before = fight.health->currentHelth;
        for (float t = kFrame; t < 12.0f; t += kFrame) {
            fight.step();
            if (fight.health->currentHelth < before) blows.push_back(t);
            before = fight.health->currentHelth;
        }
        ASSERT_GE(blows.size(), 3u);
        for (std::size_t i = 1; i < blows.size(); ++i)
            EXPECT_GE(blows[i] - blows[i - 1], float(EnemyScript::kAttackGap) - 0.05f)
                << "blow " << i;
    }
}

TEST_F(FightLoopTest, HeldAttackSwingsAndTheSwingCutsDownTheSkeletonInFront) {
    engine::GameObject& skeleton = scene->wake("Skeleton", {0, 0, 1.2f});
    const EnemyScript& script = scriptOf(skeleton);
    const std::int32_t scoreBefore = scene->hero->score;
    // Strong enough to fell a woken skeleton of the first dungeon (20 hit points) at one blow.
    scene->hero->attack->value = 30;
    scene->input.setVirtualButton(this, "Fire1", true);
    scene->run(0.04f);
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "attack");
    // The sweep comes 0.35 s into the swing.
    scene->run(0.26f);
    EXPECT_TRUE(script.alive);
    scene->run(0.1f);
    EXPECT_FALSE(script.alive);
    scene->run(0.3f);
    EXPECT_FALSE(skeleton.activeSelf());
    scene->run(0.6f);
    EXPECT_GT(scene->hero->score, scoreBefore);
}

TEST_F(FightLoopTest, SwingFlinchesAnArcherThatSurvivesIt) {
    engine::GameObject& archer = scene->wake("Archer", {0, 0, 1.2f});
    EnemyScript& script = scriptOf(archer);
    scene->step();
    script.enemy->helth->value = 1000;
    scene->input.setVirtualButton(this, "Fire1", true);
    scene->run(0.4f);
    scene->input.setVirtualButton(this, "Fire1", false);
    scene->run(0.06f);
    EXPECT_LT(script.enemy->helth->value, 1000);
    EXPECT_TRUE(script.hit);
    EXPECT_EQ(animatorOf(archer).currentStateName(), "hit");
    // Back in idle it is free to act again.
    scene->run(1.0f);
    EXPECT_FALSE(script.hit);
}

TEST_F(FightLoopTest, StickTurnsTheHeroAndTheRunCarriesHimThatWay) {
    scene->input.setVirtualAxis(this, "Horizontal", 1);
    scene->run(1.0f);
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "run");
    const engine::Vec3 at = scene->player->transform().position();
    EXPECT_GT(at.x, 3.0f);
    EXPECT_NEAR(at.z, 0.0f, 0.3f);
    scene->input.setVirtualAxis(this, "Horizontal", 0);
    scene->run(0.1f);
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "idle");
}

TEST_F(FightLoopTest, TheHerosDeathStopsTheEnemiesWhereTheyStand) {
    engine::GameObject& skeleton = scene->wake("Skeleton", {0, 0, 1.2f});
    scene->health->currentHelth = 1;
    scene->run(2.0f);
    EXPECT_FALSE(HeroInformation::alive);
    EXPECT_EQ(scene->health->currentHelth, 0);
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "dead");
    scene->run(2.0f);
    EXPECT_FALSE(animatorOf(skeleton).getBool("run"));
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "dead");
}

TEST(FightLoop, SkillKeysCastThroughTheSkillButtons) {
    // An archer stands just behind the hero. Every striking skill reaches it: the whirl and the
    // ground blast all round him, the bird and the shock from spheres that start at his side
    // toward +z; the shield strikes nothing.
    struct Case {
        const char* what;
        engine::InputEvent press;
        const char* state;
        bool strikes;
    };
    using engine::GamepadButton;
    using engine::InputEvent;
    using engine::KeyCode;
    const Case cases[] = {
        {"key 1", InputEvent::keyPressed(KeyCode::digit1), "shield", false},
        {"key 2", InputEvent::keyPressed(KeyCode::digit2), "bird", true},
        {"key 3", InputEvent::keyPressed(KeyCode::digit3), "whirpool", true},
        {"key 4", InputEvent::keyPressed(KeyCode::digit4), "ground", true},
        {"key 5", InputEvent::keyPressed(KeyCode::digit5), "shock", true},
        {"pad B", InputEvent::gamepadPressed(GamepadButton::east), "whirpool", true},
        {"pad right shoulder", InputEvent::gamepadPressed(GamepadButton::rightShoulder), "shock",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightScene scene;
        ASSERT_EQ(scene.error, "");
        engine::GameObject& archer = scene.wake("Archer", {0, 0, -1.2f});
        scene.step();
        EnemyScript& script = scriptOf(archer);
        script.enemy->helth->value = 1000;
        scene.input.feed(c.press);
        scene.step();
        EXPECT_EQ(scene.heroAnimator->currentStateName(), c.state);
        EXPECT_TRUE(HeroInformation::isSkill);
        scene.run(1.2f);
        EXPECT_EQ(script.enemy->helth->value < 1000, c.strikes);
    }
}

TEST_F(FightLoopTest, BoltsFindTheHeroOnTheDefaultLayerAndOnTheRoomsHeroLayer) {
    for (int layer : {0, 8}) {
        SCOPED_TRACE(layer);
        scene = std::make_unique<FightScene>();
        ASSERT_EQ(scene->error, "");
        scene->player->setLayer(layer);
        scene->wake("Archer", {0, 0, 4});
        scene->run(2.5f);
        EXPECT_TRUE(scene->hurt());
    }
}

TEST_F(FightLoopTest, ShieldKeyRaisesTheShieldAndTheHiddenButtonsIgnoreTheKeys) {
    scene->input.feed(engine::InputEvent::keyPressed(engine::KeyCode::digit1));
    scene->run(0.4f);
    EXPECT_TRUE(HeroInformation::isShield);
    scene->input.feed(engine::InputEvent::keyReleased(engine::KeyCode::digit1));
    scene->run(1.0f);
    EXPECT_FALSE(HeroInformation::isSkill);
    // With the controls hidden (the menu is open) a key presses nothing.
    scene->world.findIncludingInactive("Pause")->setActive(false);
    scene->input.feed(engine::InputEvent::keyPressed(engine::KeyCode::digit3));
    scene->step();
    EXPECT_FALSE(HeroInformation::isSkill);
    EXPECT_EQ(scene->heroAnimator->currentStateName(), "idle");
}

} // namespace
