/*
 * Copies the authored layer pairs and the trigger default into the world's PhysicsWorld, or logs a
 * warning and changes nothing when there is none.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::apply() {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) {
        Log::warning("object \"", gameObject().name(),
                     "\": physics settings in a world without a PhysicsWorld are not applied");
        return;
    }
    for (const LayerPair& p : ignoreLayerPairs)
        physics->setLayerCollision(p.a, p.b, false);
    // A pair named in both lists ends up meeting, because this loop runs second.
    for (const LayerPair& p : collideLayerPairs)
        physics->setLayerCollision(p.a, p.b, true);
    physics->queriesHitTriggers = queriesHitTriggers;
}

} // namespace engine
