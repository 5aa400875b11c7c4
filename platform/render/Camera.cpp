#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

Mat4 Camera::viewMatrix() const {
    // The world is left-handed as game content expects: looking along +Z with +Y up, +X is on
    // the right. GL's eye space looks along -Z, so the camera's frame is inverted and Z flipped.
    const Transform& t = transform();
    return Mat4::scaling({1, 1, -1}) * Mat4::rotation(t.rotation().inverse()) *
           Mat4::translation(-t.position());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::worldToViewportPoint(Vec3 world, float aspect) const {
    Vec4 clip = projectionMatrix(aspect) * (viewMatrix() * Vec4{world.x, world.y, world.z, 1});
    if (clip.w == 0) return {0, 0, 0};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.w};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    Vec3 v = worldToViewportPoint(world, screen.x / screen.y);
    return {v.x * screen.x, v.y * screen.y, v.z};
}

std::pair<Vec3, Vec3> Camera::screenPointToRay(Vec2 p, Vec2 screen) const {
    Mat4 inv = (projectionMatrix(screen.x / screen.y) * viewMatrix()).inverse();
    float nx = p.x / screen.x * 2 - 1, ny = p.y / screen.y * 2 - 1;
    Vec3 nearP = inv.transformPoint({nx, ny, -1});
    Vec3 farP = inv.transformPoint({nx, ny, 1});
    return {nearP, (farP - nearP).normalized()};
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findComponents<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
