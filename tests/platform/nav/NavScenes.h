#pragma once
// Small levels for the navigation tests.

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavGeometry.h"

#include <functional>

namespace navtest {

using namespace engine;

// A square floor slab whose top is at y = 0, centred on the origin.
inline NavGeometry floorOf(float size) {
    NavGeometry g;
    g.addBox(Mat4::translation({0, -0.25f, 0}), {size, 0.5f, size}, true);
    return g;
}

// The wall of walledRoom(): along x = 0, from the south edge up to z = 6; the way round is its
// north end, between z = 6 and the room's edge at z = 10.
constexpr float kWallHalfThickness = 0.25f;
constexpr float kWallEndZ = 6.0f;

inline NavGeometry walledRoom() {
    NavGeometry g = floorOf(20);
    g.addBox(Mat4::translation({0, 1.5f, -2}), {2 * kWallHalfThickness, 3, 16}, false);
    return g;
}

inline bool insideWall(Vec3 p) {
    return std::abs(p.x) < kWallHalfThickness && p.z < kWallEndZ;
}

// Steps the world at 60 frames a second for `seconds`, calling `each` after every frame; stops
// early when `each` returns true.
inline void run(World& world, float seconds, const std::function<bool()>& each = {}) {
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < seconds; t += dt) {
        world.step(dt);
        if (each && each()) return;
    }
}

} // namespace navtest
