/*
 * Orbits a camera about the world's vertical axis from pointer drags and eases its field of view
 * between two settings. Each update aims at the pivot, gathers drag into a decaying velocity, then
 * turns the camera.
 */
#include "combat/CameraRotate.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

void CameraRotate::update() {
    engine::GameObject* camera = cam.get();
    if (!camera) return;
    engine::Transform& t = camera->transform();
    t.lookAt(pivot);

    const engine::Input& in = engine::Input::current();
    if (!clickingButton && (in.pointerButton(0) || in.pointerButton(1))) {
        const float mx = in.axis("Mouse X");
        const float my = in.axis("Mouse Y");
        // The power 1.5 favours fast drags and copysign restores the direction: -4 adds -8.
        rotationVelocity.x += std::copysign(std::pow(std::fabs(mx), 1.5f), mx);
        rotationVelocity.y += my * -0.04f;
    }

    const float dt = world().time().deltaTime;
    // Capped at 1, so a frame of 0.1 seconds or longer stops the turn instead of reversing it.
    const float damping = std::clamp(dt * 10, 0.0f, 1.0f);
    rotationVelocity.x -= rotationVelocity.x * damping;
    rotationVelocity.y -= rotationVelocity.y * damping;

    // About the vertical through the world's origin: both where the camera stands and where it
    // looks turn together.
    const engine::Quat orbit = engine::Quat::axisAngle(engine::Vec3::up(), rotationVelocity.x);
    t.setPositionAndRotation(orbit * t.position(), orbit * t.rotation());

    if (in.pointerButtonDown(1)) isZoomed = !isZoomed;
    if (engine::Camera* lens = camera->getComponent<engine::Camera>()) {
        const float target = float(isZoomed ? zoom : normal);
        // The same cap keeps the lens from overshooting its target.
        const float f = std::clamp(dt * smooth, 0.0f, 1.0f);
        lens->fieldOfView += (target - lens->fieldOfView) * f;
    }
}
