/*
 * Makes its object the crowd's avoidance focus while enabled.
 */
#include "platform/nav/NavAvoidanceFocus.h"

#include "platform/core/World.h"
#include "platform/nav/NavMeshWorld.h"

namespace engine {

void NavAvoidanceFocus::onEnable() {
    NavMeshWorld::in(world()).followAvoidanceFocus(gameObject());
}

void NavAvoidanceFocus::onDisable() {
    NavMeshWorld* nav = world().system<NavMeshWorld>();
    // Another object may have become the focus since; its claim must survive this one's disabling.
    if (nav && nav->followsAvoidanceFocus(gameObject())) nav->clearAvoidanceFocus();
}

} // namespace engine
