/*
 * Turns the hero's animation events into sounds, effects and blows. The constructor binds each
 * message name to a method, and onCreate caches the PlayerManager through which sound, effect and
 * health objects are reached; where one of those is absent its part is skipped. A sword blow runs
 * from Damage through Targets to one freshly rolled packet per target. A skill runs through Skill,
 * where the two striking ones build a single packet without dice and pass it to SendSkillBlows.
 * The hero's numbers are read from HeroInformation::player at the moment of the blow, and without
 * a hero nothing is struck or healed.
 */
#include "combat/Attack.h"

#include "combat/BlowRolls.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "shell/AudioManager.h"

#include <algorithm>

namespace {

// The radius of the skill sweep toward +z.
constexpr float kForwardSweepRadius = 1.0f;

// The skills' areas.
constexpr float kGroundRadius = 3.0f;
constexpr float kBirdRadius = 2.0f;
constexpr float kBirdReach = 10.0f;
// The spell ids match the numbers under which Skill starts these two blows.
constexpr int kGroundSpell = 1;
constexpr int kBirdSpell = 2;
// Bounds both the number Skill accepts and the height table below, so a new skill needs an entry
// there too.
constexpr int kSkillCount = 5;
// How high above the hero each skill's effect is placed.
constexpr float kSkillHeight[kSkillCount] = {1.0f, 0.1f, 0.5f, 0.0f, 3.0f};

AudioManager* sounds(const PlayerManager* manager) {
    return manager ? manager->audioManager.get() : nullptr;
}

// An index outside the bank or an empty slot plays nothing. The negative test comes before the
// cast, which would turn -1 into a huge index.
void playEntry(const PlayerFXmanager::Bank& bank, int i) {
    if (i < 0 || i >= static_cast<int>(bank.size())) return;
    if (engine::ParticleEffect* effect = bank[static_cast<std::size_t>(i)].get()) effect->play();
}

const PlayerFXmanager* effects(const PlayerManager* manager) {
    return manager ? manager->fXmanager.get() : nullptr;
}

} // namespace

// "Damage" is received here with a skill number, while the same name is sent to targets with a
// ::Damage packet. Inside this class the plain name means the method, hence the leading colons on
// the type.
Attack::Attack() {
    onMessage("Begin", &Attack::Begin);
    onMessage("Steps", &Attack::Steps);
    onMessage("Damage", &Attack::Damage);
    onMessage("Skill", &Attack::Skill);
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

// The element is drawn and the slash played before any target is sought, so a swing that meets
// nothing still flashes and sounds. Without a hero or a sword even that is skipped.
void Attack::Damage(int skill) {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero || !hero->sword) return;
    const blow::SwingElement element = blow::rollSwingElement(*hero, *hero->sword);
    PlaySlash(element.slash, skill);
    // The targets are held by reference: a blow that ends one enemy must not leave the next
    // one's pointer dangling.
    for (const engine::Ref<engine::GameObject>& target : Targets(skill)) {
        // Read anew on each pass, since an earlier blow in this loop may have ended this target.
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
    // One reach serves three shapes. At 1.5, skill 2 sweeps a capsule from the hero to 1.5 along
    // +z, skill 1 a sphere of 1.5 round him, and any other value a sphere of 1.5 centred 1.5
    // ahead, which spans from his own position to 3 units in front.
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
    // A skill's blow sounds twice: the slash of its element, then skill sound 0 on top.
    if (skill > 0) audio->PlayerSkill(0);
}

std::int32_t Attack::HealGain(std::int32_t electricity, std::int32_t helth) {
    // Each step rounded to float on its own, as the game has always counted.
    const float perPoint = 0.02f * static_cast<float>(electricity);
    // Electricity 0 still heals about 4 percent of the full value, and each point adds about 2
    // percent.
    const float factor = 0.04f + perPoint;
    // The cast drops the fraction, so a product just under a whole number loses a point. Merging
    // or reordering these steps can therefore change the gain by one.
    return static_cast<std::int32_t>(factor * static_cast<float>(helth));
}

void Attack::Skill(int number) {
    // Must stay ahead of the height lookup below, which indexes the table with this number
    // unchecked.
    if (number < 0 || number >= kSkillCount) return;
    // Number 0 has no action in this chain, only its effect and sound.
    if (number == 1) GroundDamage();
    if (number == 2) Bird();
    // Only raised here; no method of this class lowers it again.
    if (number == 3) HeroInformation::isShield = true;
    if (number == 4) Heal();
    const PlayerManager* manager = playerManager.get();
    if (const PlayerFXmanager* fx = effects(manager)) {
        const auto i = static_cast<std::size_t>(number);
        // The effect bank may hold fewer entries than there are skills; the action and the sound
        // still happen then.
        if (i < fx->skills.size()) {
            if (engine::ParticleEffect* effect = fx->skills[i].get()) {
                engine::Transform& at = effect->transform();
                // The bank's own effect is moved to the hero and replayed, so a second cast takes
                // the same effect object away from where the first one left it.
                at.setPosition(transform().position() + engine::Vec3{0, kSkillHeight[i], 0});
                // Only the blast has a direction, so only its effect is turned to the hero's
                // facing.
                if (number == 2) at.setRotation(transform().rotation());
                effect->play();
            }
        }
    }
    if (AudioManager* audio = sounds(manager)) audio->PlayerSkill(number);
}

void Attack::GroundDamage() {
    const PlayerClass* hero = HeroInformation::player.get();
    const engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
    if (!hero || !physics) return;
    const std::int32_t a = hero->attack->value;
    const std::int32_t ice = hero->ice->value;
    ::Damage packet;
    // With attack 10 and ice 4 the packet holds 10 damage, 8 elemental and 14 critical; by
    // enemyLoss an enemy of armor 5 loses 10 + 8 + (14 - 5) = 27. The critical part is always
    // present, with no roll for accuracy or luck.
    packet.damage = a;
    packet.damageElemental = 2 * ice;
    packet.crit = a + ice;
    packet.isSpell = true;
    packet.spellID = kGroundSpell;
    // Collected in full before anything is sent, so the blows cannot disturb the list of colliders
    // being walked.
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (engine::Collider* c : physics->overlapSphere(transform().position(), kGroundRadius,
                                                      engine::layerBit(engine::kStrikeableLayer)))
        targets.emplace_back(&c->gameObject());
    SendSkillBlows(targets, packet);
}

void Attack::Bird() {
    const PlayerClass* hero = HeroInformation::player.get();
    const engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
    if (!hero || !physics) return;
    const std::int32_t a = hero->attack->value;
    const std::int32_t fire = hero->fire->value;
    ::Damage packet;
    // The same formula as the ground blow, with fire in place of ice.
    packet.damage = a;
    packet.damageElemental = 2 * fire;
    packet.crit = a + fire;
    packet.isSpell = true;
    packet.spellID = kBirdSpell;
    // The blast leaves from one unit toward the world's +z, whatever the hero's facing.
    const engine::Vec3 origin = transform().position() + engine::Vec3{0, 0, 1};
    std::vector<engine::Ref<engine::GameObject>> targets;
    // A hero at the origin facing +x sends the sphere from (0, 0, 1) to (10, 0, 1), reaching 2
    // units to each side of that line.
    for (const engine::PhysicsHit& hit :
         physics->sphereCastAll(origin, kBirdRadius, transform().forward(), kBirdReach,
                                engine::layerBit(engine::kStrikeableLayer)))
        targets.emplace_back(&hit.collider->gameObject());
    SendSkillBlows(targets, packet);
}

void Attack::SendSkillBlows(const std::vector<engine::Ref<engine::GameObject>>& targets,
                            const ::Damage& packet) const {
    // Every target gets the same packet; one that vanished after an earlier blow is passed over.
    for (const engine::Ref<engine::GameObject>& target : targets)
        if (engine::GameObject* object = target.get()) object->sendMessage("Damage", packet);
}

void Attack::Heal() {
    const PlayerClass* hero = HeroInformation::player.get();
    PlayerManager* manager = playerManager.get();
    PlayerHelth* helth = manager ? manager->playerHelth.get() : nullptr;
    if (!hero || !helth) return;
    const std::int32_t most = hero->helth->value;
    const std::int32_t gain = HealGain(hero->electricity->value, most);
    // Counted in 64 bits so a huge gain cannot wrap past the cap.
    const std::int64_t healed = static_cast<std::int64_t>(helth->currentHelth) + gain;
    // With 190 of 200 points and a gain of 19 the sum of 209 is cut to 200.
    helth->currentHelth = static_cast<std::int32_t>(std::min<std::int64_t>(healed, most));
    // Guards the division for the slider's fraction. The manager needs no test here, because the
    // health component was reached through it.
    if (most != 0)
        startRoutine(PlayerBar::UpdateValue(static_cast<float>(helth->currentHelth) /
                                                static_cast<float>(most),
                                            manager->sliderHelth));
}
