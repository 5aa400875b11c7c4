#pragma once
// One live particle of an effect. The renderer draws `worldPosition`, `color` and `size` as a
// camera-facing quad; the rest is simulation state.

#include "platform/core/Math.h"

#include <cstdint>

namespace engine {

struct Particle {
    Vec3 worldPosition; // where it is drawn
    Vec3 position;      // in the effect's simulation space (world, or the effect's own space)
    Vec3 velocity;      // in the simulation space, metres per second
    Color color;
    float size = 1;             // edge of the quad in metres
    float age = 0;              // seconds since it was emitted
    float lifetime = 1;         // seconds it lives
    std::uint64_t touching = 0; // id of the collider it rests against (1 + id), 0 when free
};

} // namespace engine
