#pragma once
// A doorway of the navmesh that can be shut: the floor inside its box is built as polygons of
// its own, and while the gate is closed agents and path queries treat them as not there, so
// paths go round (or are refused) and a crowd walking through replans. Opening it lets them
// through again at once, without a rebuild. The box follows the object's world transform and
// should reach across the whole walkable width of the passage, a little past both sides.
//
// The box takes part in the next navmesh build (NavMeshSurface gathers every gate, those on
// inactive objects too, so the polygons are there when the object wakes); an enabled gate
// applies its state to the mesh in use and to every mesh built after. A disabled gate blocks
// nothing.
//
//   {"type": "NavMeshGate", "fields": {"center": [0, 1, 0], "size": [2.6, 2, 1.2], "closed": true}}

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct NavGeometry;

class NavMeshGate : public Component {
public:
    // Authored values.
    Vec3 center;             // in the object's own space
    Vec3 size = Vec3::one(); // edge lengths in the object's own space

    bool isClosed() const { return closed_; }
    void setClosed(bool closed);
    void open() { setClosed(false); }
    void close() { setClosed(true); }

    // Adds the gate's box, in world space, to `geometry`.
    void appendTo(NavGeometry& geometry) const;
    // The box as a unit cube [-1, 1]^3 carried into the world.
    Mat4 worldBox() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool closed_ = false;
};

} // namespace engine
