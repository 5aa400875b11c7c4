#pragma once
// Turns input geometry into a Detour navmesh: voxelise the triangles (and fill the solid boxes),
// keep what an agent of the settings' size can stand on, carve regions, trace their outlines
// into polygons and hand the polygons to Detour, one tile at a time.

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshSettings.h"

#include <memory>
#include <string>

class dtNavMesh;

namespace engine {

// Polygon flags of the built mesh. A query filter only accepts polygons that carry a flag it
// includes, so every walkable polygon gets one. A closed gate adds kNavPolyClosed to its
// polygons, which the queries exclude.
constexpr unsigned short kNavPolyWalk = 0x01;
constexpr unsigned short kNavPolyClosed = 0x02;

// Polygon areas: the floor inside a gate's box has its own area, so it is traced as polygons of
// its own that do not reach out into the rooms on either side.
constexpr unsigned char kNavAreaGate = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavMeshSettings settings) : settings_(settings) {}

    // The mesh, or null with `error` saying why. Geometry with nothing walkable gives a mesh
    // without polygons, not an error.
    NavMeshPtr build(const NavGeometry& geometry, std::string& error);

    int polygonCount() const { return polygons_; }
    int tileCount() const { return tiles_; }

private:
    NavMeshSettings settings_;
    int polygons_ = 0;
    int tiles_ = 0;
};

} // namespace engine
