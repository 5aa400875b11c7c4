// The game-scene hub's HUD: count-ups, experience and level-up, the star row, the end panel and
// the first frame, on a small scene built in code.
#include "HeroTestSupport.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/Indicator.h"
#include "hero/LevelInfo.h"
#include "hero/ObjectSerialization.h"
#include "hero/PlayerBar.h"
#include "hero/SetStars.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/StartGame.h"

#include <algorithm>
#include <string>
#include <vector>

using herotest::HeroTest;

namespace {

// Game seconds per step; run() counts its time in these frames.
constexpr float kFrame = 0.05f;

// Stands in for the end panel's own component: counts the fills it is asked for.
class PanelFill : public engine::Component {
public:
    // The handler is bound by message name, so the panel can be filled by a sender that knows
    // nothing of this type.
    PanelFill() { onMessage("ResurectionMenu", &PanelFill::ResurectionMenu); }
    void ResurectionMenu() { ++fills; }
    int fills = 0;
};

// A payer that pays through the hub and is switched off a little later, as a dying enemy is.
class Payer : public engine::Component {
public:
    // Must be set before Pay is called, which uses it unchecked.
    HeroInformation* hub = nullptr;
    void Pay(int goldValue, int scoreValue) { hub->UpdateStat(goldValue, scoreValue); }
};

// Builds the whole scene in SetUp but does not step it. Tests that need the first-frame work done,
// such as the crystal top-up, call world.step(kFrame) themselves before they set up their own
// numbers.
class HudTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // The record has to be in the store before the hub is created, because the hub takes its
        // hero from it during creation, ahead of any frame.
        if (withSave) {
            ASSERT_TRUE(ObjectSerialization::Save("GameSave", savedHero()));
        }
        world.beginBatch();
        auto& ui = world.createObject("GameUI");
        // The order matters: these become children 0 to 3 of GameUI, and both the wiring below and
        // label() reach them by index. Anything else under GameUI has to be created after them.
        for (const char* name : {"Gold", "Score", "Crystals", "Level"})
            world.createObject(name, &ui).addComponent<engine::Text>();
        auto& stars = world.createObject("Stars", &ui);
        for (int i = 0; i < 5; ++i)
            world.createObject("Star", &stars).addComponent<engine::Image>();
        row = &stars.addComponent<SetStars>();
        // Index 0 is the unlit star and 1 to 3 are the game cycles. Short made-up names are
        // enough, as the tests only compare the strings.
        row->starsSprite = {"empty", "cycle1", "cycle2", "cycle3"};
        auto& panel = world.createObject("EndGame");
        fill = &panel.addComponent<PanelFill>();
        // It has no component and is never handed to the hub, so its name is all the hub has to
        // find it by.
        world.createObject("MenuUi");

        auto& hero = world.createObject("player");
        manager = &hero.addComponent<PlayerManager>();
        health = &hero.addComponent<PlayerHelth>();
        bar = &hero.addComponent<PlayerBar>();
        manager->sliderHelth = &world.createObject("Health", &ui).addComponent<engine::Slider>();
        manager->sliderExperiance =
            &world.createObject("Experience", &ui).addComponent<engine::Slider>();

        auto& gm = world.createObject("GameManager");
        hub = &gm.addComponent<HeroInformation>();
        auto& controller = gm.addComponent<GameController>();
        gm.addComponent<StartGame>().gameController = &controller;
        gm.addComponent<engine::AudioSource>();
        auto& banks = gm.addComponent<AudioManager>();
        // Four silent clips with different names, so played() tells which of them was chosen.
        for (int i = 0; i < 4; ++i)
            banks.winAudio.push_back(engine::AudioClip::fromSamples("win " + std::to_string(i),
                                                                    std::vector<float>(100, 0.0f)));
        hub->textPlayerGold = ui.child(0);
        hub->textPlayerScore = ui.child(1);
        hub->textPlayerExp = ui.child(2);
        hub->playerLevel = ui.child(3);
        hub->playerManager = manager;
        // Components start up here, with the fields above already set. That is why the end panel
        // is hidden and the labels are written before the first step.
        world.endBatch();
    }

    // The hero written to the store when withSave is set; a derived fixture overrides it to start
    // from another record.
    virtual PlayerClass savedHero() const { return PlayerClass("Player"); }

    // Follows the static pointer on each call, so after Reset it gives the new hero. A reference
    // kept from before Reset would not.
    PlayerClass& hero() { return *HeroInformation::player; }
    // Usable only while GameUI is active: find() does not return a switched-off object, so after
    // EndGame there is nothing to read from.
    std::string label(int i) {
        return world.find("GameUI")->child(i)->getComponent<engine::Text>()->text;
    }
    std::string goldLabel() { return label(0); }
    std::string scoreLabel() { return label(1); }
    // Steps whole frames. The small margin absorbs the rounding of repeated additions, so
    // run(0.25f) makes exactly 5 steps and run(0.6f) makes 12, not one more.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    std::vector<std::string> starSprites() {
        std::vector<std::string> out;
        engine::GameObject& stars = row->gameObject();
        for (std::size_t i = 0; i < stars.childCount(); ++i)
            out.push_back(stars.child(i)->getComponent<engine::Image>()->sprite);
        return out;
    }

    // Clip names in the order they were played.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : audio.played())
            out.push_back(p.clip);
        return out;
    }

    // Read by SetUp, so a derived fixture has to set it before calling HudTest::SetUp.
    bool withSave = false;
    // Declared ahead of audio, whose initializer adds a system to it; members are initialized in
    // declaration order.
    engine::World world;
    // No sound device is opened; the system still records what was played, and that is all the
    // tests look at.
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    // These point at components that live in the world and are filled in by SetUp.
    HeroInformation* hub = nullptr;
    PlayerManager* manager = nullptr;
    PlayerHelth* health = nullptr;
    PlayerBar* bar = nullptr;
    SetStars* row = nullptr;
    PanelFill* fill = nullptr;
};

} // namespace

TEST_F(HudTest, CreationHidesTheEndPanelAndWritesTheLabels) {
    // No frame has run yet, so everything checked here is the work of creation alone. A null from
    // find() means the panel is switched off, not gone.
    EXPECT_FALSE(world.find("EndGame"));
    EXPECT_EQ(HeroInformation::playerStat.get(), world.find("GameUI"));
    EXPECT_EQ(hub->menuUi.get(), world.find("MenuUi"));
    EXPECT_EQ(hub->gameController.get(), hub->gameObject().getComponent<GameController>());
    EXPECT_EQ(goldLabel(), "0");
    EXPECT_EQ(label(3), "1");
    // SetUp sets none of these references on the manager or the bar; the components look each
    // other up as they start.
    EXPECT_EQ(manager->playerBar.get(), bar);
    EXPECT_EQ(manager->playerHelth.get(), health);
    EXPECT_EQ(manager->gameManager.get(), &hub->gameObject());
    EXPECT_EQ(manager->audioManager.get(), hub->gameObject().getComponent<AudioManager>());
    EXPECT_EQ(bar->playerManager.get(), manager);
}

// Each count-up pays its own amounts in full, overlapping or not, and the labels end on the
// totals; the payer may be switched off meanwhile.
TEST_F(HudTest, CountUpsPayInFullAndTheLabelsCountUpToTheTotals) {
    world.step(kFrame);
    hero().gold = 100;
    hero().score = 1000;
    // The record was changed directly, so the labels are brought level with it first. The count-up
    // then starts from 100 and not from 0.
    HeroInformation::UpdateInformation();

    hub->UpdateStat(50, 300);
    EXPECT_EQ(hero().gold, 150); // on the record at once
    // Five frames land inside the count-up, so the label must be strictly between the old 100 and
    // the new 150.
    run(0.25f);
    const int shownMidway = std::stoi(goldLabel());
    EXPECT_GT(shownMidway, 100);
    EXPECT_LT(shownMidway, 150);
    // Starts a second count-up while the first still runs. The record takes the 30 at once, and
    // the label may lag behind 180 but not pass it.
    hub->UpdateStat(30, 20);
    EXPECT_EQ(hero().gold, 180);
    EXPECT_LE(std::stoi(goldLabel()), 180);
    // Both count-ups are over by now: 100 + 50 + 30 gold and 1000 + 300 + 20 score.
    run(1.0f);
    EXPECT_EQ(hero().gold, 180);
    EXPECT_EQ(hero().score, 1320);
    EXPECT_EQ(goldLabel(), "180");
    EXPECT_EQ(scoreLabel(), "1320");
}

TEST_F(HudTest, ASwitchedOffPayerStillPaysInFull) {
    world.step(kFrame);
    auto& enemy = world.createObject("enemy");
    auto& payer = enemy.addComponent<Payer>();
    payer.hub = hub;
    payer.Pay(40, 500);
    run(0.25f);
    // The enemy goes off with the count-up half way. The labels can reach 40 and 500 only if the
    // count-up does not depend on the payer staying active.
    enemy.setActive(false);
    run(0.5f);
    EXPECT_EQ(hero().gold, 40);
    EXPECT_EQ(hero().score, 500);
    EXPECT_EQ(goldLabel(), "40");
    EXPECT_EQ(scoreLabel(), "500");
}

// While the game time stands still (the menu), count-ups and bars do not advance; the record
// already holds the payment.
TEST_F(HudTest, CountUpsAndBarsStandStillWhileTimeIsStopped) {
    world.step(kFrame);
    world.setTimeScale(0);
    world.step(kFrame); // the menu's first frame
    // The health component's own first-frame fill has begun; it stands still too.
    const float healthBar = manager->sliderHelth->value();
    // The bar must still have room to move, or finding it unchanged later would prove nothing.
    ASSERT_LT(healthBar, 1.0f);
    hub->UpdateStat(60, 70);
    // A second fill towards 1, started while time is already stopped, must wait as well.
    bar->startRoutine(PlayerBar::UpdateValue(1.0f, manager->sliderHelth));
    run(2.0f);
    // The payment itself does not wait for game time; only the labels and bars do.
    EXPECT_EQ(hero().gold, 60);
    EXPECT_EQ(goldLabel(), "0");
    EXPECT_EQ(scoreLabel(), "0");
    EXPECT_EQ(manager->sliderHelth->value(), healthBar);
    world.setTimeScale(1);
    run(0.6f);
    EXPECT_EQ(goldLabel(), "60");
    EXPECT_EQ(scoreLabel(), "70");
    // The fill ends on exactly its target, so an exact comparison holds.
    EXPECT_EQ(manager->sliderHelth->value(), 1.0f);
}

// A hub stopped half way (Reset) leaves no count-up holding the labels back.
TEST_F(HudTest, ResetDuringACountUpShowsTheNewHero) {
    run(2.5f); // past the scene's own opening
    hub->UpdateStat(500, 900);
    // Two frames in, the count-up is still running when Reset comes.
    run(0.1f);
    hero().dungeonLevel = 2;
    SetStars::Set();
    // Both bars are moved off zero, so the zeros below can only come from Reset.
    manager->sliderExperiance->setValue(0.7f);
    manager->sliderHelth->setValue(0.9f);
    hub->Reset();
    EXPECT_EQ(goldLabel(), "0");
    EXPECT_EQ(scoreLabel(), "0");
    EXPECT_EQ(manager->sliderExperiance->value(), 0.0f);
    EXPECT_EQ(manager->sliderHelth->value(), 0.0f);
    EXPECT_EQ(starSprites(), std::vector<std::string>(5, "empty"));
    // A count-up left over from the old hero would have moved the label off 0 within this second.
    run(1.0f);
    EXPECT_EQ(goldLabel(), "0");
    EXPECT_FALSE(store->hasKey("GameSave")) << "Reset deletes it; its opening saves after 2 s";
    run(1.1f); // the opening Reset started saves the new hero
    auto saved = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(saved);
    // The old hero had dungeon level 2, so 0 shows that the new hero was saved.
    EXPECT_EQ(saved.player->dungeonLevel, 0);
}

TEST_F(HudTest, TwoLevelsOfExperienceGiveOneLevelUp) {
    world.step(kFrame);
    hero().experiencePoint = 3;
    health->currentHelth = 1;
    // Three times what the level asks for still gives one level: the surplus is dropped, leaving
    // experience at 0, and one win clip plays. The level-up also refills health, set to 1 above,
    // and adds the crystal bonus.
    bar->CheckExperience(3 * hero().experience);
    EXPECT_EQ(played(), std::vector<std::string>{"win 0"});
    EXPECT_EQ(hero().playerLevel, 2);
    EXPECT_EQ(hero().currentExperience, 0);
    EXPECT_EQ(hero().experiencePoint, 3 + hero().experiencePointBonus);
    EXPECT_EQ(health->currentHelth, hero().helth->value);
    EXPECT_EQ(label(2), std::to_string(hero().experiencePoint));
    EXPECT_EQ(label(3), "2");
    run(0.6f);
    EXPECT_EQ(manager->sliderExperiance->value(), 0.0f); // the later animation wins
    EXPECT_EQ(manager->sliderHelth->value(), 1.0f);
}

// The bonus is 15 for each room, dungeon and game level added together. With 10 points in room 4,
// dungeon 0 and game level 1 it is 10 + 5 * 15 = 85; with 0 points at 3, 2 and 5 it is 150.
TEST_F(HudTest, EveryCallAddsTheBonusOfWhereTheHeroIs) {
    struct Case {
        int exp, roomLevel, dungeonLevel, gameLevel, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 15}, {0, 3, 2, 5, 150}, {100, 0, 0, 1, 115},
        {0, 0, 0, 0, 0},  {10, 4, 0, 1, 85},
    };
    world.step(kFrame);
    for (const Case& c : cases) {
        // CheckExperience adds to what is there, so each case starts from 0. The totals stay below
        // a level's worth, which is why the hero remains at level 1.
        hero().currentExperience = 0;
        GamePlayManager::level.currentLevel = c.roomLevel;
        hero().dungeonLevel = c.dungeonLevel;
        hero().gameLevel = c.gameLevel;
        bar->CheckExperience(c.exp);
        EXPECT_EQ(hero().currentExperience, c.expected) << c.exp << " " << c.roomLevel;
        EXPECT_EQ(hero().playerLevel, 1);
    }
    run(0.6f);
    // Every call started its own bar animation; the bar settles on the last case, 85 points.
    EXPECT_FLOAT_EQ(manager->sliderExperiance->value(), 85.0f / hero().experience);
    EXPECT_TRUE(played().empty());
}

// The dungeon level says how many stars are lit and the game level which sprite they use. Game
// level 5 is held at the third cycle, 0 gives the empty sprite even for a lit star, and dungeon
// level 9 fills just the five stars there are.
TEST_F(HudTest, StarsShowTheDungeonLevelsInTheCyclesSprite) {
    struct Case {
        int dungeonLevel, gameLevel;
        std::vector<std::string> expected;
    };
    const std::string e = "empty";
    const Case cases[] = {
        {2, 5, {"cycle3", "cycle3", e, e, e}},         {0, 2, {e, e, e, e, e}},
        {3, 1, {"cycle1", "cycle1", "cycle1", e, e}},  {1, 0, {e, e, e, e, e}},
        {9, 2, std::vector<std::string>(5, "cycle2")},
    };
    for (const Case& c : cases) {
        hero().dungeonLevel = c.dungeonLevel;
        hero().gameLevel = c.gameLevel;
        SetStars::Set();
        EXPECT_EQ(starSprites(), c.expected) << c.dungeonLevel << "/" << c.gameLevel;
    }
}

TEST_F(HudTest, EndGameAndResurectionSwapTheHudAndThePanel) {
    std::vector<bool> raised;
    struct Listener {
        std::vector<bool>* out;
        void On(bool b) { out->push_back(b); }
    } listener{&raised};
    // SetButton is static and the listener is a local, so it has to be unsubscribed before the
    // test returns.
    HeroInformation::SetButton.subscribe(&listener, &Listener::On);
    world.step(kFrame);
    hero().gold = 321;
    HeroInformation::EndGame();
    // Checked before Resurection is called, so it covers only what EndGame raised.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(world.find("GameUI"));
    ASSERT_TRUE(world.find("EndGame"));
    EXPECT_EQ(fill->fills, 1);
    // The run is saved by EndGame itself, with the gold the hero held at that moment.
    auto saved = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.player->gold, 321);
    HeroInformation::Resurection();
    EXPECT_FALSE(world.find("EndGame"));
    EXPECT_TRUE(world.find("GameUI"));
    HeroInformation::SetButton.unsubscribe(&listener, &Listener::On);
}

namespace {
class HudFromSaveTest : public HudTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, which decides there whether to store savedHero().
        withSave = true;
        HudTest::SetUp();
    }
    PlayerClass savedHero() const override {
        PlayerClass p("Player");
        p.experiencePoint = GetParam();
        return p;
    }
};
} // namespace

// A launch tops the crystals up to the starting three but never takes away what the hero found
// or bought before; a hero made by Reset in the same scene starts with none.
TEST_P(HudFromSaveTest, TheFirstFrameGivesAtLeastThreeCrystalsAndAResetHeroKeepsNone) {
    const std::int32_t stored = GetParam();
    // Creation alone loads the stored number as it is; the top-up waits for the first frame.
    EXPECT_EQ(hero().experiencePoint, stored);
    world.step(kFrame);
    // Stored 0, 2 and 3 all give 3, while 40 stays 40.
    const std::int32_t expected = std::max(stored, HeroInformation::kStartCrystals);
    EXPECT_EQ(hero().experiencePoint, expected);
    EXPECT_EQ(label(2), std::to_string(expected));
    hub->Reset();
    world.step(kFrame);
    // The top-up belongs to the scene's first frame, so a later frame does not repeat it for the
    // hero Reset made.
    EXPECT_EQ(hero().experiencePoint, 0);
}
// One value far below the starting three, one just below, one equal and one well above.
INSTANTIATE_TEST_SUITE_P(StoredCrystals, HudFromSaveTest, ::testing::Values(0, 2, 3, 40));

TEST_F(HudTest, LevelInfoWritesTheRoomState) {
    auto& overlay = world.createObject("LevelInfo");
    std::vector<engine::Text*> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(&world.createObject("L", &overlay).addComponent<engine::Text>());
    // Added outside a batch, so it starts before its fields are set; the texts are checked only
    // after a frame has run with the fields in place.
    auto& info = overlay.addComponent<LevelInfo>();
    info.isSweepText = overlay.child(0);
    info.currentLevel = overlay.child(1);
    info.leftenemy = overlay.child(2);
    info.inside = overlay.child(3);
    GamePlayManager::level.isSweep = true;
    GamePlayManager::level.currentLevel = 4;
    GamePlayManager::leftEnemiesForDoor = 7;
    GamePlayManager::inside = false;
    world.step(kFrame);
    EXPECT_EQ(texts[0]->text, "True");
    EXPECT_EQ(texts[1]->text, "4");
    // The number comes first, then a fixed UTF-8 label, compared byte for byte.
    EXPECT_EQ(texts[2]->text, "7 \xEF\xBA\x8F\xEF\xBA\x8E\xEF\xBA\x92\xEF\xBB\x9F\xEF\xBA\x8D "
                              "\xEF\xBB\xA6\xEF\xBB\x8B \xEF\xBB\x9A\xEF\xBB\xA0\xEF\xBA\xBC"
                              "\xEF\xBB\x94\xEF\xBB\xB3 \xEF\xBB\xAD\xEF\xBA\xAA\xEF\xBB\x8B");
    EXPECT_EQ(texts[3]->text, "False \xEF\xBB\x9E\xEF\xBA\xA7\xEF\xBA\x8D\xEF\xBA\xAA\xEF\xBB\x9F"
                              "\xEF\xBA\x8D \xEF\xBB\xB2\xEF\xBB\x93");
}

TEST_F(HudTest, IndicatorShowsItsSpriteAndNumberAndHides) {
    auto& shown = world.createObject("Indicator");
    auto& image = world.createObject("Image", &shown).addComponent<engine::Image>();
    auto& text = world.createObject("Text", &shown).addComponent<engine::Text>();
    auto& owner = world.createObject("Owner");
    // Batched so that the target object is known when the component starts, as it hides that
    // object straight away.
    world.beginBatch();
    auto& indicator = owner.addComponent<Indicator>();
    indicator.indicator = shown;
    indicator.sprites = {"a", "b"};
    world.endBatch();
    EXPECT_FALSE(shown.activeSelf());
    // Index 1 picks "b". The image and the text are never handed over; the component reaches them
    // through the object it shows.
    indicator.ShowIndicator(1, 12);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(image.sprite, "b");
    EXPECT_EQ(text.text, "12");
    indicator.ShowIndicator(5, 3); // no such sprite: the old one stays
    EXPECT_EQ(image.sprite, "b");
    owner.sendMessage("HiddenIndicator");
    EXPECT_FALSE(shown.activeSelf());
}

namespace {
// Stands in for the upgrade panel: counts its refreshes.
class PanelInfo : public engine::Component {
public:
    PanelInfo() { onMessage("Info", &PanelInfo::Info); }
    void Info() { ++refreshes; }
    int refreshes = 0;
};
} // namespace

// The upgrade panel shows the gold to spend: a count-up refreshes it while the menu is open.
TEST_F(HudTest, ACountUpRefreshesTheUpgradePanelOnlyWhilePaused) {
    auto& panel = world.createObject("Upgrades").addComponent<PanelInfo>();
    hub->updateCharacteristicsInfo = panel.gameObject();
    world.step(kFrame);
    hub->UpdateStat(10, 10);
    run(0.6f);
    EXPECT_EQ(panel.refreshes, 0);
    // Only the flag is set and the time scale stays at 1, so the count-up still runs and can
    // refresh the panel.
    GameController::pause = true;
    hub->UpdateStat(10, 10);
    run(0.6f);
    // How many refreshes one count-up makes is left open; at least one is required.
    EXPECT_GT(panel.refreshes, 0);
    EXPECT_EQ(goldLabel(), "20");
}
