#pragma once
// The six planes of a camera's view volume, for skipping what cannot be seen.

#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

#include <array>

namespace engine {

class Frustum {
public:
    // From a view-projection matrix (clip = viewProj * world).
    explicit Frustum(const Mat4& viewProj);
    // False only when the sphere lies wholly outside one of the planes.
    bool intersectsSphere(Vec3 center, float radius) const;

private:
    std::array<Vec4, 6> planes_; // xyz normal pointing inside, w offset; normalised
};

// Radius of the sphere around a shape's centre that holds a unit primitive.
float boundingRadius(Primitive p);

} // namespace engine
