#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Bullet's mesh shape reads the triangles it was built from for as long as it lives; this keeps
// them together (bases are destroyed in reverse order: the shape first, then the triangles).
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> mesh;
};
struct OwningMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : TriangleStore{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

void addQuad(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void boxCorners(std::vector<Vec3>& out) {
    const float h = 0.5f;
    Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    addQuad(out, p[0], p[3], p[2], p[1]); // -z
    addQuad(out, p[4], p[5], p[6], p[7]); // +z
    addQuad(out, p[0], p[4], p[7], p[3]); // -x
    addQuad(out, p[1], p[2], p[6], p[5]); // +x
    addQuad(out, p[3], p[7], p[6], p[2]); // +y
    addQuad(out, p[0], p[1], p[5], p[4]); // -y
}

void planeCorners(std::vector<Vec3>& out) {
    const float h = 5.0f;
    addQuad(out, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
}

void cylinderCorners(std::vector<Vec3>& out) {
    const int sides = 24;
    const float r = 0.5f, h = 1.0f;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * float(i) / sides, a1 = 2 * kPi * float(i + 1) / sides;
        Vec3 b0{r * std::cos(a0), -h, r * std::sin(a0)}, b1{r * std::cos(a1), -h, r * std::sin(a1)};
        Vec3 t0{b0.x, h, b0.z}, t1{b1.x, h, b1.z};
        addQuad(out, b0, t0, t1, b1);
        out.insert(out.end(), {Vec3{0, h, 0}, t1, t0});
        out.insert(out.end(), {Vec3{0, -h, 0}, b0, b1});
    }
}

} // namespace

void MeshCollider::buildCorners() {
    corners_.clear();
    builtPrimitive_ = primitive;
    builtVertices_ = vertices.size();
    builtIndices_ = indices.size();
    dirty_ = false;
    collectCorners(corners_, true);
}

void MeshCollider::collectCorners(std::vector<Vec3>& out, bool report) const {
    if (primitive == "box") return boxCorners(out);
    if (primitive == "plane") return planeCorners(out);
    if (primitive == "cylinder") return cylinderCorners(out);
    if (!primitive.empty()) {
        if (report)
            Log::error("object \"", gameObject().name(), "\": mesh collider primitive \"",
                       primitive,
                       "\" is not \"box\", \"plane\" or \"cylinder\"; it collides with nothing");
        return;
    }
    if (report && indices.size() % 3 != 0) {
        Log::error("object \"", gameObject().name(), "\": mesh collider has ", indices.size(),
                   " indices, not a multiple of 3; the last triangle is left out");
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool inRange = true;
        for (std::size_t k = 0; k < 3; ++k)
            inRange = inRange && indices[i + k] >= 0 &&
                      static_cast<std::size_t>(indices[i + k]) < vertices.size();
        if (!inRange) {
            if (report)
                Log::error("object \"", gameObject().name(), "\": mesh collider triangle ", i / 3,
                           " names a vertex outside the ", vertices.size(), " given; left out");
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k)
            out.push_back(vertices[static_cast<std::size_t>(indices[i + k])]);
    }
}

void MeshCollider::appendWorldTriangles(std::vector<Vec3>& out) const {
    // The shape's own triangles when they are current; otherwise those the fields describe now,
    // so the level can be read before the collider has joined a physics world.
    std::vector<Vec3> fresh;
    const std::vector<Vec3>* local = &corners_;
    if (shapeOutdated()) {
        collectCorners(fresh, false);
        local = &fresh;
    }
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    Mat4 pose = Mat4::trs(t.transformPoint(center), t.rotation(), Vec3::one());
    // A scale that mirrors the mesh turns its triangles inside out; swapping two corners turns
    // them back.
    bool mirrored = s.x * s.y * s.z < 0;
    for (std::size_t i = 0; i + 2 < local->size(); i += 3) {
        Vec3 a = pose.transformPoint(scale((*local)[i], s));
        Vec3 b = pose.transformPoint(scale((*local)[i + 1], s));
        Vec3 c = pose.transformPoint(scale((*local)[i + 2], s));
        if (mirrored) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vec3 s) {
    buildCorners();
    if (corners_.empty()) return std::make_unique<btEmptyShape>();
    auto mesh = std::make_unique<btTriangleMesh>();
    // The object's scale is baked into the triangles; position and rotation are the pose's.
    for (std::size_t i = 0; i + 2 < corners_.size(); i += 3)
        mesh->addTriangle(physics_detail::toBt(scale(corners_[i], s)),
                          physics_detail::toBt(scale(corners_[i + 1], s)),
                          physics_detail::toBt(scale(corners_[i + 2], s)), false);
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

} // namespace engine
