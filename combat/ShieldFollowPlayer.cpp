/*
 * Keeps the shield's particle effect in step with HeroInformation::isShield. While that flag is
 * up, update moves the effect to the hero, and the GameController events freeze and resume it; the
 * particle system's stop callback lowers the flag. Nothing here raises it. The effect is held in a
 * static reference, filled by start, so that StopPlay works without an instance.
 */
#include "combat/ShieldFollowPlayer.h"

#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/GameController.h"

engine::Ref<engine::ParticleEffect> ShieldFollowPlayer::particleSystem;

namespace {
const engine::StaticReset shieldStatics{"ShieldFollowPlayer", engine::StaticScope::program,
                                        &ShieldFollowPlayer::ResetStatics};
} // namespace

// Paired with onDisable, so the events do not call a component that is disabled.
void ShieldFollowPlayer::onEnable() {
    GameController::ContinueShieldFX.subscribe(this, &ShieldFollowPlayer::ContinueFX);
    GameController::PauseShieldFX.subscribe(this, &ShieldFollowPlayer::PauseFX);
}

void ShieldFollowPlayer::onDisable() {
    GameController::ContinueShieldFX.unsubscribe(this, &ShieldFollowPlayer::ContinueFX);
    GameController::PauseShieldFX.unsubscribe(this, &ShieldFollowPlayer::PauseFX);
}

void ShieldFollowPlayer::start() {
    player = world().find("player");
    particleSystem = gameObject().getComponent<engine::ParticleEffect>();
}

void ShieldFollowPlayer::update() {
    if (!HeroInformation::isShield) return;
    if (engine::GameObject* hero = player.get())
        transform().setPosition(hero->transform().position());
}

void ShieldFollowPlayer::onParticleSystemStopped() {
    HeroInformation::isShield = false;
}

// With the shield down there is nothing to freeze, and psTime keeps its earlier value.
void ShieldFollowPlayer::PauseFX() {
    if (!HeroInformation::isShield) return;
    engine::ParticleEffect* effect = particleSystem.get();
    if (!effect) return;
    // The cast drops the fraction: an effect stopped at 3.7 seconds stores 3.
    psTime = static_cast<std::int32_t>(effect->time());
    effect->pause();
}

void ShieldFollowPlayer::ContinueFX() {
    if (!HeroInformation::isShield) return;
    engine::ParticleEffect* effect = particleSystem.get();
    if (!effect) return;
    effect->setTime(static_cast<float>(kEffectSeconds - psTime));
    effect->play();
}

// Before start has run, or after ResetStatics, the reference is null and the call does nothing.
void ShieldFollowPlayer::StopPlay() {
    if (engine::ParticleEffect* effect = particleSystem.get()) effect->stop();
}

// A static reference outlives the component that filled it, so it has to be emptied separately.
void ShieldFollowPlayer::ResetStatics() {
    particleSystem.reset();
}
