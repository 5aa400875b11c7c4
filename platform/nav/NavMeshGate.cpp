/*
 * Supplies the gate's box to navmesh builds and, while enabled, keeps NavMeshWorld informed of its
 * state.
 */
#include "platform/nav/NavMeshGate.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshWorld.h"

namespace engine {

void NavMeshGate::setClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    // A sleeping gate only remembers the state; onEnable registers it later.
    if (!isActiveAndEnabled()) return;
    if (NavMeshWorld* nav = world().system<NavMeshWorld>()) nav->applyGate(*this);
}

void NavMeshGate::appendTo(NavGeometry& geometry) const {
    geometry.addGate(transform().localToWorldMatrix() * Mat4::translation(center), size);
}

Mat4 NavMeshGate::worldBox() const {
    // Halved because the unit cube is 2 wide: size 2.6 scales by 1.3.
    return transform().localToWorldMatrix() * Mat4::translation(center) *
           Mat4::scaling(size * 0.5f);
}

void NavMeshGate::onEnable() {
    NavMeshWorld::in(world()).addGate(*this);
}

void NavMeshGate::onDisable() {
    if (NavMeshWorld* nav = world().system<NavMeshWorld>()) nav->removeGate(*this);
}

} // namespace engine
