#pragma once
// Draws a primitive shape on its object: the building block of the game's models (a hero is a
// capsule body, a sphere head and a box sword; a chest a box and a lid).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

#include <string>

namespace engine {

class MeshRenderer : public Component {
public:
    Primitive mesh = Primitive::box;
    Color color = Color::white();
    Color emission = Color::clear(); // glow added to the lit colour (bloom picks it up)
    std::string texture;             // optional sprite resource name, multiplied by the colour
    Vec3 offset{0, 0, 0};            // shape centre in the object's space
    Vec3 size{1, 1, 1};              // shape scale in the object's space
    bool unlit = false;

    Mat4 modelMatrix() const;
};

} // namespace engine
