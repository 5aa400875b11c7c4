#pragma once
// Advances every enabled Animator of a world once per frame, after the components' update and
// the frame's routines, by the frame's scaled delta time. Animators join when they are first
// enabled; install() also picks up those enabled before the system existed.

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    // The world's animation system, added if it has none yet. Add systems while setting up a
    // world, not from inside another system's step.
    static AnimationSystem& install(World& world);

    void add(Animator& animator);
    void update(World& world, float deltaSeconds) override;
    // Animators that are still alive (enabled or not).
    std::size_t animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
};

} // namespace engine
