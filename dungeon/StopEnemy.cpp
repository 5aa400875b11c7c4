/*
 * Turns trigger entry and exit into two static events shared by every zone; they carry no
 * arguments, so a listener cannot tell which zone or collider raised them.
 */
#include "dungeon/StopEnemy.h"

#include "platform/core/StaticState.h"

StopEnemy::StopEnemyDelegate StopEnemy::StopEnemyEvent;
StopEnemy::StopEnemyDelegate StopEnemy::GoEnemyEvents;

namespace {
const engine::StaticReset stopEnemyStatics{"StopEnemy", engine::StaticScope::program,
                                           &StopEnemy::ResetStatics};
} // namespace

void StopEnemy::onTriggerEnter(engine::Collider&) {
    StopEnemyEvent.raise();
}

void StopEnemy::onTriggerExit(engine::Collider&) {
    GoEnemyEvents.raise();
}

void StopEnemy::ResetStatics() {
    StopEnemyEvent.clear();
    GoEnemyEvents.clear();
}
