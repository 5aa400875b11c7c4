/*
 * Takes a skill button through locked, ready and cooling. An accepted press starts two routines
 * side by side: StartSkill holds the hero in the skill state for a fixed time, and UpdateButton
 * refills the picture and then ends the cool-down. HeroInformation::isSkill is shared by all
 * buttons, so skillRunning_ records which one has to clear it. Events about characteristics,
 * artifacts, resuming and a new game reach the button only while it is enabled.
 */
#include "combat/SkillButton.h"

#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "items/RemoveArtifacte.h"
#include "platform/anim/Animator.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

#include <algorithm>

SkillButton::DelegateButton SkillButton::EventSkillButton;

namespace {
const engine::StaticReset skillButtonStatics{"SkillButton", engine::StaticScope::program,
                                             &SkillButton::ResetStatics};

// The sound of a skill starting, of the hero's common bank.
constexpr int kSkillStartSound = 3;
constexpr float kCreatedGrey = 0.5f;
constexpr float kReady = 1.0f;
constexpr float kLocked = 0.0f;

// The menu and the pause control are switched off in turn, so inactive objects count.
engine::GameObject* sceneObject(const engine::World& world, std::string_view name) {
    return world.findIncludingInactive(name);
}
} // namespace

SkillButton::SkillButton() {
    // The button control on the same object names the press in its click bindings.
    onMessage("PressButton", &SkillButton::PressButton);
}

void SkillButton::onCreate() {
    isCoolDown = false;
    // The order of the buttons in the scene selects the animation, so moving a button among its
    // siblings changes what the hero plays.
    index = gameObject().siblingIndex();
    // The picture must be the first child. If it is missing, image stays null and SetColor and
    // SetFill do nothing.
    if (engine::GameObject* picture = gameObject().child(0))
        image = picture->getComponent<engine::Image>();
    SetColor(kCreatedGrey);
    const engine::World& w = world();
    if (engine::GameObject* manager = sceneObject(w, "GameManager")) {
        gameManager = manager;
        audioManager = manager->getComponent<AudioManager>();
    }
    if (engine::GameObject* player = sceneObject(w, "player"))
        playerManager = player->getComponent<PlayerManager>();
    menu = sceneObject(w, "MenuUi");
    pause = sceneObject(w, "Pause");
}

void SkillButton::start() {
    // Worked out before CheckButton(false), which shows isRequire as it stands and does not
    // compare the characteristic again.
    isRequire = RequiredValue() >= valueSkillRequire;
    CheckButton(false);
}

void SkillButton::onEnable() {
    HeroInformation::SetButton.subscribe(this, &SkillButton::CheckButton);
    GameController::ContinueUpdateSkillButton.subscribe(this, &SkillButton::ContinueUpdateButton);
    HeroInformation::nullButton.subscribe(this, &SkillButton::NullButton);
    RemoveArtifacte::removeArtifacte.subscribe(this, &SkillButton::CheckArtifacte);
    // Hidden mid cool-down (the menu hides the bar): the fill goes on from where it stood.
    if (isCoolDown) ContinueUpdateButton();
}

void SkillButton::onDisable() {
    HeroInformation::SetButton.unsubscribe(this, &SkillButton::CheckButton);
    GameController::ContinueUpdateSkillButton.unsubscribe(this, &SkillButton::ContinueUpdateButton);
    HeroInformation::nullButton.unsubscribe(this, &SkillButton::NullButton);
    RemoveArtifacte::removeArtifacte.unsubscribe(this, &SkillButton::CheckArtifacte);
    // Hiding the button ends its sequences; the skill's would have ended the skill state, and the
    // hero would stay unsteerable, unhurtable and every button dead from then on.
    if (skillRunning_) {
        skillRunning_ = false;
        HeroInformation::isSkill = false;
    }
}

// The first test covers locked buttons too, so during a skill, a pause, a cool-down or after death
// a press does not open the menu either.
void SkillButton::PressButton() {
    if (HeroInformation::isSkill || GameController::pause || isCoolDown || !HeroInformation::alive)
        return;
    if (isRequire) {
        if (AudioManager* audio = audioManager.get()) audio->PlayerCommonAudio(kSkillStartSound);
        // Both flags are raised before the routines start, so a second press in the same frame is
        // already refused.
        isCoolDown = true;
        HeroInformation::isSkill = true;
        SetColor(kLocked);
        // The picture must be emptied before UpdateButton starts: that routine begins at the
        // current fill, and with a full picture it would end the cool-down at once.
        SetFill(0.0f);
        startRoutine(StartSkill());
        startRoutine(UpdateButton(1.0f, true));
        return;
    }
    // The panels are switched before the event is raised, so listeners that subscribe when the
    // menu becomes active can already hear it.
    if (engine::GameObject* control = pause.get()) control->setActive(false);
    if (engine::GameObject* panel = menu.get()) panel->setActive(true);
    EventSkillButton.raise();
}

// With true it can unlock but does not lock again, and an unlocked button is left alone, so a
// running cool-down is not disturbed. With false an unlocked button is made ready at once,
// whatever remained of its cool-down.
void SkillButton::CheckButton(bool isNew) {
    if (isNew) {
        if (isRequire) return;
        if (RequiredValue() >= valueSkillRequire) {
            SetColor(kReady);
            isRequire = true;
        } else {
            SetColor(kLocked);
        }
        return;
    }
    if (isRequire) {
        // Filling the picture also ends a running UpdateButton, whose loop continues only while
        // the fill is below its target.
        SetFill(1.0f);
        isCoolDown = false;
        SetColor(kReady);
    } else {
        SetColor(kLocked);
    }
}

// The requirement itself is not consulted: with a requirement of 5, a characteristic that falls
// from 8 to 3 leaves the skill unlocked.
void SkillButton::CheckArtifacte() {
    if (RequiredValue() != 0) return;
    isRequire = false;
    SetColor(kLocked);
    SetFill(1.0f);
    isCoolDown = false;
}

void SkillButton::NullButton() {
    stopAllRoutines();
    // The stopped sequence would have ended the skill state; without this the hero would stay
    // unhurtable and unsteerable and every button dead for the whole new game.
    if (skillRunning_) {
        skillRunning_ = false;
        HeroInformation::isSkill = false;
    }
    // Stricter than CheckArtifacte: a value below the requirement locks the skill, even if it is
    // not 0.
    if (RequiredValue() < valueSkillRequire) {
        isRequire = false;
        SetColor(kLocked);
        SetFill(1.0f);
        isCoolDown = false;
    }
}

void SkillButton::ContinueUpdateButton() {
    if (isCoolDown) startRoutine(UpdateButton(1.0f, false));
}

void SkillButton::ResetStatics() {
    EventSkillButton.clear();
}

// A missing hero, a position past the end of his list or an empty entry counts as 0, which keeps a
// skill locked unless its requirement is 0 or less.
std::int32_t SkillButton::RequiredValue() const {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return 0;
    const auto at = static_cast<std::size_t>(skillRequire);
    if (at >= hero->characterList.size() || !hero->characterList[at]) return 0;
    return hero->characterList[at]->value;
}

void SkillButton::SetColor(float grey) {
    if (engine::Image* picture = image.get()) picture->color = engine::Color{grey, grey, grey, 1};
}

void SkillButton::SetFill(float fill) {
    if (engine::Image* picture = image.get()) picture->setFillAmount(fill);
}

// The wait runs even when there is no animator to play on. The two lines after it run only if the
// routine is not stopped first, which is why onDisable and NullButton clear the same flags
// themselves.
engine::Routine SkillButton::StartSkill() {
    skillRunning_ = true;
    if (PlayerManager* manager = playerManager.get())
        if (engine::Animator* animator = manager->animator.get())
            animator->play(anim[static_cast<std::size_t>(index) % anim.size()]);
    co_await engine::WaitSeconds{kSkillSeconds};
    skillRunning_ = false;
    HeroInformation::isSkill = false;
}

// Raises the fill in a straight line from where it stands to value, one step per frame. On a first
// run with a coolDown of 8, the fill is 0.25 after 2 seconds. However the loop ends, isCoolDown is
// cleared and the picture turns white.
engine::Routine SkillButton::UpdateButton(float value, bool first) {
    const float f0 = image ? image->fillAmount() : value;
    float elapsed = 0;
    const float total = first ? coolDown : value + coolDown;
    // The picture is tested again on each pass, because it may disappear while the routine waits
    // for the next frame.
    while (image && image->fillAmount() < value && elapsed < total) {
        // A paused frame adds no time but still waits, so the fill stands still and the routine
        // stays alive.
        if (!GameController::pause) {
            elapsed += world().time().deltaTime;
            // The last frame can carry elapsed past total; the clamp then lands the fill on value
            // and not beyond it.
            const float t = total > 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
            image->setFillAmount(f0 + (value - f0) * t);
        }
        co_await engine::WaitFrame{};
    }
    isCoolDown = false;
    SetColor(kReady);
}
