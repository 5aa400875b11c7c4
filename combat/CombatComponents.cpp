#include "combat/CombatComponents.h"

#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"

void registerCombatComponents(engine::ComponentRegistry& registry) {
    // The hero's hub on "player".
    registry.add<PlayerManager>("PlayerManager")
        .field<&PlayerManager::sliderHelth>("Path of the hero's health bar; runs 0 to 1.")
        .field<&PlayerManager::sliderExperiance>("Path of the experience bar; runs 0 to 1.");
    // The hero's hit points.
    registry.add<PlayerHelth>("PlayerHelth");
}
