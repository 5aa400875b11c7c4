#pragma once
// Marks scene geometry for the navmesh: a floor box or plane agents walk on, or an obstacle box
// they walk around, where there is no collider to mark (a collider takes part through its own
// `navigation` field); the box follows the object's world transform (position, rotation, scale).

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace engine {

struct NavGeometry;

enum class NavSourceKind {
    walkableBox,   // a solid box whose top can be walked on (a floor slab, a platform)
    walkablePlane, // a flat rectangle of size.x by size.z, walkable on its upper side
    obstacleBox,   // a solid box nothing walks on or through (a wall, a pillar, a crate)
};
template <>
struct EnumNames<NavSourceKind> {
    static constexpr std::array<std::string_view, 3> names = {"walkableBox", "walkablePlane",
                                                              "obstacleBox"};
};

class NavMeshSource : public Component {
public:
    NavSourceKind kind = NavSourceKind::walkableBox;
    Vec3 center;             // in the object's own space
    Vec3 size = Vec3::one(); // edge lengths in the object's own space

    // Adds this source's triangles, in world space, to `geometry`.
    void appendTo(NavGeometry& geometry) const;
};

} // namespace engine
