/*
 * Adds one source's shape to the geometry, choosing box or plane by kind.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/core/GameObject.h"
#include "platform/nav/NavGeometry.h"

namespace engine {

void NavMeshSource::appendTo(NavGeometry& geometry) const {
    // The offset is applied before the object's transform, so center turns and scales with the
    // object.
    Mat4 toWorld = transform().localToWorldMatrix() * Mat4::translation(center);
    switch (kind) {
    case NavSourceKind::walkableBox:
        geometry.addBox(toWorld, size, true);
        break;
    case NavSourceKind::walkablePlane:
        geometry.addPlane(toWorld, size);
        break;
    case NavSourceKind::obstacleBox:
        geometry.addBox(toWorld, size, false);
        break;
    }
}

} // namespace engine
