/*
 * Greets a new hero and plays the scene's opening. Messages and start() launch timed routines,
 * which hide the pause control, wait and then show a panel or restore the controls. The hero's
 * firstStart setting decides whether a welcome runs, and it is cleared before the wait. The
 * panel's own controls then arrive as separate messages that pay, enlarge or dismiss the bonus.
 */
#include "shell/Traning.h"

#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "shell/GameController.h"

#include <algorithm>
#include <limits>

namespace {

// The sticks go half-transparent black while highlighted and clear otherwise.
constexpr engine::Color kHighlighted{0, 0, 0, 0.5f};
constexpr engine::Color kPlain{0, 0, 0, 0};

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

Traning::Traning() {
    onMessage("SetExpert", &Traning::SetExpert);
    onMessage("GetBonusGold", &Traning::GetBonusGold);
    onMessage("GetDublleBonus", &Traning::GetDublleBonus);
    onMessage("CloseBonus", &Traning::CloseBonus);
    // Controls and animation events start the welcomes by name.
    onMessage("Training", &Traning::runTraining);
    // Training and StartTrain only return a routine, so the messages go to small wrappers that
    // pass it to startRoutine.
    onMessage("StartTrain", &Traning::runStartTrain);
}

void Traning::start() {
    startRoutine(Opening());
    // Runs beside Opening, which is the routine that shows the pause control again.
    if (greetOnStart) startRoutine(StartTrain());
}

engine::Routine Traning::Opening() {
    resume();
    showPauseControl(false);
    co_await engine::WaitSeconds{kWaitSeconds};
    resume();
    showPauseControl(true);
}

void Traning::SetExpert(bool b) {
    for (const engine::Ref<engine::Image>& stick : {leftStick, rightStick})
        if (engine::Image* image = stick.get()) image->color = b ? kHighlighted : kPlain;
    setActive(leftImage, b);
    setActive(rightImage, b);
}

// The sum is made in 64 bits and then capped: 2147483000 gold plus 1000 gives 2147483647 instead
// of wrapping round.
void Traning::GetBonusGold() {
    PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return;
    // Gold stays within the record's 32-bit field.
    hero->gold = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{hero->gold} + kBonusGold, std::numeric_limits<std::int32_t>::max()));
    HeroInformation::UpdateInformation();
}

void Traning::GetDublleBonus() {
    setActive(bonusObject, false);
    if (AdsManager* ads = AdsManager::instance.get())
        ads->AdInfo(AdsManager::Earned::gold, kDoubleBonusGold);
    else
        engine::Log::warning("Traning: no reward-offer manager for the larger bonus");
}

void Traning::CloseBonus() {
    setActive(bonusObject, false);
}

engine::Routine Traning::Training() {
    if (!firstStart()) {
        setActive(bonusObject, false);
        co_return;
    }
    // Cleared before the wait, so a second request within the two seconds finds the hero already
    // greeted and starts no second welcome.
    markStarted();
    resume();
    showPauseControl(false);
    co_await engine::WaitSeconds{kWaitSeconds};
    showWelcome();
}

// The panel is hidden first in either case. A hero greeted before also gets his sticks set back to
// plain, in case the scene left them highlighted.
engine::Routine Traning::StartTrain() {
    setActive(bonusObject, false);
    if (!firstStart()) {
        SetExpert(false);
        co_return;
    }
    markStarted();
    resume();
    showPauseControl(false);
    SetExpert(true);
    co_await engine::WaitSeconds{kWaitSeconds};
    SetExpert(false);
    showWelcome();
}

// A missing label costs only the text: the panel is already shown by then and stays open.
void Traning::showWelcome() {
    setActive(bonusObject, true);
    setActive(adButton, false);
    engine::GameObject* panel = bonusObject.get();
    engine::GameObject* holder = panel ? panel->child(kWelcomeLabel) : nullptr;
    engine::Text* label = holder ? holder->getComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::warning("Traning: the welcome panel has no text label on its fourth child");
        return;
    }
    // Index 0 selects the Russian text, and any other value the second one.
    label->text = LocalizationManager::localizationIndex == 0 ? kWelcomeRussian : kWelcomeSecond;
}

void Traning::runTraining() {
    startRoutine(Training());
}

void Traning::runStartTrain() {
    startRoutine(StartTrain());
}

void Traning::resume() {
    if (GameController* controller = gameController.get()) controller->Pause();
}

void Traning::showPauseControl(bool shown) {
    setActive(pauseObject, shown);
}

// With no hero loaded this is false, so no welcome runs and the bonus panel is hidden.
bool Traning::firstStart() const {
    return HeroInformation::player && HeroInformation::player->settings.firstStart;
}

void Traning::markStarted() {
    if (HeroInformation::player) HeroInformation::player->settings.firstStart = false;
}
