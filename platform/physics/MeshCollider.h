#pragma once
// A static triangle mesh, for floors, walls and other level geometry: one of the built-in
// primitives or explicit triangles. Two mesh colliders never overlap each other (Bullet has no
// mesh-against-mesh test); a mesh trigger reports boxes, spheres, capsules and character bodies.

#include "platform/physics/Collider.h"

#include <string>
#include <vector>

namespace engine {

class MeshCollider : public Collider {
public:
    // "box" (1 x 1 x 1 around the origin), "plane" (10 x 10 in the x-z plane, facing +y),
    // "cylinder" (radius 0.5 and height 2 along y), or empty for `vertices` and `indices`.
    std::string primitive;
    // Explicit mesh: corner positions in the object's local space, before its scale.
    std::vector<Vec3> vertices;
    // Explicit mesh: three vertex positions per triangle.
    std::vector<int> indices;

    // Rebuilds the shape at the next physics step after `vertices` or `indices` were edited in
    // place (a change of primitive or of the number of entries is noticed on its own).
    void rebuild() { dirty_ = true; }
    // The triangles the current shape was built from, in the object's local space.
    const std::vector<Vec3>& triangleCorners() const { return corners_; }
    void appendWorldTriangles(std::vector<Vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) override;
    bool shapeOutdated() const override {
        return dirty_ || primitive != builtPrimitive_ || vertices.size() != builtVertices_ ||
               indices.size() != builtIndices_;
    }

private:
    void buildCorners();
    // The triangles the authored fields describe, in the object's local space; `report` logs
    // what is wrong with them.
    void collectCorners(std::vector<Vec3>& out, bool report) const;

    bool dirty_ = true;
    std::string builtPrimitive_;
    std::size_t builtVertices_ = 0, builtIndices_ = 0;
    std::vector<Vec3> corners_; // three per triangle
};

} // namespace engine
