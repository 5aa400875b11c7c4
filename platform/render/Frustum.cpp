/*
 * Extracts the view volume's planes from a matrix and tests bounding spheres against them;
 * boundingRadius() supplies the radius for an unscaled primitive.
 */
#include "platform/render/Frustum.h"

#include "platform/render/MeshData.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    // Clip space keeps x, y and z within -w to w, so x >= -w becomes row 3 plus row 0, and x <= w
    // row 3 minus row 0.
    planes_ = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
               add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    // Unit normals make the plane equation a true distance, comparable with a radius.
    for (Vec4& p : planes_) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const Vec4& p : planes_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    // A sphere beyond a corner can still pass, which costs a draw but hides nothing.
    return true;
}

float boundingRadius(Primitive p) {
    switch (p) {
    case Primitive::box:
        // Rounded up from 0.86603 so the corners stay inside.
        return 0.8661f; // half the diagonal of a unit cube
    case Primitive::sphere:
        return 0.5f;
    case Primitive::cylinder:
        return 1.1181f; // radius 0.5, half height 1
    case Primitive::capsule:
        return 1.0f;
    case Primitive::plane:
        return 7.0711f; // 10 m square
    case Primitive::quad:
        return 0.7072f;
    case Primitive::cone:
        return 0.7072f;
    }
    return 1.0f;
}

} // namespace engine
