/*
 * Builds the vertices and indices of the unit shapes that buildPrimitive() picks by enum value.
 * Flat shapes are put together with addQuad(); round ones come from lathe(), which turns a profile
 * about Y, and addDisc() closes open ends. Every triangle is wound so that the cross product (b -
 * a) x (c - a) points to the side of its normal, and the renderer's front-face setting relies on
 * this.
 */
#include "platform/render/MeshData.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kSegments = 24;
constexpr int kRings = 12;

// Each face gets four vertices of its own, so its normal stays flat and edges between faces look
// sharp.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});      // front
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1}); // back
    addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});      // right
    addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0}); // left
    addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});      // top
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0}); // bottom
    return m;
}

// A surface of revolution about Y from a profile of (radius, height) points.
MeshData lathe(const std::vector<Vec2>& profile) {
    MeshData m;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        // Normal from the profile's slope.
        Vec2 prev = profile[r == 0 ? 0 : r - 1], next = profile[r + 1 < profile.size() ? r + 1 : r];
        // The profile must run from bottom to top: then (y, -x) of the tangent points outwards.
        // The cone's tangent (-0.5, 1) gives a normal of about (0.89, 0.45, 0) at angle 0. The
        // first and last points use their one neighbour.
        Vec2 tangent = next - prev;
        // The vertex at angle 0 is repeated at the full turn, so u can run from 0 to 1 without
        // jumping back at the seam.
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / kSegments;
            float ca = std::cos(a), sa = std::sin(a);
            Vec3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            Vec3 n = Vec3{tangent.y * ca, -tangent.x, tangent.y * sa}.normalized();
            // v divides by the number of steps, so a profile needs at least two points.
            m.vertices.push_back({p,
                                  n,
                                  {static_cast<float>(s) / kSegments,
                                   static_cast<float>(r) / (profile.size() - 1)}});
        }
    }
    auto row = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            // A row holds 25 vertices: for r = 1 and s = 2, a is 27, b 28, c 52 and d 53.
            std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

void addDisc(MeshData& m, float y, float radius, bool up) {
    auto center = static_cast<std::uint32_t>(m.vertices.size());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSegments;
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
        std::uint32_t a = center + 1 + s, b = a + 1;
        // Seen from below the rim runs the other way round, so the order is swapped to keep the
        // winding facing along n.
        if (up)
            m.indices.insert(m.indices.end(), {center, b, a});
        else
            m.indices.insert(m.indices.end(), {center, a, b});
    }
}

MeshData sphere() {
    std::vector<Vec2> profile;
    for (int r = 0; r <= kRings; ++r) {
        float a = kPi * (static_cast<float>(r) / kRings - 0.5f);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return lathe(profile);
}

MeshData cylinder() {
    MeshData m = lathe({{0.5f, -1}, {0.5f, 1}});
    // This runs before the discs are added, so their vertices keep normals pointing straight up
    // and down.
    for (auto& v : m.vertices)
        v.normal = Vec3{v.position.x, 0, v.position.z}.normalized();
    addDisc(m, 1, 0.5f, true);
    addDisc(m, -1, 0.5f, false);
    return m;
}

MeshData capsule() {
    std::vector<Vec2> profile;
    for (int r = 0; r <= kRings / 2; ++r) {
        float a = kPi * 0.5f * (static_cast<float>(r) / (kRings / 2) - 1);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    // The upper half starts again at radius 0.5, and the step from height -0.5 to 0.5 between the
    // halves becomes the straight wall.
    for (int r = 0; r <= kRings / 2; ++r) {
        float a = kPi * 0.5f * static_cast<float>(r) / (kRings / 2);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    MeshData m = lathe(profile);
    // Normals of a capsule point away from its core segment.
    for (auto& v : m.vertices) {
        Vec3 core{0, clamp(v.position.y, -0.5f, 0.5f), 0};
        v.normal = (v.position - core).normalized();
    }
    return m;
}

MeshData cone() {
    // The tip is a ring of vertices at one place, each with the normal of its own side.
    MeshData m = lathe({{0.5f, -0.5f}, {0.0f, 0.5f}});
    addDisc(m, -0.5f, 0.5f, false);
    return m;
}

MeshData plane() {
    MeshData m;
    addQuad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
    return m;
}

MeshData quad() {
    MeshData m;
    addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
    return m;
}

} // namespace

std::optional<Primitive> primitiveFromName(std::string_view n) {
    return enumFromName<Primitive>(n);
}

const char* primitiveName(Primitive p) {
    // The names are literals, so the view's text ends where a C string does.
    return enumName(p).data();
}

MeshData buildPrimitive(Primitive p) {
    switch (p) {
    case Primitive::box:
        return box();
    case Primitive::sphere:
        return sphere();
    case Primitive::cylinder:
        return cylinder();
    case Primitive::capsule:
        return capsule();
    case Primitive::plane:
        return plane();
    case Primitive::quad:
        return quad();
    case Primitive::cone:
        return cone();
    }
    // Reached only by a value outside the enumeration.
    return box();
}

} // namespace engine
