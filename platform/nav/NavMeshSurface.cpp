#include "platform/nav/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshWorld.h"

namespace engine {

NavGeometry NavMeshSurface::gather(World& world) const {
    NavGeometry geometry;
    std::vector<NavMeshSource*> sources =
        childrenOnly ? gameObject().getComponentsInChildren<NavMeshSource>()
                     : world.findComponents<NavMeshSource>();
    for (const NavMeshSource* source : sources)
        if (source->enabled() && !source->gameObject().destroyed()) source->appendTo(geometry);
    return geometry;
}

bool NavMeshSurface::buildFrom(World& world) {
    NavMeshWorld& nav = NavMeshWorld::in(world);
    nav.setSettings(settings);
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
