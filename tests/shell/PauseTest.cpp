// The opening of the game scene, the resume step, the menu and its pages, and leaving the game.
#include "hero/ObjectSerialization.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/LogCapture.h"

#include <csignal>

using namespace shelltest;

namespace {
using Journal = std::vector<std::string>;

class Pause : public ShellFixture {};

// Opens the menu as a locked skill button does.
void pressLockedSkill(engine::GameObject& pauseControl, engine::GameObject& menuUi) {
    // The event comes last, so the menu is already shown and the pause control hidden when the
    // subscribers run.
    pauseControl.setActive(false);
    menuUi.setActive(true);
    SkillButton::EventSkillButton.raise();
}
} // namespace

TEST_F(Pause, TheResumeStepRunsItsStepsInOrder) {
    // create(false) leaves the opening out, so the frame below adds nothing to the journal and the
    // two entries expected later come from the direct Pause() call.
    create(false);
    frames(1);
    // Starts from a stopped game: the "time 1" in both entries then shows that Pause() restored
    // the speed before it told its listeners.
    world.setTimeScale(0);
    controller->Pause();
    // The shield and the enemies hear it after normal speed, the pause sound and the save.
    EXPECT_EQ(journal,
              (Journal{"shield: time 1, saved, menu 2", "enemies wait: time 1, saved, menu 2"}));
    EXPECT_EQ(sounds(), (Journal{"menu 2"}));
}

TEST_F(Pause, TheOpeningResumesAtOnceAndShowsThePauseControlAfterTwoSeconds) {
    create();
    frames(1); // the first frame: Pause, then the control goes
    EXPECT_TRUE(saved());
    EXPECT_FALSE(pauseControl.activeSelf());
    EXPECT_EQ(journal.size(), 2u);

    // One frame has already run. With N = kOpeningSeconds / kFrame the total becomes 1 + (N - 2) =
    // N - 1, one frame short of the mark, where nothing may have happened yet.
    frames(int(StartGame::kOpeningSeconds / kFrame) - 2);
    EXPECT_FALSE(pauseControl.activeSelf());
    EXPECT_EQ(journal.size(), 2u);
    // Summed float frame times can put the end a little off the mark, so up to four frames are
    // allowed. The loop stops at the frame that shows the control, so the time check below
    // measures that moment.
    for (int i = 0; i < 4 && !pauseControl.activeSelf(); ++i)
        frames(1);
    EXPECT_TRUE(pauseControl.activeSelf());
    EXPECT_LT(world.time().time, StartGame::kOpeningSeconds + 0.1);
    EXPECT_EQ(journal.size(), 4u); // resumed a second time
    EXPECT_EQ(sounds(), (Journal{"menu 2", "menu 2"}));
}

TEST_F(Pause, ALockedSkillOpensTheShopWithTimeStoppedAndClosingTheMenuRestoresIt) {
    create(false);
    frames(1);
    pressLockedSkill(pauseControl, menuUi);
    // The controller resumed first (it joined first), then the panel stopped the time on page 4.
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(saved());
    // Goes through all the pages, so a page left open beside the shop fails too; the index is
    // printed to tell which one.
    for (int p = 0; p < InfoPanel::kPages; ++p)
        EXPECT_EQ(page(p).activeSelf(), p == InfoPanel::kShopPage) << p;
    EXPECT_TRUE(GameController::pause);

    // Game time grows by the scaled step. At a scale of 0 ten frames add exactly nothing, so the
    // two values can be compared for equality.
    double before = world.time().time;
    frames(10);
    EXPECT_EQ(world.time().time, before); // the game stands still

    controller->CloseMenu();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(menuUi.activeSelf());
    EXPECT_TRUE(pauseControl.activeSelf());
    EXPECT_FALSE(GameController::pause);
}

TEST_F(Pause, OnlyTheShopPageStopsTheGameTime) {
    create(false);
    frames(1);
    // Shown without the controller, so no resume step runs between the page changes and the scale
    // seen is the one the pages leave.
    menuUi.setActive(true);
    // Page 4 is left out because the other pages do not start the time again: after it, the checks
    // for 1 would fail.
    for (int p : {0, 1, 2, 3, 5}) {
        panel->SetMenuState(p);
        EXPECT_EQ(timeScale(), 1) << p;
        EXPECT_TRUE(page(p).activeSelf());
    }
    panel->SetMenuState(4);
    EXPECT_EQ(timeScale(), 0);
    panel->SetMenuState(3); // shows the artifacts and leaves the time as it is
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(page(3).activeSelf());
    EXPECT_FALSE(page(4).activeSelf());
    // Leaving the shop page did not restart the game; the resume step does.
    controller->Pause();
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(Pause, ThePauseFlagIsTrueExactlyWhileTheMenuIsShown) {
    create(false);
    frames(1);
    EXPECT_FALSE(GameController::pause);
    controller->OpenMenu();
    EXPECT_TRUE(GameController::pause);
    EXPECT_FALSE(pauseControl.activeSelf());
    controller->CloseMenu();
    EXPECT_FALSE(GameController::pause);

    // However the menu is shown or hidden: directly, or with the canvas above it.
    engine::GameObject& canvas = world.createObject("GameUI");
    // From here the menu can be hidden while its own active state stays true, so the flag has to
    // follow whether the menu is really shown and not menuUi.activeSelf().
    menuUi.setParent(&canvas);
    menuUi.setActive(true);
    EXPECT_TRUE(GameController::pause);
    canvas.setActive(false);
    EXPECT_FALSE(GameController::pause);
    canvas.setActive(true);
    EXPECT_TRUE(GameController::pause);
    // The menu goes with its parent without being hidden first, and the static flag must still
    // fall. Nothing after this may use menuUi.
    world.destroyImmediate(canvas);
    EXPECT_FALSE(GameController::pause);
}

TEST_F(Pause, AMenuInsideMenuUiStillPausesWithTheWholeMenuAndFocusesItsPages) {
    // The second argument puts the menu component's window on a child of menuUi, while the pages
    // stay outside that child. Pausing and focus must therefore work from menuUi as a whole.
    create(false, true);
    engine::GameObject& window = *menuUi.child(1);
    ASSERT_EQ(window.name(), "Window");
    engine::GameObject& pageButton = page(2).addComponent<engine::RectTransform>().gameObject();
    pageButton.addComponent<engine::Image>();
    pageButton.addComponent<engine::Button>();
    auto& ui = world.addSystem<engine::UiSystem>();
    frames(1);
    controller->OpenMenu();
    EXPECT_TRUE(GameController::pause);
    panel->SetMenuState(2);
    // Nothing has the focus yet, so the move picks a first control; the button on page 2 is the
    // one expected.
    ui.moveFocus(world, engine::UiSystem::FocusMove::down);
    ASSERT_NE(ui.focused(world), nullptr);
    EXPECT_EQ(&ui.focused(world)->gameObject(), &pageButton); // outside the menu's own window
    window.setActive(false); // a part of the menu hidden: the menu is still shown
    EXPECT_TRUE(GameController::pause);
    controller->CloseMenu();
    EXPECT_FALSE(GameController::pause);
}

TEST_F(Pause, TheMenuShowsItsButtonsAndOneStateWithTheChoiceSound) {
    create(false);
    engine::GameObject& side = world.createObject("side buttons");
    // Hidden beforehand, so that finding it active later proves the menu turned it on.
    side.setActive(false);
    menu->menuButtons.push_back(&side);
    frames(1);
    controller->OpenMenu();
    frames(1); // the menu's first frame
    EXPECT_TRUE(side.activeSelf());
    EXPECT_TRUE(menu->stateMenu[0]->activeSelf());
    EXPECT_FALSE(menu->stateMenu[1]->activeSelf());
    menu->StateButtons(1);
    EXPECT_FALSE(menu->stateMenu[0]->activeSelf());
    EXPECT_TRUE(menu->stateMenu[1]->activeSelf());
    EXPECT_EQ(sounds(), (Journal{"menu 0", "menu 0"}));
}

TEST_F(Pause, MenuKeysOpenAndCloseTheMenuThroughTheResumeStep) {
    engine::Input input;
    engine::Input::setCurrent(&input);
    create(false);
    frames(1);
    // Press and release each get a frame of their own. Without the release frame, a second tap of
    // the same key would not be a new press.
    auto tap = [&](engine::InputEvent down, engine::InputEvent up) {
        input.feed(down);
        input.beginFrame(kFrame);
        world.step(kFrame);
        input.feed(up);
        input.beginFrame(kFrame);
        world.step(kFrame);
    };
    using E = engine::InputEvent;
    using engine::GamepadButton;
    using engine::KeyCode;

    tap(E::gamepadPressed(GamepadButton::east), E::gamepadReleased(GamepadButton::east));
    EXPECT_FALSE(menuUi.activeSelf()); // B only closes

    tap(E::keyPressed(KeyCode::escape), E::keyReleased(KeyCode::escape));
    EXPECT_TRUE(menuUi.activeSelf());
    // The shop page stops the time, so the scale of 1 after the next tap has to come from the
    // closing.
    panel->SetMenuState(4);
    // Drops the entries made so far; the two counted below then belong to this closing alone.
    journal.clear();
    tap(E::keyPressed(KeyCode::escape), E::keyReleased(KeyCode::escape));
    EXPECT_FALSE(menuUi.activeSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(journal.size(), 2u); // closed through Pause

    tap(E::gamepadPressed(GamepadButton::start), E::gamepadReleased(GamepadButton::start));
    EXPECT_TRUE(menuUi.activeSelf());
    tap(E::gamepadPressed(GamepadButton::east), E::gamepadReleased(GamepadButton::east));
    EXPECT_FALSE(menuUi.activeSelf());
    // The current input is a pointer to a local object, so it is cleared before that object goes
    // out of scope.
    engine::Input::setCurrent(nullptr);
}

TEST_F(Pause, QuitSavesTheHeroAndAsksTheApplicationToQuit) {
    create(false);
    frames(1);
    // Changed in memory only. Reading 777 back through Load() at the end shows that Quit() wrote
    // the hero as it was at that moment.
    HeroInformation::player->gold = 777;
    controller->Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(sounds(), (Journal{"menu 0"}));
    ASSERT_TRUE(saved());
    EXPECT_EQ(ObjectSerialization::Load(HeroInformation::kSaveKey).player->gold, 777);
}

TEST_F(Pause, SigtermLeavesThroughQuitSoTheHeroIsSaved) {
    create(false);
    frames(1);
    // With the handlers in place SIGTERM is kept as a close request; its default action would end
    // the test process.
    engine::Application::installSignalHandlers();
    // raise() returns after the handler has run, so the check below shows that the handler itself
    // saves nothing. The save waits for deliverCloseRequest(), outside signal context, where file
    // and memory work is allowed.
    std::raise(SIGTERM);
    EXPECT_FALSE(saved());
    engine::Application::deliverCloseRequest(); // the app loop, between frames
    EXPECT_TRUE(saved());
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(sounds(), (Journal{"menu 0"}));
}

TEST_F(Pause, ADisabledControllerNoLongerAnswersTheSkillButtonOrACloseRequest) {
    create(false);
    frames(1);
    controller->setEnabled(false);
    // The event is shared by the whole program and can still be raised. An empty journal shows
    // that the disabled controller did not run its resume step.
    SkillButton::EventSkillButton.raise();
    EXPECT_TRUE(journal.empty());
    engine::Application::requestClose();
    engine::Application::deliverCloseRequest();
    EXPECT_FALSE(saved()); // nobody saved, but the application still quits
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST(GameControllerChannels, StopShieldFXRaisesStopFX) {
    int stops = 0;
    // subscribe() is given a plain function pointer here, made by the unary plus from a lambda
    // without captures. Such a lambda cannot reach the local count, so it goes through a static
    // pointer.
    static int* counter = nullptr;
    counter = &stops;
    GameController::StopFX.subscribe(+[] { ++*counter; });
    GameController::StopShieldFX();
    EXPECT_EQ(stops, 1);
}

TEST_F(Pause, TheMenuIsWorkedWithoutAMouseAndItsCloseButtonResumes) {
    engine::Input input;
    engine::Input::setCurrent(&input);
    auto& ui = world.addSystem<engine::UiSystem>();
    // The screen has the canvas's reference size, so canvas units and screen pixels match one to
    // one.
    ui.setScreenSize({400, 300});
    menuUi.addComponent<engine::Canvas>().referenceResolution = {400, 300};
    // Anchors and pivot in the lower left corner make anchoredPosition that corner: Shop spans y
    // 200 to 230 and Close 100 to 130. Shop is thus above Close, and a press of down leads from
    // one to the other.
    auto place = [&](engine::GameObject& o, float y) {
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {20, y};
        rt.sizeDelta = {100, 30};
        o.addComponent<engine::Image>();
    };
    engine::GameObject& shop = world.createObject("Shop", &menuUi);
    place(shop, 200);
    // The click names its target, method and argument, so it goes through a lookup by name and not
    // a direct call.
    shop.addComponent<engine::Button>().onClick = {{&panelObject, "SetMenuState", 4}};
    engine::GameObject& close = world.createObject("Close", &menuUi);
    place(close, 100);
    close.addComponent<engine::Button>().onClick = {{&manager, "CloseMenu", {}}};
    create(false);
    frames(1);
    auto tap = [&](engine::KeyCode key) {
        input.feed(engine::InputEvent::keyPressed(key));
        input.beginFrame(kFrame);
        world.step(kFrame);
        input.feed(engine::InputEvent::keyReleased(key));
        input.beginFrame(kFrame);
        world.step(kFrame);
    };
    using engine::KeyCode;

    tap(KeyCode::escape);
    ASSERT_TRUE(menuUi.activeSelf());
    tap(KeyCode::down);  // the first control takes the focus
    tap(KeyCode::enter); // the shop
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(page(4).activeSelf());
    // The time is stopped by now, so this also shows that the menu keeps taking keys at a scale of
    // 0.
    tap(KeyCode::down);
    tap(KeyCode::enter); // close
    EXPECT_FALSE(menuUi.activeSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(GameController::pause);
    engine::Input::setCurrent(nullptr);
}

TEST_F(Pause, TheFirstFrameFindsTheBanksAndTheMainCamerasSoundSource) {
    engine::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    auto& listener = camera.addComponent<engine::AudioSource>();
    create(false);
    // Still empty after creation, so the value found next was set by the first frame.
    EXPECT_EQ(GameController::audioListener.get(), nullptr);
    frames(1);
    EXPECT_EQ(GameController::audioListener.get(), &listener);
    EXPECT_EQ(controller->audioManager.get(), manager.getComponent<AudioManager>());
}

TEST_F(Pause, APanelShortOfPagesShowsWhatItHasAndSaysSoOnce) {
    create(false);
    // The higher page goes first, so removing it cannot shift the index of the other. Pages 0 to 3
    // remain.
    world.destroyImmediate(page(5));
    world.destroyImmediate(page(4));
    testsupport::LogCapture log;
    panel->SetMenuState(4);
    // The panel is still two pages short on this second call, but the log must keep its single
    // line: 6 - 2 = 4 pages, reported once.
    panel->SetMenuState(1);
    EXPECT_TRUE(page(1).activeSelf());
    EXPECT_FALSE(page(0).activeSelf());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("\"Panel\" has 4 pages of 6"));
}
