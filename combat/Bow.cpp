/*
 * Holds one loaded blow and delivers it to the hero's health once for each particle collision.
 */
#include "combat/Bow.h"

#include "combat/PlayerHelth.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

void Bow::onCreate() {
    ps = gameObject().getComponent<engine::ParticleEffect>();
    player = world().find("player");
    if (engine::GameObject* hero = player.get()) playerHealth = hero->getComponent<PlayerHelth>();
}

void Bow::DamageBow(Damage d, int h) {
    // Stored before firing; particles still in flight from an earlier shot also deliver this newer
    // blow.
    damage = d;
    hit = h;
    if (engine::ParticleEffect* emitter = ps.get()) emitter->play();
}

void Bow::onParticleCollision(engine::GameObject& /*other*/) {
    if (PlayerHelth* hero = playerHealth.get()) hero->PlayerDamage(damage, hit);
}
