#pragma once
// The channels that move the enemies, chests and doors of the current room. Rooms, teleporters
// and the game controller raise them; enemy places, enemies, chests and doors subscribe while
// they are enabled, so none of them calls another directly.
//
//   EnemyEvent::DisableEvent.subscribe(this, &RandomEnemy::Disable);   // when enabled
//   EnemyEvent::EnemyEventSystem(3);                                   // raises DisableEvent

#include "platform/core/Event.h"

class EnemyEvent {
public:
    using EnemyDelegate = engine::Event<>;
    using ChestDelegate = engine::Event<bool>;
    using DoorDelegate = engine::Event<>;

    // Code 0: every enemy place puts one enemy into the room.
    static EnemyDelegate EnableEvent;
    // Code 1: the enemies stop where they are.
    static EnemyDelegate WaitEvent;
    // Code 2: the enemies chase the hero again.
    static EnemyDelegate AttackEvent;
    // Code 3: the room's enemies go away; locked chests reload.
    static EnemyDelegate DisableEvent;
    // Code 4.
    static EnemyDelegate DamageEvent;
    // Code 5.
    static EnemyDelegate DeadEvent;
    // Raised by LeftEnemy.
    static EnemyDelegate LeftEnemies;
    // Wooden chests close.
    static ChestDelegate CloseChestes;
    // Doors close.
    static DoorDelegate CloseDoor;

    // Raises the channel of code `e` (0 EnableEvent ... 5 DeadEvent); any other code does nothing.
    static void EnemyEventSystem(int e);
    // Raises CloseChestes with `b`.
    static void ChestClose(bool b);
    // Raises CloseDoor.
    static void DoorClose();
    // Raises LeftEnemies.
    static void LeftEnemy();

    // Empties every channel; registered with engine::StaticState.
    static void ResetStatics();
};
