#pragma once
// The scene's navmesh: gathers every NavMeshSource of the world and every collider whose
// `navigation` is walkable or obstacle (or only those below this object) and builds the world's
// navmesh from them with this surface's agent and voxel settings. A walkable collider's surfaces
// are walked on where they are no steeper than agentMaxSlope; an obstacle's only block. Triggers,
// disabled colliders and colliders on inactive objects are left out; whether a collider is
// static is the author's business (the mesh is made from where it stands at the build). Boxes,
// spheres and capsules are filled solid; a mesh collider gives only its triangles, so a closed
// mesh used as an obstacle on a walkable floor may keep a patch of floor inside itself. Every
// NavMeshGate's box (on active objects or not) gets floor polygons of its own. It builds
// when it is enabled, which for a scene file is when the scene has loaded, and again whenever
// buildFrom is called (after the level changes shape). Disabling the surface (or unloading its
// scene) takes its navmesh away; agents wait for the next one.

#include "platform/core/Component.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshSettings.h"

#include <cstdint>

namespace engine {

class World;

class NavMeshSurface : public Component {
public:
    NavMeshSettings settings;
    bool buildOnEnable = true;
    bool childrenOnly = false; // gather only from this object and its descendants

    // The geometry of every active, enabled source and navigation collider this surface takes.
    NavGeometry gather(World& world) const;
    // Gathers and builds the navmesh of `world`; false when the build failed.
    bool buildFrom(World& world);

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t builtGeneration_ = 0; // the world's mesh generation this surface made
};

} // namespace engine
