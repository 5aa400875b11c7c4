#include "platform/nav/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGate.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/Collider.h"

#include <vector>

namespace engine {

namespace {

// A collider's shape as the navmesh sees it. Boxes (and the boxes around spheres and capsules)
// are also filled solid, so a wall standing on a walkable floor leaves no floor inside itself;
// a mesh gives only its triangles.
void appendCollider(const Collider& collider, NavGeometry& geometry) {
    bool walkable = collider.navigation == Collider::Navigation::walkable;
    if (auto box = collider.worldBox()) {
        geometry.addBox(box->toWorld(), box->size, walkable);
        return;
    }
    std::vector<Vec3> corners;
    collider.appendWorldTriangles(corners);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        geometry.addTriangle(corners[i], corners[i + 1], corners[i + 2], walkable);
}

bool takesPart(const Collider& collider) {
    return collider.navigation != Collider::Navigation::none && !collider.isTrigger &&
           collider.enabled() && !collider.gameObject().destroyed();
}

} // namespace

NavGeometry NavMeshSurface::gather(World& world) const {
    NavGeometry geometry;
    std::vector<NavMeshSource*> sources =
        childrenOnly ? gameObject().getComponentsInChildren<NavMeshSource>()
                     : world.findComponents<NavMeshSource>();
    for (const NavMeshSource* source : sources)
        if (source->enabled() && !source->gameObject().destroyed()) source->appendTo(geometry);
    std::vector<Collider*> colliders = childrenOnly
                                           ? gameObject().getComponentsInChildren<Collider>()
                                           : world.findComponents<Collider>();
    for (const Collider* collider : colliders)
        if (takesPart(*collider)) appendCollider(*collider, geometry);
    // Gates on sleeping objects too: their floor must be its own when they wake and shut.
    std::vector<NavMeshGate*> gates = childrenOnly
                                          ? gameObject().getComponentsInChildren<NavMeshGate>(true)
                                          : world.findComponents<NavMeshGate>(true);
    for (const NavMeshGate* gate : gates)
        if (!gate->gameObject().destroyed()) gate->appendTo(geometry);
    return geometry;
}

bool NavMeshSurface::buildFrom(World& world) {
    NavMeshWorld& nav = NavMeshWorld::in(world);
    nav.setSettings(settings);
    // Room for every agent of the scene, those switched off until a fight starts among them.
    nav.reserveAgents(world.findComponents<NavMeshAgent>(true).size());
    if (!nav.build(gather(world))) return false;
    builtGeneration_ = nav.generation();
    return true;
}

void NavMeshSurface::onEnable() {
    if (buildOnEnable) buildFrom(world());
}

void NavMeshSurface::onDisable() {
    NavMeshWorld* nav = world().system<NavMeshWorld>();
    if (nav && builtGeneration_ != 0 && nav->generation() == builtGeneration_) nav->clear();
    builtGeneration_ = 0;
}

} // namespace engine
