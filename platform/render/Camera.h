#pragma once
// A perspective camera looking along its object's forward (+Z), +X to its right, +Y up.
// The main camera is the enabled camera on an object tagged "MainCamera",
// else the first enabled camera. The game changes its field of view to zoom.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color background{0.05f, 0.05f, 0.08f, 1};
    int depth = 0; // cameras draw in depth order; only the main camera is drawn for now

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // World point to screen pixels (origin bottom-left); z is the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screen) const;
    // World point to viewport coordinates: (0, 0) bottom-left, (1, 1) top-right of the view;
    // z is the distance in front of the camera.
    Vec3 worldToViewportPoint(Vec3 world, float aspect) const;
    // A ray from the camera through a screen point: origin and unit direction.
    std::pair<Vec3, Vec3> screenPointToRay(Vec2 point, Vec2 screen) const;

    static Camera* main(const World& world);
};

} // namespace engine
