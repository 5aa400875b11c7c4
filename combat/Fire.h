#pragma once
// A standing fire with a trigger volume. Whatever stays inside burns the hero once every quarter
// second of game time, harder the deeper the run; nothing burns while he travels through a
// teleporter. Which colliders can enter the volume is left to its trigger layers.

#include "combat/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class AudioManager;
class PlayerManager;

class Fire : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerManager> playerManager;
    // A burn is in progress: no other starts until its quarter second is over.
    bool isFire = false;
    // The last burn packet.
    Damage damageStruct;
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<AudioManager> audioManager;

    void start() override;
    void onTriggerStay(engine::Collider& other) override;

private:
    engine::Routine FireDamage();
};
