/*
 * Carries a blow on the hero from the first checks through to his death. PlayerDamage filters it
 * and asks blow::resolveHeroBlow for the outcome; a hit goes to SetDamage, which plays the effect,
 * lowers currentHelth and eases the health bar, and CheckDeath then decides whether Die ends the
 * run. The current hit points live here, the maximum in the shared HeroInformation::player. Die
 * lowers HeroInformation::alive, which makes PlayerDamage ignore later blows.
 */
#include "combat/PlayerHelth.h"

#include "combat/BlowRolls.h"
#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerManager.h"
#include "combat/ShieldFollowPlayer.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

namespace {

// Of the hero's common sound bank.
constexpr int kDeathSound = 1;
constexpr int kAvoidedSound = 5;
// Of the win bank.
constexpr int kDeathTune = 3;

// Null when the hub or its sound bank is absent; callers then carry on silently.
AudioManager* sounds(const PlayerManager* manager) {
    return manager ? manager->audioManager.get() : nullptr;
}

} // namespace

void PlayerHelth::onCreate() {
    playerManager = gameObject().getComponent<PlayerManager>();
}

// Without a hero record currentHelth keeps its initial 0, though the bar is still eased to full.
void PlayerHelth::start() {
    if (const PlayerClass* hero = HeroInformation::player.get()) currentHelth = hero->helth->value;
    if (PlayerManager* manager = playerManager.get())
        startRoutine(PlayerBar::UpdateValue(1.0f, manager->sliderHelth));
}

void PlayerHelth::PlayerDamage(Damage damage, int hit) {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero || !HeroInformation::alive || isResurection || HeroInformation::isSkill ||
        GameController::pause)
        return;
    AudioManager* audio = sounds(playerManager.get());
    const blow::HeroBlow result = blow::resolveHeroBlow(damage, *hero, HeroInformation::isShield);
    // A dodge ends here, whereas a block plays the same sound and goes on to CheckDeath with the
    // hit points unchanged.
    if (result.result == blow::HeroBlow::Result::dodged) {
        if (audio) audio->PlayerCommonAudio(kAvoidedSound);
        return;
    }
    if (result.result == blow::HeroBlow::Result::blocked) {
        if (audio) audio->PlayerCommonAudio(kAvoidedSound);
    } else {
        if (audio) audio->PlayerHits();
        SetDamage(hit, damage, result.main);
    }
    CheckDeath();
}

// Turns the kind of blow and its element into an index of the hits bank. With element 2, hit 0
// gives 12, hit 4 gives 5 and hit 5 gives 12. An unknown hit returns null quietly, while an index
// outside the bank also logs a warning.
engine::Ref<engine::ParticleEffect> PlayerHelth::HitEffect(int hit,
                                                           std::int32_t elementalType) const {
    const PlayerManager* manager = playerManager.get();
    const PlayerFXmanager* fx = manager ? manager->fXmanager.get() : nullptr;
    if (!fx) return nullptr;
    const std::int32_t et = elementalType;
    int entry = -1;
    switch (hit) {
    case 0:
        entry = et != 0 ? et + 10 : 0;
        break;
    case 1:
    case 3:
        // Element 0 means a plain blow here and in case 0, so it gets an entry of its own instead
        // of 0 + 10.
        entry = et != 0 ? et + 10 : 1;
        break;
    case 2:
        entry = 2;
        break;
    case 4:
        // Element 0 is not singled out in this case: it gives entry 3.
        entry = et + 3;
        break;
    case 5:
        entry = et + 10;
        break;
    case 6:
        entry = engine::Random::rangeInclusive(7, 10);
        break;
    default:
        return nullptr;
    }
    // A bank shorter than the content promises keeps the last effect rather than failing.
    if (entry < 0 || entry >= static_cast<int>(fx->hits.size())) {
        engine::Log::warning("combat: the hero's hit effect " + std::to_string(entry) +
                             " is not in his bank");
        return nullptr;
    }
    return fx->hits[static_cast<std::size_t>(entry)];
}

// When HitEffect returns null, pS still holds the effect of an earlier blow, and that one plays
// again. Before the first successful choice pS is null and the blow shows no effect.
void PlayerHelth::SetDamage(int hit, Damage damage, std::int32_t damageMain) {
    if (engine::Ref<engine::ParticleEffect> chosen = HitEffect(hit, damage.elementalType))
        pS = chosen;
    if (engine::ParticleEffect* effect = pS.get()) {
        effect->transform().setPosition(transform().position() + engine::Vec3::up());
        effect->play();
    }
    // The fixed extra loss comes on top of the main part, so even a hit whose main part is 0 costs
    // hit points.
    currentHelth = currentHelth - damageMain - blow::kHeroExtraLoss;
    const PlayerClass* hero = HeroInformation::player.get();
    // Both sides become float before dividing, since an integer quotient would drop the fraction.
    // With a maximum of 200, a first hit of main part 30 leaves 150 and a fraction of 0.75. A
    // maximum of 0 gives 0 instead of a division by zero.
    const float fraction =
        hero && hero->helth->value != 0
            ? static_cast<float>(currentHelth) / static_cast<float>(hero->helth->value)
            : 0.0f;
    if (PlayerManager* manager = playerManager.get())
        startRoutine(PlayerBar::UpdateValue(fraction, manager->sliderHelth));
}

// Exactly 0 hit points already counts as dead, and a negative rest is raised to 0 before Die runs.
void PlayerHelth::CheckDeath() {
    if (currentHelth > 0) return;
    currentHelth = 0;
    Die();
}

// Needs a hero record, since it is dereferenced without a test; PlayerDamage has checked it before
// coming here. The record's flags and alive are set before EndGame is called, so whatever that
// reads already sees the hero as dead.
void PlayerHelth::Die() {
    PlayerClass& hero = *HeroInformation::player;
    if (hero.carma == CharactersClass::Carma::negative) hero.currentDead = true;
    hero.bossMeet = false;
    ShieldFollowPlayer::StopPlay();
    HeroInformation::alive = false;
    PlayerManager* manager = playerManager.get();
    if (manager) {
        if (engine::Animator* animator = manager->animator.get()) animator->play("dead");
        // MainInput stops sampling the button once alive is false, so a held attack would
        // otherwise stay set after death.
        if (MainInput* input = manager->mainInput.get()) input->attack = false;
    }
    AudioManager* audio = sounds(manager);
    if (audio) audio->PlayerCommonAudio(kDeathSound);
    HeroInformation::EndGame();
    if (audio) audio->WinAudio(kDeathTune);
}
