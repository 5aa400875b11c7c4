#pragma once
// The scene's directional light (the sun through the dungeon's ceiling, or torchlight from one
// side) plus the ambient light. The light shines along its object's forward.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color{1, 0.95f, 0.85f, 1};
    float intensity = 1.0f;
    Color ambient{0.25f, 0.25f, 0.3f, 1};
};

} // namespace engine
