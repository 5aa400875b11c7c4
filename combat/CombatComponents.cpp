/*
 * Binds the names that scene files use to the combat classes and lists, for part of them, the
 * members a scene may set, each with a help text. The one function fills the registry it is given
 * and keeps nothing itself. Members are bound by pointer, so a renamed or removed member stops the
 * build, while component names and help texts are plain strings that the compiler cannot check
 * against the scenes. The pointers need complete classes, hence the component headers included
 * here.
 */
#include "combat/CombatComponents.h"

#include "combat/Attack.h"
#include "combat/Bow.h"
#include "combat/CameraRotate.h"
#include "combat/EnemyAttack.h"
#include "combat/EnemyDamage.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/Fire.h"
#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "combat/ShieldFollowPlayer.h"
#include "combat/SkillButton.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

// A component's quoted name is its contract with the scenes: the class can be renamed as long as
// the string stays. A member that is not listed cannot be set through this registry;
// CameraRotate's rotationVelocity, clickingButton and isZoomed are left out in this way and start
// from what the class gives them. Numbers in brackets in the help texts are copies, such as 22 for
// zoom and 40 for normal, so a default changed in a header needs its text changed too.
void registerCombatComponents(engine::ComponentRegistry& registry) {
    // The hero's input on "player".
    registry.add<MainInput>("MainInput")
        .field<&MainInput::crossInput>(
            "Reads the touch-pad input layer's axes instead of the on-screen stick.")
        .field<&MainInput::joystick>("Path of the on-screen stick.")
        .field<&MainInput::speedRotation>(
            "Largest turn per physics step, in radians; the stored settings replace it when the "
            "game scene loads.")
        .field<&MainInput::skillButtons>(
            "Paths of the five skill buttons, pressed by the input buttons \"Skill1\" to "
            "\"Skill5\" (keys 1-5).");
    // The hero's hub on "player".
    registry.add<PlayerManager>("PlayerManager")
        .field<&PlayerManager::sliderHelth>("Path of the hero's health bar; runs 0 to 1.")
        .field<&PlayerManager::sliderExperiance>("Path of the experience bar; runs 0 to 1.");
    // The hero's sword.
    registry.add<Attack>("Attack")
        .field<&Attack::distanceAttack>("Reach of the sword sweep, in world units (1.5).")
        .field<&Attack::layerMask>(
            "Physics layers the sweep strikes, as a bit mask (4096: the strikeable layer 12).");
    // An enemy's hub, its view of the hero and its blows.
    registry.add<EnemyScript>("EnemyScript")
        .field<&EnemyScript::enemyType>(
            "Kind of enemy: skelet, archer, monster, lich, boss or demon.")
        .field<&EnemyScript::boss>(
            "Which boss: None, Ogre, Golem (ice), Mino (light) or Ifrit (fire).")
        .field<&EnemyScript::bow>(
            "Paths of the projectile emitters, by magic: none, fire, ice, light, dead; empty "
            "for enemies that do not shoot.")
        .field<&EnemyScript::skillScript>("Path of the emitter of the enemy's skill projectile.");
    // The banks a room's enemy group shares, on its parent.
    registry.add<EnemyManager>("EnemyManager")
        .field<&EnemyManager::chestBoss>(
            "Paths of the dropped chests: 0 a monster's or lich's, 1 a boss's.")
        .field<&EnemyManager::generalEffects>(
            "Paths of effects: 0 gold burst, 1 and 2 skull and bones, 3 an enemy's skill flash.")
        .field<&EnemyManager::hitParticle>("Path of the plain hit effect (entry 0).")
        .field<&EnemyManager::magicHit>("Paths of the elemental hits by the hero's element, 0-3.")
        .field<&EnemyManager::spellHit>("Paths of the skill hits: 0 ground skill, 1 bird skill.")
        .field<&EnemyManager::bossExpl>("Paths of explosions: 0-2 bosses, 3 the demon.");
    // An enemy's projectile emitter.
    // The orbit camera.
    registry.add<CameraRotate>("CameraRotate")
        .field<&CameraRotate::cam>("Path of the camera's object.")
        .field<&CameraRotate::zoom>("Field of view when zoomed in, in degrees (22).")
        .field<&CameraRotate::normal>("Field of view otherwise, in degrees (40).")
        .field<&CameraRotate::smooth>("How fast the field of view follows, per second (5).")
        .field<&CameraRotate::pivot>("The point the camera looks at.");
    // An emitter has no authored members here. EnemyScript names the emitters by path, and
    // EnemyAttack loads each blow into one through DamageBow.
    registry.add<Bow>("Bow");
    // Only the switch is authored. The distance that EnemyAttack compares with the enemy's reach
    // is run-time state and stays unlisted.
    registry.add<EnemyState>("EnemyState")
        .field<&EnemyState::isStop>(
            "Attack animations' StartAction events play the state they name.");
    // A standing fire; its trigger volume burns the hero.
    registry.add<Fire>("Fire");
    // Needs no authored paths, because it looks up EnemyScript on its own object when created; the
    // two must therefore sit on the same object.
    registry.add<EnemyAttack>("EnemyAttack");
    // Also expects EnemyScript on its own object, and finds the dungeon manager by the object name
    // "GameManager". The enemy's place among its siblings matters as well, since it picks a boss's
    // explosion.
    registry.add<EnemyDamage>("EnemyDamage");
    // The hero's hit points.
    registry.add<PlayerHelth>("PlayerHelth");
    // The hero's effect banks.
    registry.add<PlayerFXmanager>("PlayerFXmanager")
        .field<&PlayerFXmanager::hits>(
            "Paths of the effects of blows on the hero: 0 plain, 1 heavy, 2 stab, 3-6 elemental "
            "strikes, 7-10 bursts, 11-14 the enemy's element.")
        .field<&PlayerFXmanager::magicHits>("Paths of elemental hit effects; not played.")
        .field<&PlayerFXmanager::slashes>(
            "Paths of the sword slashes: 0 plain, 1-4 fire, ice, electricity, death.")
        .field<&PlayerFXmanager::skills>("Paths of the five skills' effects, 0-4.")
        .field<&PlayerFXmanager::common>(
            "Paths of the hero's other effects: 0 resurrection, 2 boss slain, 3 demon slain, 4 "
            "a swing starts.");
    // A skill button of the HUD; its button control calls PressButton.
    registry.add<SkillButton>("SkillButton")
        .field<&SkillButton::skillRequire>(
            "Characteristic that unlocks the skill: fire, ice, electricity or dead.")
        .field<&SkillButton::valueSkillRequire>("Value of it from which the skill is unlocked.")
        .field<&SkillButton::coolDown>("Cool-down in seconds of game time.");
    // The shield effect, which keeps to the hero while the shield is up.
    registry.add<ShieldFollowPlayer>("ShieldFollowPlayer");
}
