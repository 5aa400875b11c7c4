#include "shell/GameController.h"

#include "combat/SkillButton.h"
#include "dungeon/EnemyEvent.h"
#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsManager.h"
#include "shell/AudioManager.h"

bool GameController::pause = false;
engine::Ref<engine::AudioSource> GameController::audioListener;
GameController::SkillButton1 GameController::ContinueUpdateSkillButton;
GameController::SkillButton1 GameController::PauseShieldFX;
GameController::SkillButton1 GameController::ContinueShieldFX;
GameController::SkillButton1 GameController::StopFX;

namespace {
const engine::StaticReset controllerStatics{"GameController", engine::StaticScope::program,
                                            &GameController::ResetStatics};

// Menu sounds: 0 a choice in a menu (also quitting), 2 the resume step.
constexpr int kChoiceSound = 0;
constexpr int kPauseSound = 2;
// The enemies' wait event.
constexpr int kEnemiesWait = 1;

} // namespace

GameController::GameController() {
    onMessage("Pause", &GameController::Pause);
    onMessage("Quit", &GameController::Quit);
    onMessage("OpenMenu", &GameController::OpenMenu);
    onMessage("CloseMenu", &GameController::CloseMenu);
}

void GameController::start() {
    audioManager = gameObject().getComponent<AudioManager>();
    ads = gameObject().getComponent<AdsManager>();
    audioListener.reset();
    if (engine::Camera* camera = engine::Camera::main(world()))
        audioListener = camera->gameObject().getComponent<engine::AudioSource>();
}

void GameController::onEnable() {
    SkillButton::EventSkillButton.subscribe(this, &GameController::Pause);
    engine::Application::closeRequested.subscribe(this, &GameController::quitRequested);
}

void GameController::onDisable() {
    SkillButton::EventSkillButton.unsubscribe(this, &GameController::Pause);
    engine::Application::closeRequested.unsubscribe(this, &GameController::quitRequested);
}

void GameController::update() {
    const engine::Input& input = engine::Input::current();
    bool menuKey = input.buttonDown("Menu");
    bool cancel = input.buttonDown("Cancel");
    if (!menuKey && !cancel) return;
    engine::GameObject* menu = sceneObject("MenuUi");
    if (!menu) return;
    if (menu->activeSelf()) {
        // A panel opened over the menu (a leaderboard, an offer) answers the key first.
        const engine::UiSystem* ui = world().system<engine::UiSystem>();
        const engine::FocusScope* top = ui ? ui->focusScope(world()) : nullptr;
        if (top && !top->gameObject().isChildOf(*menu) && &top->gameObject() != menu) return;
        CloseMenu();
    } else if (menuKey)
        OpenMenu();
}

AudioManager* GameController::sounds() {
    // The opening may resume the game before this controller's own first frame has run.
    if (!audioManager) audioManager = gameObject().getComponent<AudioManager>();
    return audioManager.get();
}

void GameController::Pause() {
    world().setTimeScale(1);
    if (AudioManager* banks = sounds()) banks->MenuAudio(kPauseSound);
    PlayerSave();
    PauseShieldFX.raise();
    EnemyEvent::EnemyEventSystem(kEnemiesWait);
}

void GameController::Quit() {
    if (AudioManager* banks = sounds()) banks->MenuAudio(kChoiceSound);
    PlayerSave();
    engine::Application::requestQuit();
}

void GameController::PlayerSave() {
    if (!HeroInformation::player) return;
    ObjectSerialization::Save(HeroInformation::kSaveKey, *HeroInformation::player);
}

void GameController::StopShieldFX() {
    StopFX.raise();
}

void GameController::OpenMenu() {
    if (engine::GameObject* control = sceneObject("Pause")) control->setActive(false);
    if (engine::GameObject* menu = sceneObject("MenuUi")) menu->setActive(true);
}

void GameController::CloseMenu() {
    if (engine::GameObject* menu = sceneObject("MenuUi")) menu->setActive(false);
    if (engine::GameObject* control = sceneObject("Pause")) control->setActive(true);
    Pause();
}

void GameController::quitRequested() {
    Quit();
}

engine::GameObject* GameController::sceneObject(std::string_view name) const {
    // The menu and the pause control are switched off in turn, so inactive objects count.
    return world().findIncludingInactive(name);
}

void GameController::ResetStatics() {
    pause = false;
    audioListener.reset();
    ContinueUpdateSkillButton.clear();
    PauseShieldFX.clear();
    ContinueShieldFX.clear();
    StopFX.clear();
}
