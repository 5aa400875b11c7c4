#pragma once
// Triangle meshes built from primitives: the shapes the game's models are made of. Unit sizes:
// a box of 1 m, a sphere of 1 m diameter, a cylinder and a capsule 2 m tall and 1 m wide, a
// plane of 10 m by 10 m facing up — scaled by the object's transform.

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

enum class Primitive { box, sphere, cylinder, capsule, plane, quad, cone };
template <>
struct EnumNames<Primitive> {
    static constexpr std::array<std::string_view, 7> names = {
        "box", "sphere", "cylinder", "capsule", "plane", "quad", "cone"};
};

std::optional<Primitive> primitiveFromName(std::string_view name);
const char* primitiveName(Primitive p);
MeshData buildPrimitive(Primitive p);

} // namespace engine
