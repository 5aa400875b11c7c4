#include "combat/Attack.h"

#include "combat/BlowRolls.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "shell/AudioManager.h"

namespace {

// The radius of the skill sweep toward +z.
constexpr float kForwardSweepRadius = 1.0f;

AudioManager* sounds(const PlayerManager* manager) {
    return manager ? manager->audioManager.get() : nullptr;
}

void playEntry(const PlayerFXmanager::Bank& bank, int i) {
    if (i < 0 || i >= static_cast<int>(bank.size())) return;
    if (engine::ParticleEffect* effect = bank[static_cast<std::size_t>(i)].get()) effect->play();
}

const PlayerFXmanager* effects(const PlayerManager* manager) {
    return manager ? manager->fXmanager.get() : nullptr;
}

} // namespace

Attack::Attack() {
    onMessage("Begin", &Attack::Begin);
    onMessage("Steps", &Attack::Steps);
    onMessage("Damage", &Attack::Damage);
}

void Attack::onCreate() {
    playerManager = gameObject().getComponent<PlayerManager>();
}

void Attack::Begin() {
    const PlayerManager* manager = playerManager.get();
    if (AudioManager* audio = sounds(manager)) audio->PlayerCommonAudio(kSwingSound);
    if (const PlayerFXmanager* fx = effects(manager)) playEntry(fx->common, kSwingFlash);
}

void Attack::Steps() {
    if (AudioManager* audio = sounds(playerManager.get())) audio->PlayerSteps();
}

void Attack::Damage(int skill) {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero || !hero->sword) return;
    const blow::SwingElement element = blow::rollSwingElement(*hero, *hero->sword);
    PlaySlash(element.slash, skill);
    // The targets are held by reference: a blow that ends one enemy must not leave the next
    // one's pointer dangling.
    for (const engine::Ref<engine::GameObject>& target : Targets(skill)) {
        engine::GameObject* object = target.get();
        if (!object) continue;
        object->sendMessage("Damage", blow::rollHeroBlow(*hero, *hero->sword, element, skill));
    }
}

std::vector<engine::Ref<engine::GameObject>> Attack::Targets(int skill) const {
    std::vector<engine::Ref<engine::GameObject>> out;
    const engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return out;
    const engine::Vec3 p = transform().position();
    const float r = distanceAttack;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    std::vector<engine::Collider*> found;
    if (skill == 2)
        found = physics->overlapCapsule(p, p + engine::Vec3{0, 0, r}, kForwardSweepRadius, mask);
    else if (skill == 1)
        found = physics->overlapSphere(p, r, mask);
    else
        found = physics->overlapSphere(p + transform().forward() * r, r, mask);
    out.reserve(found.size());
    for (engine::Collider* c : found)
        out.emplace_back(&c->gameObject());
    return out;
}

void Attack::PlaySlash(int slash, int skill) const {
    const PlayerManager* manager = playerManager.get();
    if (const PlayerFXmanager* fx = effects(manager)) playEntry(fx->slashes, slash);
    AudioManager* audio = sounds(manager);
    if (!audio) return;
    audio->PlayerSlash(slash);
    if (skill > 0) audio->PlayerSkill(0);
}
