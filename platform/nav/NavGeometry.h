#pragma once
// The input of a navmesh build: triangles in world space, each walkable or not, and solid boxes.
// A walkable triangle is one an agent may stand on when it is not too steep; its normal
// (b - a) x (c - a) points up, i.e. it is counter-clockwise seen from above. Triangles that are
// not walkable still block: walls, pillars, the undersides of things.
//
// A box added with addBox is also filled solid, so a closed pillar or crate never leaves a
// walkable island inside itself where a destination could snap to.
//
// A gate box adds no geometry: the walkable floor inside it becomes polygons of their own (of
// area kNavAreaGate), which a NavMeshGate can shut off while the mesh is in use.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// A box filled solid: the unit cube [-1, 1]^3 carried into the world by `toWorld`.
struct NavSolidBox {
    Mat4 toWorld;
    Mat4 toLocal;
};

// The box of a gate: the unit cube [-1, 1]^3 carried into the world by `toWorld`.
struct NavGateBox {
    Mat4 toWorld;
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
    std::vector<bool> walkable;         // one per triangle
    std::vector<NavSolidBox> solids;
    std::vector<NavGateBox> gates;

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    void addTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable);
    // A box of edge lengths `size` centred at the origin of `toWorld` (which may rotate and
    // scale it). With `walkableTop` its upward faces can be walked on; otherwise it is only an
    // obstacle.
    void addBox(const Mat4& toWorld, Vec3 size, bool walkableTop);
    // A flat rectangle of `size.x` by `size.z` in the XZ plane of `toWorld`, walkable on its
    // upper side.
    void addPlane(const Mat4& toWorld, Vec3 size);
    // A gate of edge lengths `size` centred at the origin of `toWorld`.
    void addGate(const Mat4& toWorld, Vec3 size);
    void append(const NavGeometry& other);

    // Bounds of every vertex; false when there are none.
    bool bounds(Vec3& min, Vec3& max) const;
    // Whether the vertical line through (x, z) crosses solid box `box`, and where.
    static bool verticalSpan(const NavSolidBox& box, float x, float z, float& yMin, float& yMax);
};

} // namespace engine
