#pragma once
// The scene's navmesh: gathers every NavMeshSource of the world (or only those below this
// object) and builds the world's navmesh from them with this surface's agent and voxel
// settings. It builds when it is enabled, which for a scene file is when the scene has loaded,
// and again whenever buildFrom is called (after the level changes shape). Disabling the
// surface (or unloading its scene) takes its navmesh away; agents wait for the next one.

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
    bool childrenOnly = false; // gather sources only from this object and its descendants

    // The geometry of every active, enabled source this surface takes.
    NavGeometry gather(World& world) const;
    // Gathers and builds the navmesh of `world`; false when the build failed.
    bool buildFrom(World& world);

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t builtGeneration_ = 0; // the world's mesh generation this surface made
};

} // namespace engine
