/*
 * Contact with a collider tagged "Player" latches the count, which update then advances until it
 * fires and starts over.
 */
#include "dungeon/enemyTimer.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"

void enemyTimer::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) isHere = true;
}

void enemyTimer::update() {
    if (!isHere) return;
    enemytimer += world().time().deltaTime;
    if (enemytimer < kPeriod) return;
    // Time past the period is dropped, not carried over.
    enemytimer = 0;
    if (engine::GameObject* o = enemyOBJ.get()) o->setActive(false);
}
