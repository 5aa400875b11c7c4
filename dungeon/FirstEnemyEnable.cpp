/*
 * Walks its direct children once and enables each enemy place, skipping children that have none.
 */
#include "dungeon/FirstEnemyEnable.h"

#include "dungeon/RandomEnemy.h"
#include "platform/core/GameObject.h"

void FirstEnemyEnable::start() {
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        RandomEnemy* place = gameObject().child(i)->getComponent<RandomEnemy>();
        re = place;
        if (!place) continue;
        place->Enable();
        // Cleared only after Enable has returned.
        place->firstEnable = false;
    }
}
