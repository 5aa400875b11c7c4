// The five skill buttons and the skills' effects on a small headless scene: locked, ready and
// cooling buttons, the menu a locked press opens, the heal's single-precision arithmetic, the
// area blows, and the shield that keeps to the hero.

#include "combat/Attack.h"
#include "combat/Damage.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "combat/ShieldFollowPlayer.h"
#include "combat/SkillButton.h"
#include "hero/HeroInformation.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seconds per simulated frame, so `run(1.0f)` makes ten steps.
constexpr float kFrame = 0.1f;
const engine::Color kBlack{0, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

// Keeps each packet sent to it as a "Damage" message, in order of arrival, so a test can read
// exactly what a blow delivered.
class Target : public engine::Component {
public:
    Target() { onMessage("Damage", &Target::Take); }
    void Take(Damage d) { packets.push_back(d); }
    std::vector<Damage> packets;
};

// A bar of five skill buttons, a hero able to cast and a hidden menu. The hero and pause states
// are static and outlive a test, so SetUp puts each of them back before building the scene; a test
// that adds another static flag must reset it here too.
class SkillScene : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh hero each time keeps the characteristic values one test writes from reaching the
        // next.
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        HeroInformation::isSkill = false;
        HeroInformation::isShield = false;
        GameController::pause = false;
        // Well above kFrame, so that a step of 0.1 s counts in full.
        world.time().maximumDeltaTime = 1.0f;
        world.beginBatch();
        world.createObject("GameManager");
        player = &world.createObject("player");
        helth = &player->addComponent<PlayerHelth>();
        player->addComponent<PlayerManager>();
        attack = &player->addComponent<Attack>();
        pauseControl = &world.createObject("Pause");
        menuUi = &world.createObject("MenuUi");
        menuUi->addComponent<InfoPanel>();
        // The pages are told apart only by their order under the menu; the locked-press test
        // compares each child's place with kShopPage.
        for (int p = 0; p < InfoPanel::kPages; ++p)
            world.createObject("page").setParent(menuUi);
        // Hidden at the start, so that finding it active later can only come from a press.
        menuUi->setActive(false);
        auto& bar = world.createObject("Skills");
        // Creation order matters: a button's place under the bar becomes its index. Each needs
        // fire of 6 and cools for 8 s, the figures the timings in the tests are built on.
        for (int i = 0; i < 5; ++i) {
            auto& b = world.createObject("skill");
            b.setParent(&bar);
            auto& picture = world.createObject("picture");
            picture.setParent(&b);
            picture.addComponent<engine::Image>();
            auto& button = b.addComponent<SkillButton>();
            button.skillRequire = SkillButton::SkillRequire::fire;
            button.valueSkillRequire = 6;
            button.coolDown = 8;
            buttons.push_back(&button);
        }
        world.endBatch();
        // One frame passes before the test body, so the buttons have taken their index and colour
        // by then.
        frame();
    }

    void frame(float dt = kFrame) { world.step(dt); }
    // Steps whole frames until `seconds` is covered: `run(0.5f)` makes five. The small margin
    // keeps a running sum that lands just short of the end, through float rounding, from buying an
    // extra frame.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            frame();
    }
    PlayerClass& hero() { return *HeroInformation::player; }
    static engine::Color color(const SkillButton& b) { return b.image->color; }
    static float fill(const SkillButton& b) { return b.image->fillAmount(); }
    // Unlocks every button as a characteristic change does.
    void unlock() {
        // Exactly the required value, so meeting the requirement is enough. Setting it changes no
        // button by itself; the event does.
        hero().fire->value = 6;
        HeroInformation::SetButton.raise(true);
    }

    engine::World world;
    engine::PhysicsWorld& physics = world.addSystem<engine::PhysicsWorld>();
    engine::GameObject* player = nullptr;
    engine::GameObject* pauseControl = nullptr;
    engine::GameObject* menuUi = nullptr;
    PlayerHelth* helth = nullptr;
    Attack* attack = nullptr;
    // In bar order, so `buttons[i]` is the button whose index is i. The world owns them.
    std::vector<SkillButton*> buttons;
};

TEST_F(SkillScene, ButtonsStartGreyThenShowTheirLockAndTheirPlaceSelectsTheAnimation) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->index, i);
        EXPECT_FALSE(buttons[static_cast<std::size_t>(i)]->isRequire);
        EXPECT_EQ(color(*buttons[static_cast<std::size_t>(i)]), kBlack);
    }
}

// A locked press raises the event once, swaps the pause control for the menu and leaves only the
// shop page active. It must not touch the cool-down or the skill state, or the hero would be held
// by a skill that never began.
TEST_F(SkillScene, ALockedPressOpensTheMenuOnTheShopPageAndNeverCools) {
    int raised = 0;
    // The subscriber is a plain function pointer, which the + makes of the lambda, so it cannot
    // capture `raised`; it reaches the counter through this static pointer.
    static int* seen = nullptr;
    seen = &raised;
    SkillButton::EventSkillButton.subscribe(+[] { ++*seen; });
    buttons[0]->PressButton();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(pauseControl->activeSelf());
    EXPECT_TRUE(menuUi->activeSelf());
    for (int p = 0; p < InfoPanel::kPages; ++p)
        EXPECT_EQ(menuUi->child(static_cast<std::size_t>(p))->activeSelf(),
                  p == InfoPanel::kShopPage);
    EXPECT_FALSE(buttons[0]->isCoolDown);
    EXPECT_FALSE(HeroInformation::isSkill);
    EXPECT_EQ(color(*buttons[0]), kBlack);
}

// Buttons do not poll the characteristic: with fire at 6 for ten frames the button stays black,
// and then the event unlocks it at once, with no frame between.
TEST_F(SkillScene, AButtonLightsOnlyWhenToldOfTheChange) {
    hero().fire->value = 6;
    run(1.0f);
    EXPECT_EQ(color(*buttons[0]), kBlack);
    EXPECT_FALSE(buttons[0]->isRequire);
    HeroInformation::SetButton.raise(true);
    EXPECT_TRUE(buttons[0]->isRequire);
    EXPECT_EQ(color(*buttons[0]), kWhite);
}

// The change raised while the button is hidden does not unlock it, so the event is raised a second
// time once it is shown.
TEST_F(SkillScene, AHiddenButtonHearsNoChangeUntilShownAgain) {
    buttons[0]->gameObject().setActive(false);
    unlock();
    EXPECT_FALSE(buttons[0]->isRequire);
    buttons[0]->gameObject().setActive(true);
    HeroInformation::SetButton.raise(true);
    EXPECT_TRUE(buttons[0]->isRequire);
}

// Follows one press through the whole cool-down of 8 s.
TEST_F(SkillScene, APressedButtonIsBlackForItsCoolDownAndWhiteFromThenOn) {
    unlock();
    buttons[0]->PressButton();
    EXPECT_TRUE(buttons[0]->isCoolDown);
    EXPECT_TRUE(HeroInformation::isSkill);
    // Emptied by the press; the fill's first pass already counts the press's own frame.
    EXPECT_LT(fill(*buttons[0]), 0.02f);
    // Times count from the press. 7.8 and 8.2 stand two frames either side of the 8 s cool-down,
    // so frame rounding cannot decide the result; 9.0 checks that the button stays white
    // afterwards.
    struct Sample {
        float at;
        bool cooling;
    } const samples[] = {{1.0f, true}, {4.0f, true}, {7.8f, true}, {8.2f, false}, {9.0f, false}};
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Only the difference is run: from 4.0 to 7.8 that is 3.8 s.
        run(s.at - now);
        now = s.at;
        EXPECT_EQ(buttons[0]->isCoolDown, s.cooling);
        EXPECT_EQ(color(*buttons[0]), s.cooling ? kBlack : kWhite);
    }
    EXPECT_EQ(fill(*buttons[0]), 1.0f);
}

TEST_F(SkillScene, TheButtonControlsClickCastsTheSkill) {
    unlock();
    auto& control = buttons[1]->gameObject().addComponent<engine::Button>();
    // The click reaches the skill by object and method name, not by a direct call, so renaming the
    // "PressButton" message would break this path alone.
    control.onClick.push_back({&buttons[1]->gameObject(), "PressButton", {}});
    control.click();
    EXPECT_TRUE(buttons[1]->isCoolDown);
    EXPECT_TRUE(HeroInformation::isSkill);
}

// The skill state is shared by the five buttons. At 1.0 s it still refuses the second press; by
// 1.4 s it is clear and the same press works, although the first button has most of its 8 s left
// to cool.
TEST_F(SkillScene, ASecondButtonWaitsForTheFirstSkillToEnd) {
    unlock();
    buttons[0]->PressButton();
    run(1.0f);
    buttons[1]->PressButton();
    EXPECT_FALSE(buttons[1]->isCoolDown);
    run(0.4f);
    EXPECT_FALSE(HeroInformation::isSkill);
    buttons[1]->PressButton();
    EXPECT_TRUE(buttons[1]->isCoolDown);
    EXPECT_TRUE(HeroInformation::isSkill);
}

TEST_F(SkillScene, NoPressActsWhileThePlayIsStopped) {
    unlock();
    // Each row blocks the press by one flag alone: the first is paused but alive, the second dead
    // but not paused. The button is already unlocked, so a refusal cannot come from a lock.
    struct Case {
        const char* name;
        bool paused, alive;
    } const cases[] = {{"paused", true, true}, {"dead", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController::pause = c.paused;
        HeroInformation::alive = c.alive;
        buttons[2]->PressButton();
        EXPECT_FALSE(buttons[2]->isCoolDown);
        EXPECT_FALSE(HeroInformation::isSkill);
    }
}

// Unlocking compares with the requirement, but this check locks only at zero. Going from 7 to 5
// falls below a requirement of 6 and the button still stays unlocked; going from 5 to 0 locks it.
TEST_F(SkillScene, TakingOffAnArtifactLocksOnlyWhenTheValueReachesZero) {
    struct Case {
        int before, after;
        bool unlocked;
    } const cases[] = {{5, 0, false}, {7, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SkillButton& b = *buttons[0];
        // Chosen so that the starting value meets it: 5 against 5, and 7 against 6.
        b.valueSkillRequire = c.before == 5 ? 5 : 6;
        hero().fire->value = c.before;
        // Cleared first, so the unlock asserted below comes from this row's event.
        b.isRequire = false;
        HeroInformation::SetButton.raise(true);
        ASSERT_TRUE(b.isRequire);
        hero().fire->value = c.after;
        b.CheckArtifacte();
        EXPECT_EQ(b.isRequire, c.unlocked);
        EXPECT_EQ(color(b), c.unlocked ? kWhite : kBlack);
    }
}

// Unlike taking off an artifact, the reset locks against the requirement. It also drops a
// cool-down only half a second old and returns the fill to full.
TEST_F(SkillScene, ANewGameMidSkillEndsTheSkillStateAndLocksBelowTheRequirement) {
    unlock();
    buttons[3]->PressButton();
    run(0.5f);
    ASSERT_TRUE(HeroInformation::isSkill);
    hero().fire->value = 0;
    HeroInformation::nullButton.raise();
    EXPECT_FALSE(HeroInformation::isSkill);
    EXPECT_FALSE(buttons[3]->isRequire);
    EXPECT_FALSE(buttons[3]->isCoolDown);
    EXPECT_EQ(fill(*buttons[3]), 1.0f);
    // The next button acts at once.
    hero().fire->value = 6;
    // With no frame run since the reset, a skill state left set would make the next press fail
    // here.
    HeroInformation::SetButton.raise(true);
    buttons[4]->PressButton();
    EXPECT_TRUE(buttons[4]->isCoolDown);
}

// The menu hides the button bar, and hiding a button ends its sequences: neither the skill state
// nor the cool-down may be left hanging by that.
TEST_F(SkillScene, HidingTheBarMidSkillFreesTheHeroAndTheCoolDownGoesOnWhenShownAgain) {
    unlock();
    buttons[1]->PressButton();
    run(0.5f);
    ASSERT_TRUE(HeroInformation::isSkill);
    const float before = fill(*buttons[1]);
    buttons[1]->gameObject().parent()->setActive(false);
    EXPECT_FALSE(HeroInformation::isSkill);
    // Far longer than the 8 s cool-down, so a timer that kept running while hidden would have
    // finished by now.
    run(20.0f);
    buttons[1]->gameObject().parent()->setActive(true);
    EXPECT_TRUE(buttons[1]->isCoolDown);
    EXPECT_NEAR(fill(*buttons[1]), before, 0.02f);
    // A resumed fill takes the cool-down and a second more.
    run(9.5f);
    EXPECT_FALSE(buttons[1]->isCoolDown);
    EXPECT_EQ(color(*buttons[1]), (engine::Color{1, 1, 1, 1}));
    // And another skill may start.
    buttons[2]->PressButton();
    EXPECT_TRUE(buttons[2]->isCoolDown);
}

TEST_F(SkillScene, APausedCoolDownResumesFromWhereItStands) {
    unlock();
    buttons[0]->PressButton();
    run(2.0f);
    const float before = fill(*buttons[0]);
    GameController::pause = true;
    run(3.0f);
    // Compared exactly, as not even one frame of the pause may count.
    EXPECT_EQ(fill(*buttons[0]), before);
    GameController::pause = false;
    run(6.5f);
    EXPECT_FALSE(buttons[0]->isCoolDown);
}

// Takes the same interruption further: the resumed fill has to be seen growing while another skill
// is cast, and the button must be usable again at the end.
TEST_F(SkillScene, AButtonHiddenMidSkillEndsTheSkillAndFillsOnOnceShownAgain) {
    unlock();
    buttons[0]->PressButton();
    run(0.5f);
    ASSERT_TRUE(HeroInformation::isSkill);
    // The menu hides the skill bar with the rest of the pause control, within the skill's time.
    engine::GameObject* bar = buttons[0]->gameObject().parent();
    bar->setActive(false);
    EXPECT_FALSE(HeroInformation::isSkill);
    run(5.0f);
    bar->setActive(true);
    // Another skill may start at once; this one still cools.
    buttons[1]->PressButton();
    EXPECT_TRUE(buttons[1]->isCoolDown);
    run(1.5f);
    const float shown = fill(*buttons[0]);
    EXPECT_GT(shown, 0.0f);
    run(1.0f);
    EXPECT_GT(fill(*buttons[0]), shown);
    EXPECT_TRUE(buttons[0]->isCoolDown);
    // From where it stood to full takes the cool-down and a second.
    run(8.5f);
    EXPECT_FALSE(buttons[0]->isCoolDown);
    EXPECT_EQ(color(*buttons[0]), kWhite);
    EXPECT_EQ(fill(*buttons[0]), 1.0f);
    buttons[0]->PressButton();
    EXPECT_TRUE(HeroInformation::isSkill);
}

// HealGain takes plain integers, so no scene is needed. With electricity at 0 a helth of 100 still
// gives 4; only when both are 0 is there no gain.
TEST(SkillHeal, GainInSinglePrecision) {
    struct Case {
        int electricity, helth, gain;
    } const cases[] = {{2, 100, 8}, {3, 200, 19}, {0, 100, 4}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.electricity);
        EXPECT_EQ(Attack::HealGain(c.electricity, c.helth), c.gain);
    }
}

// Electricity 2 and a maximum of 100 give a gain of 8, so 50 becomes 58, while 95 would become 103
// and is held at 100. Skill 4 is called on Attack directly, past the buttons and their checks.
TEST_F(SkillScene, TheHealNeverPassesTheMaximum) {
    hero().helth->value = 100;
    hero().electricity->value = 2;
    struct Case {
        int before, after;
    } const cases[] = {{50, 58}, {95, 100}};
    for (const auto& c : cases) {
        helth->currentHelth = c.before;
        attack->Skill(4);
        EXPECT_EQ(helth->currentHelth, c.after);
    }
}

// The hero stands at the origin facing +z, with one target 2.5 behind him and one 9 ahead. Skill 1
// reaches only the first and skill 2 only the second, so neither area may grow into the other's.
TEST_F(SkillScene, TheAreaSkillsStrikeTheirOwnSpaceWithSpellPackets) {
    hero().attack->value = 5;
    hero().ice->value = 2;
    hero().fire->value = 3;
    // Builds a target the blows can find: a small sphere on the strikeable layer, with the
    // recorder on the same object to receive the message.
    auto target = [&](const char* name, engine::Vec3 at) -> Target& {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(engine::kStrikeableLayer);
        o.addComponent<engine::SphereCollider>().radius = 0.3f;
        return o.addComponent<Target>();
    };
    Target& near = target("near", {0, 0, -2.5f});
    Target& far = target("far", {0, 0, 9.0f});
    frame();
    attack->transform().lookAt(engine::Vec3{0, 0, 1});
    frame();
    attack->Skill(1);
    ASSERT_EQ(near.packets.size(), 1u);
    // The first value equals the attack of 5 set above, and the last equals the number given to
    // `Skill`.
    EXPECT_EQ(near.packets[0], (Damage{5, 0, 4, 7, false, true, 1}));
    EXPECT_TRUE(far.packets.empty());
    // Emptied so that the last check on this target speaks for skill 2 alone.
    near.packets.clear();
    attack->Skill(2);
    ASSERT_EQ(far.packets.size(), 1u);
    EXPECT_EQ(far.packets[0], (Damage{5, 0, 6, 8, false, true, 2}));
    EXPECT_TRUE(near.packets.empty());
    attack->Skill(3);
    EXPECT_TRUE(HeroInformation::isShield);
}

// The effects are matched to skills by position in the list, so `skills[n]` must be the one
// `Skill(n)` plays.
TEST_F(SkillScene, EachSkillsEffectIsPlacedAboveTheHeroAndPlayed) {
    auto& fx = player->addComponent<PlayerFXmanager>();
    for (int i = 0; i < 5; ++i) {
        auto& effect = world.createObject("skill fx").addComponent<engine::ParticleEffect>();
        // Otherwise an effect could be playing before its skill was used.
        effect.playOnAwake = false;
        fx.skills.push_back(&effect);
    }
    player->getComponent<PlayerManager>()->fXmanager = &fx;
    player->transform().setPosition({2, 0, 1});
    // Looking from (2, 0, 1) to (3, 0, 1) turns him to +x. The blast must then point along x,
    // while the heal keeps its own +z.
    player->transform().lookAt(engine::Vec3{3, 0, 1});
    // Height above the hero for skills 0 to 4; he stands at y = 0, so these are also the world
    // heights.
    const float heights[] = {1.0f, 0.1f, 0.5f, 0.0f, 3.0f};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        attack->Skill(n);
        engine::ParticleEffect& effect = *fx.skills[static_cast<std::size_t>(n)];
        EXPECT_TRUE(effect.isPlaying());
        const engine::Vec3 at = effect.transform().position();
        EXPECT_FLOAT_EQ(at.x, 2.0f);
        EXPECT_FLOAT_EQ(at.y, heights[n]);
        EXPECT_FLOAT_EQ(at.z, 1.0f);
    }
    // Only the forward blast turns with the hero.
    const engine::Vec3 blast = fx.skills[2]->transform().forward();
    EXPECT_NEAR(blast.x, 1.0f, 1e-5f);
    const engine::Vec3 heal = fx.skills[4]->transform().forward();
    EXPECT_NEAR(heal.z, 1.0f, 1e-5f);
    // An event outside the five plays nothing.
    for (const auto& effect : fx.skills)
        effect->stop(true, true);
    // 5 and -1 lie just outside the valid 0 to 4 on either side.
    attack->Skill(5);
    attack->Skill(-1);
    for (const auto& effect : fx.skills)
        EXPECT_FALSE(effect->isPlaying());
}

// The shield alone, with a real effect system so that its time runs. The effect lasts 10 s without
// looping and its particles live half a second, figures both tests count on.
class ShieldScene : public ::testing::Test {
protected:
    void SetUp() override {
        HeroInformation::isShield = false;
        world.beginBatch();
        hero = &world.createObject("player");
        auto& o = world.createObject("shield");
        effect = &o.addComponent<engine::ParticleEffect>();
        effect->playOnAwake = false;
        effect->duration = 10;
        effect->loop = false;
        effect->startLifetime = {0.5f, 0.5f};
        o.addComponent<ShieldFollowPlayer>();
        world.endBatch();
        world.step(kFrame);
    }
    engine::World world;
    engine::FxSystem& fx = world.addSystem<engine::FxSystem>();
    engine::GameObject* hero = nullptr;
    engine::ParticleEffect* effect = nullptr;
};

// While the flag is off the shield stays at the origin although the hero has moved; once it is on,
// one step brings it to him.
TEST_F(ShieldScene, TheShieldKeepsToTheHeroAndThePauseFreezesIt) {
    hero->transform().setPosition({1, 0, 2});
    world.step(kFrame);
    EXPECT_EQ(effect->transform().position(), (engine::Vec3{0, 0, 0}));
    HeroInformation::isShield = true;
    effect->play();
    world.step(kFrame);
    EXPECT_EQ(effect->transform().position(), (engine::Vec3{1, 0, 2}));
    for (int i = 0; i < 25; ++i)
        world.step(kFrame);
    GameController::PauseShieldFX.raise();
    EXPECT_TRUE(effect->isPaused());
    ASSERT_EQ(ShieldFollowPlayer::particleSystem.get(), effect);
    auto& shield = *effect->gameObject().getComponent<ShieldFollowPlayer>();
    // The effect has played 26 frames, about 2.6 s, and only the whole seconds are kept. After the
    // pause its time reads 10 - 2 = 8.
    EXPECT_EQ(shield.psTime, 2);
    GameController::ContinueShieldFX.raise();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FLOAT_EQ(effect->time(), 8.0f);
}

TEST_F(ShieldScene, TheShieldFallsWhenItsEffectComesToRest) {
    HeroInformation::isShield = true;
    effect->play();
    world.step(kFrame);
    ShieldFollowPlayer::StopPlay();
    // 80 frames are 8 s, less than the effect's own 10, so the flag cannot fall merely because the
    // effect ran out; the stop must be what ends it.
    for (int i = 0; i < 80 && HeroInformation::isShield; ++i)
        world.step(kFrame);
    EXPECT_FALSE(HeroInformation::isShield);
}

} // namespace
