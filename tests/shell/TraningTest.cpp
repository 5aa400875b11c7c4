// The welcome of a new hero: the opening, the highlighted sticks, the welcome panel and its
// bonuses, and that the welcome runs once per hero.
#include "shell/Traning.h"

#include "ShellFixture.h"
#include "dialogue/LocalizationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

using shelltest::ShellFixture;

namespace {

// Sets up one welcome screen next to the base fixture's shell. A test calls createWelcome once,
// moves time on with frames of 0.02 s, then reads the result through highlighted, plain and
// welcomeText.
class TraningTest : public ShellFixture {
protected:
    engine::GameObject& welcome = world.createObject("Welcome");
    engine::GameObject& leftStick = world.createObject("LeftStick", &welcome);
    engine::GameObject& rightStick = world.createObject("RightStick", &welcome);
    engine::GameObject& leftHint = world.createObject("LeftHint", &welcome);
    engine::GameObject& rightHint = world.createObject("RightHint", &welcome);
    engine::GameObject& bonus = world.createObject("BonusPanel", &welcome);
    Traning* training = nullptr;

    // The welcome beside the shell of the fixture; without `greet` nothing starts a welcome.
    void createWelcome(bool greet) {
        // False leaves out the fixture's own StartGame. The Traning below gets the controller and
        // pause control that StartGame would have had, so the opening seen in these tests comes
        // from it.
        create(false);
        // A second batch, since create has already closed its own: the fields below are set before
        // onCreate and onEnable run.
        world.beginBatch();
        // Order matters because children are found by index: child(2) is "Double", used as the ad
        // button, and kWelcomeLabel must also land on one of these.
        for (const char* name : {"Frame", "Take", "Double", "Text", "Title"})
            world.createObject(name, &bonus);
        bonus.child(Traning::kWelcomeLabel)->addComponent<engine::Text>();
        bonus.setActive(false);
        leftHint.setActive(false);
        rightHint.setActive(false);
        training = &welcome.addComponent<Traning>();
        training->leftStick = &leftStick.addComponent<engine::Image>();
        training->rightStick = &rightStick.addComponent<engine::Image>();
        training->leftStick->color = {0, 0, 0, 0};
        training->rightStick->color = {0, 0, 0, 0};
        training->leftImage = &leftHint;
        training->rightImage = &rightHint;
        training->bonusObject = &bonus;
        training->adButton = bonus.child(2);
        training->gameController = controller;
        training->pauseObject = &pauseControl;
        training->greetOnStart = greet;
        world.endBatch();
    }
    // Needs both sticks black at half alpha and both hints on; 0.5 is exact in a float, so !=
    // works.
    bool highlighted() const {
        for (const engine::Ref<engine::Image>& s : {training->leftStick, training->rightStick})
            if (s->color.a != 0.5f || s->color.r != 0 || s->color.g != 0 || s->color.b != 0)
                return false;
        return leftHint.activeSelf() && rightHint.activeSelf();
    }
    bool plain() const {
        return training->leftStick->color.a == 0 && training->rightStick->color.a == 0 &&
               !leftHint.activeSelf() && !rightHint.activeSelf();
    }
    // Stays empty until a welcome writes the label, which shows a test that none ran.
    std::string welcomeText() const {
        return bonus.child(Traning::kWelcomeLabel)->getComponent<engine::Text>()->text;
    }
};

} // namespace

TEST_F(TraningTest, TheOpeningResumesAndHidesThePauseControlForTwoSeconds) {
    createWelcome(false);
    // Start from a scale other than 1, or the check for 1 below would pass without any resume.
    world.setTimeScale(0.5f);
    frames(1);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(saved());
    EXPECT_FALSE(pauseControl.activeSelf());
    frames(95); // 1.92 s in
    EXPECT_FALSE(pauseControl.activeSelf());
    // 106 frames make 2.12 s, so the 2 s limit lies between this check and the one at 1.92 s.
    frames(10);
    EXPECT_TRUE(pauseControl.activeSelf());
    EXPECT_FALSE(bonus.activeSelf()) << "no welcome was asked for";
}

TEST_F(TraningTest, ANewHeroSeesTheSticksHighlightedForTwoSecondsThenTheWelcome) {
    // The index is static and the fixture does not reset it, so a test that checks the text sets
    // its own language.
    LocalizationManager::localizationIndex = 0;
    // A hero already welcomed would only have the panel closed, and the checks below would test
    // the wrong case.
    ASSERT_TRUE(HeroInformation::player->settings.firstStart);
    createWelcome(true);
    bonus.setActive(true); // StartTrain hides it first
    frames(1);
    EXPECT_FALSE(HeroInformation::player->settings.firstStart);
    EXPECT_TRUE(highlighted());
    EXPECT_FALSE(bonus.activeSelf());
    EXPECT_FALSE(pauseControl.activeSelf());
    frames(95);
    EXPECT_TRUE(highlighted()) << "the sticks stay highlighted for the whole 2 s";
    frames(10);
    EXPECT_TRUE(plain());
    EXPECT_TRUE(bonus.activeSelf());
    EXPECT_FALSE(training->adButton->activeSelf());
    EXPECT_EQ(welcomeText(), Traning::kWelcomeRussian);
    // The opening, not the welcome, brings the pause control back.
    EXPECT_TRUE(pauseControl.activeSelf());
}

TEST_F(TraningTest, TheWelcomeWithoutTheSticksSpeaksTheSecondLanguage) {
    LocalizationManager::localizationIndex = 1;
    createWelcome(false);
    frames(110); // past the opening
    ASSERT_TRUE(pauseControl.activeSelf());
    // The opening has ended and shown the pause control again, so its hiding one frame later is
    // the welcome's work.
    welcome.sendMessage("Training");
    frames(1);
    EXPECT_FALSE(pauseControl.activeSelf());
    EXPECT_FALSE(bonus.activeSelf());
    EXPECT_TRUE(plain());
    frames(105);
    EXPECT_TRUE(bonus.activeSelf());
    EXPECT_EQ(welcomeText(), Traning::kWelcomeSecond);
    EXPECT_FALSE(pauseControl.activeSelf()) << "the welcome leaves the pause control hidden";
}

TEST_F(TraningTest, ASecondWelcomeForTheSameHeroOnlyClosesThePanel) {
    createWelcome(false);
    HeroInformation::player->settings.firstStart = false;
    frames(110);
    for (const char* welcomeKind : {"Training", "StartTrain"}) {
        SCOPED_TRACE(welcomeKind);
        bonus.setActive(true);
        training->SetExpert(true);
        welcome.sendMessage(welcomeKind);
        // 2.4 s outlasts the 2 s wait, so a welcome started by mistake would have opened the panel
        // and filled the label by now.
        frames(120);
        EXPECT_FALSE(bonus.activeSelf());
        EXPECT_TRUE(pauseControl.activeSelf());
        EXPECT_EQ(welcomeText(), "");
    }
    // StartTrain returns the sticks to normal; Training leaves them as they were.
    EXPECT_TRUE(plain());
}

TEST_F(TraningTest, TheStartingBonusPaysOnEveryCallAndTheLargerOneBecomesAnOffer) {
    createWelcome(false);
    frames(1);
    HeroInformation::player->gold = 5;
    // Gold goes from 5 to 1005, 2005 and 3005: no call is turned away as a repeat.
    for (int call = 1; call <= 3; ++call) {
        training->GetBonusGold();
        EXPECT_EQ(HeroInformation::player->gold, 5 + 1000 * call);
    }

    auto& ads = manager.addComponent<AdsManager>();
    bonus.setActive(true);
    training->GetDublleBonus();
    EXPECT_FALSE(bonus.activeSelf());
    EXPECT_EQ(ads.idEarned, AdsManager::Earned::gold);
    EXPECT_EQ(ads.amountEarned, 10000);
    EXPECT_EQ(HeroInformation::player->gold, 3005) << "the offer pays only when accepted";
    // No frame passes before the next check, so the payment has to land within this call: 3005 +
    // 10000 = 13005.
    ads.ShowAd();
    EXPECT_EQ(HeroInformation::player->gold, 13005);
}
