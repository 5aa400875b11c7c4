#pragma once
// A stop zone: a trigger volume that signals when any collider enters it (stop) and leaves it
// (go). Nothing in the game listens yet, so a stop zone changes nothing in play.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class StopEnemy : public engine::Component {
public:
    using StopEnemyDelegate = engine::Event<>;

    // A collider entered a stop zone.
    static StopEnemyDelegate StopEnemyEvent;
    // A collider left a stop zone.
    static StopEnemyDelegate GoEnemyEvents;

    // Authored with the zone; read by nothing.
    bool isEnableTrigger = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Empties both channels; registered with engine::StaticState.
    static void ResetStatics();
};
