#include "combat/CombatComponents.h"

#include "combat/Attack.h"
#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"

void registerCombatComponents(engine::ComponentRegistry& registry) {
    // The hero's input on "player".
    registry.add<MainInput>("MainInput")
        .field<&MainInput::crossInput>(
            "Reads the touch-pad input layer's axes instead of the on-screen stick.")
        .field<&MainInput::joystick>("Path of the on-screen stick.")
        .field<&MainInput::speedRotation>(
            "Largest turn per physics step, in radians; the stored settings replace it when the "
            "game scene loads.");
    // The hero's hub on "player".
    registry.add<PlayerManager>("PlayerManager")
        .field<&PlayerManager::sliderHelth>("Path of the hero's health bar; runs 0 to 1.")
        .field<&PlayerManager::sliderExperiance>("Path of the experience bar; runs 0 to 1.");
    // The hero's sword.
    registry.add<Attack>("Attack")
        .field<&Attack::distanceAttack>("Reach of the sword sweep, in world units (1.5).")
        .field<&Attack::layerMask>(
            "Physics layers the sweep strikes, as a bit mask (4096: the strikeable layer 12).");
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
}
