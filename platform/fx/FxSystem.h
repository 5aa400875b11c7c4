#pragma once
// Advances every particle effect of a world once per frame, after the components' update and the
// frame's routines, by the frame's scaled delta time; particle collisions use the world's
// PhysicsWorld when it has one. After the components' lateUpdate it brings the drawn positions of
// local-space effects to where their objects ended the frame. Effects join when first enabled;
// install() also picks up those that exist already.

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ParticleEffect;

class FxSystem : public WorldSystem {
public:
    // The world's effect system, added if it has none yet. Add systems while setting up a world,
    // not from inside another system's step.
    static FxSystem& install(World& world);

    // Effects whose randomSeed is 0 get seeds from this one, in the order they join, so a run
    // with the same scene is the same run.
    explicit FxSystem(std::uint64_t seed = 0xF00Du) : nextSeed_(seed) {}

    void add(ParticleEffect& effect);
    void update(World& world, float deltaSeconds) override;
    void lateUpdate(World& world, float deltaSeconds) override;

    // Diagnostics.
    std::size_t effectCount() const;
    std::size_t particleCount() const;

private:
    template <class Fn>
    void forEach(Fn fn);

    std::vector<Ref<ParticleEffect>> effects_;
    std::uint64_t nextSeed_;
};

} // namespace engine
