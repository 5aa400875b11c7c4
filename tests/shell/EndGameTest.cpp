// The end panel and the ways back from it: the chance of resurrection (capped, certain under the
// shield), the sure resurrection once per dungeon state, starting again from the entrance, the
// two seconds of protection after a resurrection and the score as the panel writes it.
#include "shell/EndGame.h"

#include "combat/Damage.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dialogue/LocalizationManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "items/ItemDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/DeadInfo.h"
#include "shell/GameController.h"
#include "shell/PlayerResurection.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes what the room's channels heard, in order.
struct Journal {
    // One list for the three channels, so the order between them can be checked and not just the
    // fact that they were raised.
    std::vector<std::string> heard;
    void enemies() { heard.push_back("enemies leave"); }
    void doors() { heard.push_back("doors close"); }
    void chests(bool b) { heard.push_back(std::string("chests close ") + (b ? "true" : "false")); }
};

// The game scene's pieces the end panel reaches: "GameManager" with the sound banks, the game
// controller and the dungeon manager (its boss bar), the hero with his health and his ways back,
// the camera rig, the HUD root and the end panel with its labels and sure-resurrection group.
class EndPanel : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    // Has to differ from PlayerResurection::kEntrance, or the hero's position could not tell a
    // resurrection from a restart.
    static constexpr engine::Vec3 kWhereHeFell{-4, 0, 3};

    // Declared first and so destroyed last, after the world whose components may use it.
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    // Starts empty. A test pushes a value for each roll it expects, and remaining() shows whether
    // the roll was really taken.
    std::shared_ptr<engine::ScriptedRandom> rolls = std::make_shared<engine::ScriptedRandom>();
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& manager = world.createObject("GameManager");
    engine::GameObject& hero = world.createObject("player");
    engine::GameObject& cameras = world.createObject("Cameras");
    engine::GameObject& hud = world.createObject("GameUI");
    engine::GameObject& bossBar = world.createObject("BossBar");
    engine::GameObject& healthBar = world.createObject("HealthBar");
    engine::GameObject& panel = world.createObject("EndGame");
    engine::GameObject& sure = world.createObject("Sure", &panel);
    engine::GameObject& sureOffer = world.createObject("Offer", &sure);
    engine::GameObject& sureCaption = world.createObject("Caption", &sureOffer);
    // EndGame is handed `sure` but not this object, so the names and the nesting Sure, Offer, Once
    // are part of what the tests rely on.
    engine::GameObject& once = world.createObject("Once", &sureOffer);
    GameController* controller = nullptr;
    EndGame* endGame = nullptr;
    PlayerHelth* health = nullptr;
    Journal journal;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Random::setSource(rolls);
        // Fixes the answer to the network question, so the sure offer does not depend on the
        // machine the tests run on.
        engine::setNetworkReachableOverride(true);
        // The hero record must exist before build(), which already runs a frame with the hero's
        // components.
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
        HeroInformation::player->UpdateAbilitys();
        build();
        // Subscribed after build(), so events raised during start-up do not reach the journal.
        EnemyEvent::DisableEvent.subscribe(&journal, &Journal::enemies);
        EnemyEvent::CloseDoor.subscribe(&journal, &Journal::doors);
        EnemyEvent::CloseChestes.subscribe(&journal, &Journal::chests);
    }
    // Hands the network question back to the real check and clears the store pointer before the
    // store itself is destroyed. Both are static and would otherwise leak into the next test.
    void TearDown() override {
        engine::setNetworkReachableOverride(std::nullopt);
        engine::StoredSettings::setCurrent(nullptr);
    }

    engine::Text& label(const std::string& name) {
        return world.createObject(name, &panel).addComponent<engine::Text>();
    }

    void build() {
        // The batch holds the start-up callbacks back until endBatch(), so the components find
        // their references filled in although these are assigned after addComponent().
        world.beginBatch();
        manager.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& banks = manager.addComponent<AudioManager>();
        // Names carry the bank and the index: "menu 0" is entry 0 of menuAudio, and "hero 2" below
        // is entry 2 of playerCommonAudio.
        for (int i = 0; i < 4; ++i)
            banks.menuAudio.push_back(clip("menu " + std::to_string(i)));
        for (int i = 0; i < 7; ++i)
            banks.playerCommonAudio.push_back(clip("hero " + std::to_string(i)));
        controller = &manager.addComponent<GameController>();
        auto& dungeon = manager.addComponent<GamePlayManager>();
        // The dungeon manager reaches the boss bar through this slider, which is why the tests
        // read bossBar.activeSelf() to see whether it was hidden.
        dungeon.slider = &bossBar.addComponent<engine::Slider>();
        auto& heroManager = hero.addComponent<PlayerManager>();
        heroManager.sliderHelth = &healthBar.addComponent<engine::Slider>();
        health = &hero.addComponent<PlayerHelth>();
        auto& comeback = hero.addComponent<PlayerResurection>();
        comeback.cameras = &cameras;
        controller->playerResurection = &comeback;
        endGame = &panel.addComponent<EndGame>();
        endGame->medalPlayer = &label("Score");
        endGame->resurectionPercent = &label("Percent");
        endGame->text = &label("Caption");
        endGame->resurection100 = &sure;
        endGame->gameController = controller;
        // Both start hidden, so finding one shown later means that the panel switched it on.
        sure.setActive(false);
        once.setActive(false);
        // Static pointers to objects of this world. They are set again for each test, because the
        // previous test's objects are gone.
        HeroInformation::playerStat = &hud;
        HeroInformation::endGame = &panel;
        world.endBatch();
        // The first frame runs here, so a test body starts with a scene already under way.
        world.step(kFrame);
    }

    static engine::AudioClipRef clip(const std::string& name) {
        return engine::AudioClip::fromSamples(name, std::vector<float>(64, 0.1f));
    }
    // Reads the static pointer anew on each call, so it follows when the hero record is replaced.
    // A reference kept across such a change would not.
    PlayerClass& record() { return *HeroInformation::player; }
    // The hero falls where he stood, with a score, and the panel opens.
    void die(int score = 4200) {
        hero.transform().setPosition(kWhereHeFell);
        record().score = score;
        // Health and the alive flag are set directly instead of through PlayerDamage(), so dying
        // uses up no scripted roll.
        health->currentHelth = 0;
        HeroInformation::alive = false;
        HeroInformation::EndGame();
    }
    // Needs a death with a score other than 0, because a kept score is half of the evidence. After
    // a refused resurrection this is true as well, so tests of a refusal look at the alive flag.
    bool resurrectedOnTheSpot() {
        return hero.transform().position() == kWhereHeFell && record().score != 0;
    }
    // A restart moves both the hero and the camera rig to the entrance and clears the score; one
    // of them left behind makes this false.
    bool restartedAtTheEntrance() {
        return hero.transform().position() == PlayerResurection::kEntrance &&
               cameras.transform().position() == PlayerResurection::kEntrance &&
               record().score == 0;
    }
    // Reads the save back through the game's own loader, so it shows what was written and not what
    // is in memory. Null means there is no loadable save.
    std::unique_ptr<PlayerClass> stored() {
        auto loaded = ObjectSerialization::Load(HeroInformation::kSaveKey);
        return loaded ? std::make_unique<PlayerClass>(*loaded.player) : nullptr;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : audio.played())
            names.push_back(s.clip);
        return names;
    }
};

} // namespace

// The chance is jesus plus lucky, and a roll equal to it still succeeds: 25 + 1 = 26, so 26
// resurrects and 27 does not. With 55 + 25 = 80 the cap leaves 55, so 55 succeeds and 56 fails. At
// chance 0 even a roll of 1 fails.
TEST_F(EndPanel, TheChanceIsJesusAndLuckyAtMost55AndTheShieldMakesItCertain) {
    struct Case {
        const char* what;
        int jesus;
        int lucky;
        bool shield;
        int roll; // 0: no roll may be taken
        bool resurrected;
    };
    for (const Case& c : {
             Case{"starting values, roll 26", 25, 1, false, 26, true},
             Case{"starting values, roll 27", 25, 1, false, 27, false},
             Case{"capped: roll 55", 55, 25, false, 55, true},
             Case{"capped: roll 56, not 80", 55, 25, false, 56, false},
             Case{"no chance at all, roll 1", 0, 0, false, 1, false},
             Case{"the shield: certain", 0, 0, true, 0, true},
         }) {
        // Puts the dungeon state back to its start for each row, since the rows share one scene.
        SCOPED_TRACE(c.what);
        GamePlayManager::Ini();
        record().jesus->value = c.jesus;
        record().lucky->value = c.lucky;
        HeroInformation::isShield = c.shield;
        die();
        // Cleared after the death, so the first sound found below belongs to the button press.
        audio.clearPlayed();
        if (c.roll) rolls->push(c.roll);

        // The argument picks the way back: true takes the roll, false asks for the sure
        // resurrection.
        controller->Exit(true);

        // The pushed value was used. In the shield row nothing was pushed, as certainty must not
        // cost a roll.
        EXPECT_EQ(rolls->remaining(), 0u);
        EXPECT_EQ(resurrectedOnTheSpot(), c.resurrected);
        EXPECT_EQ(restartedAtTheEntrance(), !c.resurrected);
        EXPECT_EQ(health->isResurection, c.resurrected) << "protected only when resurrected";
        EXPECT_TRUE(HeroInformation::alive);
        // Health is full again in either outcome, whether he rises on the spot or at the entrance.
        EXPECT_EQ(health->currentHelth, record().helth->value);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(hud.activeSelf());
        EXPECT_EQ(sounds().front(), "menu 0");
        // The shield flag is static, and no frame runs here that could end the protection. Both
        // must be cleared by hand or they would decide the next row, and the shield even the next
        // test.
        HeroInformation::isShield = false;
        health->isResurection = false;
    }
}

// With chance 0 and a roll of 100 each row ends in a restart. The boss bar is hidden on the boss,
// arena and demon levels but left alone on a common one, and the demon level alone costs a dungeon
// level.
TEST_F(EndPanel, AFailedRollOnADemonLevelSavesBeforeTakingBackADungeonLevel) {
    struct Case {
        Level::LevelType type;
        bool barHidden;
        int dungeonLevelAfter;
    };
    for (const Case& c :
         {Case{Level::LevelType::commonLevel, false, 3}, Case{Level::LevelType::bossLevel, true, 3},
          Case{Level::LevelType::arena, true, 3}, Case{Level::LevelType::demonLevel, true, 2}}) {
        SCOPED_TRACE(int(c.type));
        // Set again for each row, because the demon row lowers it.
        record().dungeonLevel = 3;
        record().jesus->value = 0;
        record().lucky->value = 0;
        GamePlayManager::level.levelType = c.type;
        bossBar.setActive(true);
        // Removes the previous row's save, so a save found below must come from this press.
        store->deleteKey(HeroInformation::kSaveKey);
        die(900);
        rolls->push(100);

        controller->Exit(true);

        EXPECT_TRUE(restartedAtTheEntrance());
        EXPECT_EQ(bossBar.activeSelf(), !c.barHidden);
        EXPECT_EQ(record().dungeonLevel, c.dungeonLevelAfter);
        auto saved = stored();
        ASSERT_NE(saved, nullptr);
        // In the demon row the save holds 3 while the record in memory already holds 2. Saving
        // after the deduction would store 2 here.
        EXPECT_EQ(saved->dungeonLevel, 3) << "saved before the level is taken back";
        EXPECT_EQ(saved->score, 900) << "saved before the restart clears the score";
        // An explicit save now writes the lowered level, so the loss becomes lasting at the next
        // save and not at the press itself.
        GameController::PlayerSave();
        EXPECT_EQ(stored()->dungeonLevel, c.dungeonLevelAfter) << "the next save point";
    }
}

// The same failed roll on a demon level with nothing left to take: 0 stays 0 and does not become
// -1.
TEST_F(EndPanel, ADungeonLevelIsNeverTakenBelowZero) {
    record().dungeonLevel = 0;
    record().jesus->value = 0;
    record().lucky->value = 0;
    GamePlayManager::level.levelType = Level::LevelType::demonLevel;
    die();
    rolls->push(100);
    controller->Exit(true);
    EXPECT_EQ(record().dungeonLevel, 0);
}

TEST_F(EndPanel, TheSureResurrectionSavesAndIsGrantedOnceUntilTheDungeonStartsAgain) {
    // Starts from a fresh dungeon state, in which the sure resurrection is still available.
    GamePlayManager::Ini();
    die(700);
    audio.clearPlayed();
    // No roll is pushed for this way back, because it does not depend on chance.
    controller->Exit(false);
    EXPECT_TRUE(resurrectedOnTheSpot());
    // Granting it clears the flag, and this flag is what refuses the second press below.
    EXPECT_FALSE(GamePlayManager::canResurection);
    ASSERT_NE(stored(), nullptr) << "the sure resurrection saves";
    EXPECT_EQ(stored()->score, 700);
    EXPECT_EQ(sounds(), std::vector<std::string>{"hero 2"}) << "the resurrection's own sound";

    // Used up: a second press brings nobody back, and the panel no longer offers it.
    die(800);
    hero.transform().setPosition(kWhereHeFell);
    // A refused press changes nothing: the hero stays dead and the panel stays open for another
    // choice.
    controller->Exit(false);
    EXPECT_FALSE(HeroInformation::alive);
    EXPECT_TRUE(panel.activeSelf());
    LocalizationManager::localizationIndex = 1;
    // Language index 1 was chosen just before because under index 0 the panel leaves the offer as
    // it is and would not hide it.
    endGame->ResurectionMenu();
    EXPECT_FALSE(sure.activeSelf());

    // A restart initialises the dungeon state: it is offered again.
    controller->Repeat();
    EXPECT_TRUE(GamePlayManager::canResurection);
    // Opening the panel is enough to refresh the offer. The language is still index 1 and the
    // network still counts as reachable, so the renewed flag decides.
    die();
    EXPECT_TRUE(sure.activeSelf());
}

TEST_F(EndPanel, RepeatSavesHidesTheBossBarAndRestartsFromTheEntrance) {
    bossBar.setActive(true);
    // Cleared beforehand, so finding it true after the restart shows that the dungeon state was
    // initialised anew.
    GamePlayManager::canResurection = false;
    die(1234);
    audio.clearPlayed();
    // Emptied after the death, so the journal holds just what the restart raises.
    journal.heard.clear();
    controller->Repeat();
    EXPECT_EQ(sounds().front(), "menu 0");
    ASSERT_NE(stored(), nullptr);
    // The save keeps 1234 although the restart sets the score in memory to 0, so saving has to
    // come first.
    EXPECT_EQ(stored()->score, 1234);
    EXPECT_FALSE(bossBar.activeSelf());
    EXPECT_TRUE(restartedAtTheEntrance());
    // The whole list is compared, so the order counts as well: enemies leave, then the doors
    // close, then the chests.
    EXPECT_EQ(journal.heard,
              (std::vector<std::string>{"enemies leave", "doors close", "chests close true"}));
    EXPECT_TRUE(GamePlayManager::canResurection);
    // The protection belongs to a resurrection; a restart does not grant it.
    EXPECT_FALSE(health->isResurection);
    EXPECT_TRUE(HeroInformation::alive);
}

TEST_F(EndPanel, AResurrectedHeroTakesNoDamageForTwoSecondsOfGameTime) {
    die();
    // A roll of 1 lies within the starting chance of 26, so the hero rises on the spot and is
    // protected.
    rolls->push(1);
    controller->Exit(true);
    ASSERT_TRUE(health->isResurection);
    const int full = health->currentHelth;
    Damage blow;
    blow.damage = 60;

    // No roll is pushed for this blow, so the protection has to answer before the game would roll
    // for a dodge.
    health->PlayerDamage(blow, 0);
    EXPECT_EQ(health->currentHelth, full);
    // The menu's stopped time does not run the protection down.
    world.setTimeScale(0);
    // 200 frames of 0.02 s are 4 s of steps, twice the length of the protection, yet at time scale
    // 0 no game time passes.
    for (int i = 0; i < 200; ++i)
        world.step(kFrame);
    EXPECT_TRUE(health->isResurection);
    world.setTimeScale(1);
    // About 95 frames, which stops just short of the two seconds so that the protection must still
    // hold.
    for (int i = 0; i < int(1.9f / kFrame); ++i)
        world.step(kFrame);
    EXPECT_TRUE(health->isResurection);
    health->PlayerDamage(blow, 0);
    EXPECT_EQ(health->currentHelth, full);
    // Some 10 frames more bring the total to about 2.1 s, just past the end.
    for (int i = 0; i < int(0.2f / kFrame); ++i)
        world.step(kFrame);
    EXPECT_FALSE(health->isResurection);
    rolls->push(100); // not dodged
    health->PlayerDamage(blow, 0);
    // The blow that did nothing twice now takes health, so the earlier results came from the
    // protection and not from a harmless blow.
    EXPECT_LT(health->currentHelth, full);
}

// The first resurrection's end would fall at 2.0 s, which is 0.5 s after the second one at 1.5 s.
// A second resurrection must therefore replace the running countdown, or the old one would strip
// the new protection early.
TEST_F(EndPanel, ASecondResurrectionProtectsForItsOwnTwoSeconds) {
    auto* comeback = hero.getComponent<PlayerResurection>();
    comeback->Resurection();
    for (int i = 0; i < int(1.5f / kFrame); ++i)
        world.step(kFrame);
    comeback->Resurection();
    for (int i = 0; i < int(1.0f / kFrame); ++i)
        world.step(kFrame);
    EXPECT_TRUE(health->isResurection) << "2.5 s after the first, 1 s after the second";
    // Brings the time since the second resurrection to about 2.1 s, so its own countdown has run
    // out.
    for (int i = 0; i < int(1.1f / kFrame); ++i)
        world.step(kFrame);
    EXPECT_FALSE(health->isResurection);
    // Switched off while protected, the hero does not keep the protection for ever.
    comeback->Resurection();
    // No frame follows, so the flag must be cleared at once on switching off. A disabled component
    // could not be relied on to finish the countdown.
    comeback->setEnabled(false);
    EXPECT_FALSE(health->isResurection);
}

// Thousands are parted by dots and at least two digits are written: 5 becomes "05". The minus sign
// stands outside the padding, so -1 becomes "-01" and not "-1".
TEST_F(EndPanel, ThePanelShowsTheScoreInGreekGroupingAndJesusAloneAsTheChance) {
    struct Case {
        int score;
        const char* shown;
    };
    record().jesus->value = 25;
    // Lucky is set high so that a sum would be noticed: the panel must write 25% although the two
    // add up to 45.
    record().lucky->value = 20;
    for (const Case& c : {Case{0, "00"}, Case{5, "05"}, Case{1234567, "1.234.567"}, Case{-1, "-01"},
                          Case{-1234567, "-1.234.567"}}) {
        die(c.score);
        EXPECT_EQ(endGame->medalPlayer->text, c.shown) << c.score;
        EXPECT_EQ(endGame->resurectionPercent->text, "25%");
        // A restart shuts the panel, so the next death opens it again and writes the labels anew.
        controller->Repeat();
    }
}

// Under language 0 the offer keeps whatever state it had and just the caption is written. Under
// language 1 it is shown if the dungeon still allows it and the network is reachable; either one
// missing hides it.
TEST_F(EndPanel, TheSureOfferFollowsTheDungeonAndTheNetworkOnlyInTheSecondLanguage) {
    struct Case {
        const char* what;
        int language;
        bool canResurection;
        bool network;
        bool shownBefore;
        bool shownAfter;
    };
    for (const Case& c : {
             Case{"Russian keeps it hidden", 0, true, true, false, false},
             Case{"Russian keeps it shown", 0, false, false, true, true},
             Case{"second language, allowed", 1, true, true, false, true},
             Case{"second language, used up", 1, false, true, true, false},
             Case{"second language, offline", 1, true, false, true, false},
         }) {
        SCOPED_TRACE(c.what);
        LocalizationManager::localizationIndex = c.language;
        GamePlayManager::canResurection = c.canResurection;
        engine::setNetworkReachableOverride(c.network);
        // Each row under language 1 starts from the opposite of the expected state, so doing
        // nothing cannot pass there.
        sure.setActive(c.shownBefore);
        once.setActive(false);
        // A marker text: language 0 must overwrite it, and language 1 must leave it alone.
        endGame->text->text = "chance";
        endGame->CheckButtons();
        EXPECT_EQ(sure.activeSelf(), c.shownAfter);
        // Checked under language 1 only, where the inner object follows the offer. Under language
        // 0 the panel does not manage it.
        if (c.language == 1) {
            EXPECT_EQ(once.activeSelf(), c.shownAfter);
        }
        EXPECT_EQ(endGame->text->text, c.language == 0 ? "Вероятность воскрешения" : "chance");
    }
}

TEST_F(EndPanel, TheDeathTextIsWrittenInTheMenuLanguageWhenShown) {
    engine::GameObject& line = world.createObject("Info", &panel);
    auto& label = line.addComponent<engine::Text>();
    // Switched off before the component is added, so its texts and label are in place by the time
    // it is first shown.
    line.setActive(false);
    auto& info = line.addComponent<DeadInfo>();
    info.r = "Герой пал";
    info.e = "fallen";
    info.info = &label;
    // Returning to 0 at the end shows that the language is read on each showing and not remembered
    // from the first one.
    for (int language : {0, 1, 0}) {
        LocalizationManager::localizationIndex = language;
        line.setActive(true);
        EXPECT_EQ(label.text, language == 0 ? "Герой пал" : "fallen");
        line.setActive(false);
    }
    LocalizationManager::localizationIndex = 1;
    // The line was left inactive by the loop, so the message has to write the text without the
    // object being shown.
    line.sendMessage("OnEnableDead");
    EXPECT_EQ(label.text, "fallen");
}

TEST_F(EndPanel, ANewHeroFromTheHubsResetStartsAtTheEntranceWithAFreshDungeon) {
    testsupport::LogCapture log; // the hub finds no HUD labels in this scene
    auto db = std::make_shared<ItemDataBase>();
    auto sword = std::make_shared<Item>();
    sword->itemType = ItemType::SWORD;
    db->swords.push_back(sword);
    // The database is static as well. This one holds a single sword and no artifacts.
    ItemDataManager::itemDataBase = db;
    auto& hub = manager.addComponent<HeroInformation>();
    hub.playerManager = hero.getComponent<PlayerManager>();
    die(500);
    // Used up beforehand, so the reset has to renew it for the check below to pass.
    GamePlayManager::canResurection = false;
    journal.heard.clear();

    // The hub's reset has to lead to the same restart as the panel's button: the same place, the
    // same events in the same order and a renewed dungeon state.
    hub.Reset();

    EXPECT_TRUE(restartedAtTheEntrance());
    EXPECT_EQ(journal.heard,
              (std::vector<std::string>{"enemies leave", "doors close", "chests close true"}));
    EXPECT_TRUE(GamePlayManager::canResurection);
    EXPECT_TRUE(HeroInformation::alive);
    // The record is read after the reset, so the health is compared with the new hero's maximum
    // and not with that of the fallen one.
    EXPECT_EQ(health->currentHelth, record().helth->value);
}
