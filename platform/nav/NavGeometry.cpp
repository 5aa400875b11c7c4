/*
 * Gathers triangles, solid boxes and gate boxes into flat arrays for a navmesh build. Boxes and
 * planes are cut into triangles that all pass through addTriangle, which keeps the vertex, index
 * and walkable arrays in step. Solids and gates are kept as transforms of a unit cube, and
 * verticalSpan measures a solid in that cube's space.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

// Vertices are not shared between triangles: the second triangle always gets indices 3, 4 and 5,
// even when it touches the first.
void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable) {
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {first, first + 1, first + 2});
    walkable.push_back(isWalkable);
}

void NavGeometry::addBox(const Mat4& toWorld, Vec3 size, bool walkableTop) {
    // The cube spans 2 units, hence the half: an edge of 4 runs from -2 to 2.
    Mat4 unit = toWorld * Mat4::scaling(size * 0.5f);
    std::array<Vec3, 8> corner;
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        corner[i] = unit.transformPoint(
            {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    Vec3 centre = unit.transformPoint({});
    // Faces as corner quads; each triangle is wound so that its normal points away from the
    // centre, whatever mirroring the transform carries.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto outward = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = cross(b - a, c - a);
        // Swapping two corners reverses the normal.
        if (dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(b, c);
        // The flag goes to all six faces; the direction of the normal then tells the top from the
        // sides and underside.
        addTriangle(a, b, c, walkableTop);
    };
    for (const auto& f : kFaces) {
        // The four corners go round the face, so both triangles share the diagonal from f[0] to
        // f[2].
        outward(corner[f[0]], corner[f[1]], corner[f[2]]);
        outward(corner[f[0]], corner[f[2]], corner[f[3]]);
    }
    solids.push_back({unit, unit.inverse()});
}

void NavGeometry::addPlane(const Mat4& toWorld, Vec3 size) {
    Vec3 h = size * 0.5f;
    Vec3 a = toWorld.transformPoint({-h.x, 0, -h.z});
    Vec3 b = toWorld.transformPoint({-h.x, 0, h.z});
    Vec3 c = toWorld.transformPoint({h.x, 0, h.z});
    Vec3 d = toWorld.transformPoint({h.x, 0, -h.z});
    // The walkable side is the plane's local up, carried through the transform.
    Vec3 up = toWorld.transformVector(Vec3::up());
    // Swapping b and d turns both triangles over and keeps their shared diagonal a to c.
    if (dot(cross(b - a, c - a), up) < 0) std::swap(b, d);
    addTriangle(a, b, c, true);
    addTriangle(a, c, d, true);
}

void NavGeometry::addGate(const Mat4& toWorld, Vec3 size) {
    gates.push_back({toWorld * Mat4::scaling(size * 0.5f)});
}

void NavGeometry::append(const NavGeometry& other) {
    // Must be taken before the vertices are added: with 6 present, the other's index 2 becomes 8.
    auto offset = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices)
        indices.push_back(i + offset);
    walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
    solids.insert(solids.end(), other.solids.begin(), other.solids.end());
    gates.insert(gates.end(), other.gates.begin(), other.gates.end());
}

bool NavGeometry::bounds(Vec3& min, Vec3& max) const {
    // `min` and `max` are left untouched in this case.
    if (vertices.empty()) return false;
    min = max = vertices.front();
    for (Vec3 v : vertices) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    return true;
}

bool NavGeometry::verticalSpan(const NavSolidBox& box, float x, float z, float& yMin, float& yMax) {
    // The line (x, y, z) in the box's own space is origin + y * direction; clip it against the
    // slabs of the unit cube.
    Vec3 origin = box.toLocal.transformPoint({x, 0, z});
    // Not normalised on purpose: the line's parameter then is the world height itself.
    Vec3 direction = box.toLocal.transformVector(Vec3::up());
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        // The line runs parallel to this pair of faces, so it lies between them at every height or
        // misses the box.
        if (std::abs(d[axis]) < 1e-9f) {
            if (o[axis] < -1.0f || o[axis] > 1.0f) return false;
            continue;
        }
        float t0 = (-1.0f - o[axis]) / d[axis];
        float t1 = (1.0f - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The span is the overlap of all three slabs. An upright box of edge 2 centred at height 5
        // gives t0 = 4 and t1 = 6 on the y axis.
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    yMin = lo;
    yMax = hi;
    return true;
}

} // namespace engine
