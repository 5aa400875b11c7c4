#pragma once
// Orbits a camera about the world's vertical axis by pointer drag, keeps it looking at a pivot,
// and zooms its field of view in and out with the secondary button.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>

class CameraRotate : public engine::Component {
public:
    // Authored: the camera's object.
    engine::Ref<engine::GameObject> cam;
    // Degrees per frame the drag gave, fading out; only x turns the camera.
    engine::Vec2 rotationVelocity;
    // Field of view when zoomed in, and otherwise.
    std::int32_t zoom = 22;
    std::int32_t normal = 40;
    // How fast the field of view follows, per second.
    float smooth = 5;
    engine::Vec3 pivot{0, 1, 0};
    // A button over the view is being pressed: drags do not orbit then.
    bool clickingButton = false;
    bool isZoomed = false;

    void update() override;
};
