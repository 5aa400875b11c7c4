/*
 * Lets parts of the dungeon signal each other through nine static channels without knowing who
 * listens. A caller uses one of the functions, which raises the matching channel for its
 * subscribers.
 */
#include "dungeon/EnemyEvent.h"

#include "platform/core/StaticState.h"

EnemyEvent::EnemyDelegate EnemyEvent::EnableEvent;
EnemyEvent::EnemyDelegate EnemyEvent::WaitEvent;
EnemyEvent::EnemyDelegate EnemyEvent::AttackEvent;
EnemyEvent::EnemyDelegate EnemyEvent::DisableEvent;
EnemyEvent::EnemyDelegate EnemyEvent::DamageEvent;
EnemyEvent::EnemyDelegate EnemyEvent::DeadEvent;
EnemyEvent::EnemyDelegate EnemyEvent::LeftEnemies;
EnemyEvent::ChestDelegate EnemyEvent::CloseChestes;
EnemyEvent::DoorDelegate EnemyEvent::CloseDoor;

namespace {
// Subscribers leave the channels when they are disabled, so the lists are run-long state; only a
// fresh start (a test) empties them.
const engine::StaticReset enemyEventStatics{"EnemyEvent", engine::StaticScope::program,
                                            &EnemyEvent::ResetStatics};
} // namespace

// Numbers 0-5 choose the channel, so 5 raises DeadEvent; any other number, such as -1 or 6, does
// nothing.
void EnemyEvent::EnemyEventSystem(int e) {
    switch (e) {
    case 0:
        EnableEvent.raise();
        break;
    case 1:
        WaitEvent.raise();
        break;
    case 2:
        AttackEvent.raise();
        break;
    case 3:
        DisableEvent.raise();
        break;
    case 4:
        DamageEvent.raise();
        break;
    case 5:
        DeadEvent.raise();
        break;
    default:
        break;
    }
}

void EnemyEvent::ChestClose(bool b) {
    CloseChestes.raise(b);
}

void EnemyEvent::DoorClose() {
    CloseDoor.raise();
}

void EnemyEvent::LeftEnemy() {
    LeftEnemies.raise();
}

// A new channel must be added here too, or its subscribers outlive a reset. CloseChestes is
// cleared apart because its delegate passes a bool and does not fit the list's pointer type.
void EnemyEvent::ResetStatics() {
    for (EnemyDelegate* channel : {&EnableEvent, &WaitEvent, &AttackEvent, &DisableEvent,
                                   &DamageEvent, &DeadEvent, &LeftEnemies, &CloseDoor})
        channel->clear();
    CloseChestes.clear();
}
