#pragma once
// Lights of a scene. A directional light (the sun through a broken ceiling) shines along its
// object's forward and gives the ambient light; point lights (torches, braziers, glowing
// crystals) light what is within their range, fading to nothing at its edge. The renderer uses
// the first directional light and the point lights nearest the camera.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace engine {

enum class LightType { directional, point };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 2> names = {"directional", "point"};
};

class Light : public Component {
public:
    LightType type = LightType::directional;
    Color color{1, 0.95f, 0.85f, 1};
    float intensity = 1.0f;
    float range = 6.0f;                   // point lights: metres to where the light ends
    Color ambient{0.25f, 0.25f, 0.3f, 1}; // directional lights: light on every surface
};

} // namespace engine
