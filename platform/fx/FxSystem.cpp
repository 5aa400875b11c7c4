/*
 * Keeps weak-style references to a world's effects and drives each active one twice a frame:
 * update() simulates, lateUpdate() refreshes drawn positions. Joining hands an effect its fallback
 * seed, so the order of joining decides which seed it gets. Entries whose effect is gone are
 * dropped at the start of update(), before a pass begins, so indices hold still during one.
 */
#include "platform/fx/FxSystem.h"

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

FxSystem& FxSystem::install(World& world) {
    if (auto* existing = world.system<FxSystem>()) return *existing;
    FxSystem& system = world.addSystem<FxSystem>();
    for (ParticleEffect* e : world.findComponents<ParticleEffect>(true))
        system.add(*e);
    return system;
}

void FxSystem::add(ParticleEffect& effect) {
    // A second call must not list the effect twice, which would simulate it twice a frame, nor use
    // up another seed.
    if (effect.registered_) return;
    effect.registered_ = true;
    // splitmix64 steps, so neighbouring effects get unrelated streams.
    nextSeed_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = nextSeed_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    effect.assignedSeed_ = z ^ (z >> 31);
    effects_.emplace_back(effect);
}

// Effects that join during the pass (a handler switching an object on) wait for the next frame.
template <class Fn>
void FxSystem::forEach(Fn fn) {
    const std::size_t count = effects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference into effects_: a handler run by fn may add an effect and make
        // the vector reallocate.
        Ref<ParticleEffect> e = effects_[i];
        if (e && e->isActiveAndEnabled()) fn(*e);
    }
}

void FxSystem::update(World& world, float deltaSeconds) {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const Ref<ParticleEffect>& e) { return !e; }),
                   effects_.end());
    const PhysicsWorld* physics = world.system<PhysicsWorld>();
    forEach([&](ParticleEffect& e) { e.simulate(deltaSeconds, physics); });
}

void FxSystem::lateUpdate(World&, float) {
    forEach([](ParticleEffect& e) { e.refreshWorldPositions(); });
}

std::size_t FxSystem::effectCount() const {
    // Dead entries stay listed until the next update(), so they are skipped here.
    return std::count_if(effects_.begin(), effects_.end(),
                         [](const Ref<ParticleEffect>& e) { return static_cast<bool>(e); });
}

std::size_t FxSystem::particleCount() const {
    std::size_t n = 0;
    for (const auto& e : effects_)
        if (e) n += e->particleCount();
    return n;
}

} // namespace engine
