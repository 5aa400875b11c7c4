#include "shell/GameController.h"

#include "combat/SkillButton.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "hero/SetStars.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsManager.h"
#include "shell/AudioManager.h"
#include "shell/PlayerResurection.h"

#include <algorithm>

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
constexpr int kEnemiesChase = 2;

} // namespace

GameController::GameController() {
    onMessage("Pause", &GameController::Pause);
    onMessage("Quit", &GameController::Quit);
    onMessage("OpenMenu", &GameController::OpenMenu);
    onMessage("CloseMenu", &GameController::CloseMenu);
    onMessage("Exit", &GameController::Exit);
    onMessage("Repeat", &GameController::Repeat);
    onMessage("Resurection", &GameController::Resurection);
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
    // A panel shown over the game (a leaderboard or an offer over the menu; the end panel, the
    // welcome or the dialogue over the play) answers the key first.
    const engine::UiSystem* ui = world().system<engine::UiSystem>();
    const engine::FocusScope* top = ui ? ui->focusScope(world()) : nullptr;
    const bool otherPanel =
        top && !top->gameObject().isChildOf(*menu) && &top->gameObject() != menu;
    if (menu->activeSelf()) {
        if (!otherPanel) CloseMenu();
    } else if (menuKey && !otherPanel && pauseControlShown())
        OpenMenu();
}

// The menu key does what the pause control does, and only while it could be pressed: not in
// the opening's first seconds, nor while the hero lies dead behind the end panel.
bool GameController::pauseControlShown() const {
    const engine::GameObject* control = sceneObject("Pause");
    return !control || control->activeInHierarchy();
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
    ResumeRoomFight();
}

void GameController::ResumeRoomFight() {
    // Behind the menu the game stands still; its close resumes them.
    if (pause || !GamePlayManager::isLevel || !GamePlayManager::inside || !HeroInformation::alive)
        return;
    EnemyEvent::EnemyEventSystem(kEnemiesChase);
}

void GameController::quitRequested() {
    Quit();
}

engine::GameObject* GameController::sceneObject(std::string_view name) const {
    // The menu and the pause control are switched off in turn, so inactive objects count.
    return world().findIncludingInactive(name);
}

// --- the end panel's decisions -----------------------------------------------------------------

void GameController::Exit(bool b) {
    if (!b) {
        // The sure resurrection is there once until the dungeon state is next initialised; a
        // second press (a control left shown) brings nobody back.
        if (!GamePlayManager::canResurection) return;
        PlayerSave();
        GamePlayManager::canResurection = false;
        Resurection(true);
        return;
    }
    if (AudioManager* banks = sounds()) banks->MenuAudio(kChoiceSound);
    if (HeroInformation::isShield) {
        Resurection(true);
        return;
    }
    const int a = engine::Random::rangeInclusive(1, 100);
    if (const PlayerClass* hero = HeroInformation::player.get()) {
        const std::int64_t sum = std::int64_t{hero->jesus->value} + hero->lucky->value;
        const std::int64_t chance = std::min<std::int64_t>(sum, kMostResurrectionChance);
        if (a <= chance) {
            Resurection(true);
            return;
        }
    }
    PlayerSave();
    const Level::LevelType type = GamePlayManager::level.levelType;
    auto* dungeon = gameObject().getComponent<GamePlayManager>();
    if (dungeon && (type == Level::LevelType::bossLevel || type == Level::LevelType::demonLevel ||
                    type == Level::LevelType::arena))
        dungeon->SetBossSlider(false, 0);
    if (type == Level::LevelType::demonLevel) {
        // Saved above with the level still cleared; the next save point stores the lower one.
        if (PlayerClass* hero = HeroInformation::player.get())
            hero->dungeonLevel = std::max(hero->dungeonLevel - 1, 0);
        SetStars::Set();
    }
    Resurection(false);
}

void GameController::Repeat() {
    if (AudioManager* banks = sounds()) banks->MenuAudio(kChoiceSound);
    PlayerSave();
    if (auto* dungeon = gameObject().getComponent<GamePlayManager>())
        dungeon->SetBossSlider(false, 0);
    Resurection(false);
}

void GameController::Resurection(bool b) {
    HeroInformation::Resurection();
    PlayerResurection* hero = playerResurection.get();
    if (!hero) {
        engine::Log::warning("game controller: no resurrection component on the hero");
        return;
    }
    if (b)
        hero->Resurection();
    else
        hero->NoResurection();
}

void GameController::ResetStatics() {
    pause = false;
    audioListener.reset();
    ContinueUpdateSkillButton.clear();
    PauseShieldFX.clear();
    ContinueShieldFX.clear();
    StopFX.clear();
}
