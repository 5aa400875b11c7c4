// The menu of the real game scene as a player meets it: the side entry of the page shown is the
// one marked, whoever turned to it; the settings page's turning and camera sliders can never
// leave the hero unable to turn or the camera pad dead, in play or after a relaunch; and its
// language control switches every text between Russian and the second language, for good.

#include "combat/MainInput.h"
#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/TouchPad.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"
#include "shell/LanguageSwitch.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class MenuScene : public gamescene::GameSceneTest {
protected:
    MenuScene() : GameSceneTest("menu-scene") {}

    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        findMenu();
    }

    void press(engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        auto* button = control->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << control->name();
        button->click();
        world->step(gamescene::kFrame);
    }
    void openMenu() { press(world->find("Pause/MenuButton")); }
    void openPage(int page) {
        press(menuUi->findChild("Window/Menu/Entry" + std::to_string(page)));
    }
    void closeMenu() { press(menuUi->findChild("Window/Close")); }

    // The entries whose "chosen" mark shows, as one string ("4"), so a wrong or double mark reads
    // plainly in a failure.
    std::string markedEntries() const {
        std::string marked;
        for (int e = 0; e < InfoPanel::kPages; ++e) {
            engine::GameObject* mark =
                menuUi->findChild("Window/Menu/Entry" + std::to_string(e) + "/Chosen");
            if (mark && mark->activeSelf()) marked += std::to_string(e);
        }
        return marked;
    }
    int shownPage() const {
        int shown = -1;
        for (std::size_t p = 0; p < panel->childCount(); ++p)
            if (panel->child(p)->activeSelf()) shown = shown < 0 ? int(p) : -2;
        return shown;
    }

    engine::Slider* slider(const char* path) const {
        engine::GameObject* o = panel->findChild(path);
        return o ? o->getComponent<engine::Slider>() : nullptr;
    }
    MainInput* input() const { return hero->getComponent<MainInput>(); }
    engine::TouchPad* cameraPad() const {
        engine::GameObject* o = world->find("Controls/CameraPad");
        return o ? o->getComponent<engine::TouchPad>() : nullptr;
    }

    // After a scene load the menu is another object.
    void findMenu() {
        menuUi = world->findIncludingInactive("MenuUi");
        ASSERT_NE(menuUi, nullptr);
        panel = menuUi->findChild("Window/InfoPanel");
        ASSERT_NE(panel, nullptr);
    }
    std::string textOf(const std::string& path) const {
        engine::GameObject* o = menuUi->findChild(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    static int stored(std::string_view key) {
        return engine::StoredSettings::current().getInt(key, -1);
    }

    engine::GameObject* menuUi = nullptr;
    engine::GameObject* panel = nullptr;
};

} // namespace

TEST_F(MenuScene, TheEntryOfThePageTheGameTurnsToIsTheOneMarked) {
    // A reward that opens the shop is the first the player sees of the menu.
    ASSERT_FALSE(menuUi->activeSelf());
    AdsManager::instance->AdInfo(AdsManager::Earned::gold, 10000);
    press(AdsManager::instance->adsInfo->findChild("Accept"));
    world->step(gamescene::kFrame); // the menu's first frame
    ASSERT_TRUE(menuUi->activeSelf());
    EXPECT_EQ(shownPage(), InfoPanel::kShopPage);
    EXPECT_EQ(markedEntries(), "4");

    // An upgrade tried without crystals turns from the upgrade page to the shop.
    openPage(1);
    EXPECT_EQ(markedEntries(), "1");
    HeroInformation::player->experiencePoint = 0;
    press(panel->findChild("Page1/List")->child(0)->child(2));
    EXPECT_EQ(shownPage(), InfoPanel::kShopPage);
    EXPECT_EQ(markedEntries(), "4");

    // The entries themselves still mark what they open.
    openPage(2);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(markedEntries(), "2");
}

TEST_F(MenuScene, TheTurningAndCameraSlidersAtTheirLowestStillTurnTheHeroAndTheCamera) {
    openMenu();
    openPage(5);
    engine::Slider* turning = slider("Page5/Audio/Turning");
    engine::Slider* camera = slider("Page5/Controls/Camera");
    ASSERT_TRUE(turning && camera && input() && cameraPad());
    // Dragged all the way to the left.
    turning->setNormalizedValue(0);
    camera->setNormalizedValue(0);
    world->step(gamescene::kFrame);
    EXPECT_GE(input()->speedRotation, 1.0f)
        << "a turn of 0 per step leaves the hero facing one way";
    EXPECT_GT(cameraPad()->horizontalSensitivity, 0.0f);
    EXPECT_GT(cameraPad()->verticalSensitivity, 0.0f);
    closeMenu();
    const float stored = HeroInformation::player->settings.joystick;
    EXPECT_GT(stored, 0.0f);

    // A hero stored with a value of 0, as an earlier build could keep him, turns on the next
    // launch, and again once the menu is opened.
    HeroInformation::player->settings.joystick = 0;
    GameController::PlayerSave();
    game.reset();
    engine::StaticState::resetAll();
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FLOAT_EQ(HeroInformation::player->settings.joystick, 0);
    findMenu();
    EXPECT_GE(input()->speedRotation, 1.0f);
    openMenu();
    openPage(5);
    world->step(gamescene::kFrame);
    EXPECT_GE(input()->speedRotation, 1.0f);
    EXPECT_GT(cameraPad()->horizontalSensitivity, 0.0f);
}

TEST_F(MenuScene, TheLanguageControlSwitchesEveryTextAndTheChoiceIsKept) {
    const int before = LocalizationManager::localizationIndex;
    openMenu();
    openPage(5);
    const std::string switchLabel = "Window/InfoPanel/Page5/Language/Switch/Label";
    EXPECT_EQ(textOf(switchLabel), LanguageSwitch::languageName(before));
    const std::string settingsCaption = textOf("Window/Menu/Entry5/Caption");
    // The hero goes with the scene: what he has is saved on the way.
    HeroInformation::player->gold = 4321;

    for (int turn = 0; turn < 2; ++turn) {
        const int expected = turn == 0 ? 1 - before : before;
        press(menuUi->findChild("Window/InfoPanel/Page5/Language/Switch"));
        seconds(2.5f); // past the opening, which hides the pause control for 2 s
        findMenu();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(LocalizationManager::localizationIndex, expected);
        EXPECT_EQ(stored(LocalizationManager::LOCALIZATION_MENU), expected);
        // Russian speaks with Russian dialogue, the second language with another one.
        EXPECT_EQ(stored(LocalizationManager::LOCALIZATION_DIALOGUE) == 0, expected == 0);
        EXPECT_EQ(HeroInformation::player->gold, 4321);
        EXPECT_FALSE(menuUi->activeSelf()) << "the scene opens again with the menu closed";
        EXPECT_FALSE(GameController::pause) << "the closed menu holds no pause: the hero moves";
        EXPECT_EQ(world->time().timeScale, 1.0f);
        openMenu();
        openPage(5);
        EXPECT_EQ(textOf(switchLabel), LanguageSwitch::languageName(expected));
        const std::string caption = textOf("Window/Menu/Entry5/Caption");
        if (expected == before)
            EXPECT_EQ(caption, settingsCaption);
        else
            EXPECT_NE(caption, settingsCaption) << "the menu reads its captions anew";
        EXPECT_NE(caption, "");
    }
}

TEST_F(MenuScene, TheMenuKeyOpensTheMenuOnlyWhereThePauseControlCouldBePressed) {
    engine::Input& input = engine::Input::current();
    auto tapEscape = [&] {
        for (bool down : {true, false}) {
            input.feed(down ? engine::InputEvent::keyPressed(engine::KeyCode::escape)
                            : engine::InputEvent::keyReleased(engine::KeyCode::escape));
            input.beginFrame(gamescene::kFrame);
            world->step(gamescene::kFrame);
        }
    };
    // The new hero's welcome is up: the key leaves the menu shut.
    engine::GameObject* welcome = world->find("Welcome/BonusPanel");
    ASSERT_NE(welcome, nullptr);
    tapEscape();
    EXPECT_FALSE(menuUi->activeSelf()) << "the welcome holds the keys";
    press(welcome->findChild("Take"));
    tapEscape();
    EXPECT_TRUE(menuUi->activeSelf());
    tapEscape();
    ASSERT_FALSE(menuUi->activeSelf());

    // Dead, behind the end panel, the key opens nothing over it.
    HeroInformation::EndGame();
    world->step(gamescene::kFrame);
    engine::GameObject* endGame = world->findIncludingInactive("EndGame");
    ASSERT_TRUE(endGame && endGame->activeInHierarchy());
    tapEscape();
    EXPECT_FALSE(menuUi->activeSelf()) << "the menu would open over the end panel";
}
