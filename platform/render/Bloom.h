#pragma once
// The bloom screen effect of a camera: bright parts of the picture glow. Switched on and off by
// enabling or disabling the component (the settings panel does).

#include "platform/core/Component.h"

namespace engine {

class Bloom : public Component {
public:
    float threshold = 0.8f; // brightness from which pixels glow
    float intensity = 1.0f;
    int iterations = 4; // blur passes at half resolution
};

} // namespace engine
