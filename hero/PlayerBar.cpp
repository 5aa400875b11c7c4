/*
 * Adds earned experience to the hero record, decides whether it brings a new level, and eases the
 * bars toward the new state. CheckExperience changes the shared HeroInformation::player at once,
 * while the UpdateValue routines bring the sliders after it over later frames, so the numbers
 * never wait for the animation. The sliders, the health component and the sounds are reached
 * through playerManager, which onCreate must have found; without it the experience still counts
 * and only the display is skipped.
 */
#include "hero/PlayerBar.h"

#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <limits>

namespace {
// The result has no upper limit: 575 of 1150 gives 0.5, and 1380 of 1150 gives 1.2.
float fill(std::int32_t current, std::int32_t needed) {
    // A record that needs nothing more shows a full bar rather than no number at all.
    if (needed <= 0) return 1.0f;
    return static_cast<float>(current) / static_cast<float>(needed);
}
} // namespace

void PlayerBar::onCreate() {
    playerManager = gameObject().getComponent<PlayerManager>();
    if (!playerManager)
        engine::Log::warning("hero: PlayerBar on \"", gameObject().name(),
                             "\" has no PlayerManager beside it");
}

void PlayerBar::start() {
    const PlayerClass* hero = HeroInformation::player.get();
    PlayerManager* manager = playerManager.get();
    if (!hero || !manager) return;
    startRoutine(
        UpdateValue(fill(hero->currentExperience, hero->experience), manager->sliderExperiance));
}

void PlayerBar::CheckExperience(std::int32_t exp) {
    PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return;
    PlayerClass& p = *hero;
    // The first operand is widened, so the whole sum and product run in 64 bits. Room level 2,
    // dungeon level 3 and cycle 1 give (2 + 3 + 1) * 15 = 90.
    const std::int64_t bonus =
        (std::int64_t{GamePlayManager::level.currentLevel} + p.dungeonLevel + p.gameLevel) *
        kBonusPerLevel;
    p.currentExperience = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{p.currentExperience} + exp + bonus, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    PlayerManager* manager = playerManager.get();
    // Without a manager the reference is null, and UpdateValue then ends at its first check.
    engine::Ref<engine::Slider> experienceBar = manager ? manager->sliderExperiance : nullptr;
    startRoutine(UpdateValue(fill(p.currentExperience, p.experience), experienceBar));
    if (p.currentExperience < p.experience) return;

    if (manager) {
        if (AudioManager* sound = manager->audioManager.get()) sound->WinAudio(kLevelUpSound);
        if (PlayerHelth* health = manager->playerHelth.get()) health->currentHelth = p.helth->value;
        startRoutine(UpdateValue(1.0f, manager->sliderHelth));
    }
    // These steps run after the threshold test because SetExperience raises the threshold: a hero
    // at level 1 needing 1150 leaves here at level 2 needing 3450, with 0 gathered. The emptying
    // animation starts after the filling one above, so its last write stands.
    p.currentExperience = 0;
    startRoutine(UpdateValue(0.0f, experienceBar));
    p.experiencePoint += p.experiencePointBonus;
    p.SetExperience();
    HeroInformation::UpdateInformation();
}

engine::Routine PlayerBar::UpdateValue(float value, engine::Ref<engine::Slider> slider) {
    // The bar is looked up at every step, so a bar destroyed meanwhile ends the sequence quietly.
    engine::Slider* bar = slider.get();
    if (!bar) co_return;
    const float from = bar->value();
    float elapsed = 0;
    while (elapsed < kBarSeconds) {
        bar = slider.get();
        if (!bar) co_return;
        elapsed += bar->gameObject().world().time().deltaTime;
        // Interpolates from the value read at the start, not from the bar's present one, so the
        // motion is linear: from 0.2 to 0.6, half the time gives 0.4. The clamp stops a long frame
        // from overshooting.
        bar->setValue(from + (value - from) * std::clamp(elapsed / kBarSeconds, 0.0f, 1.0f));
        co_await engine::WaitFrame{};
    }
    if ((bar = slider.get())) bar->setValue(value);
}
