/*
 * Steps a world's Animators in the order they joined. install() and Animator::onEnable both hand
 * Animators to add(), whose registered_ flag keeps the list free of duplicates. update() first
 * drops entries whose Animator is gone, even on a frozen frame, then advances those that are
 * active and enabled; disabled ones stay listed.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::install(World& world) {
    if (auto* existing = world.system<AnimationSystem>()) return *existing;
    AnimationSystem& system = world.addSystem<AnimationSystem>();
    for (Animator* a : world.findComponents<Animator>(true))
        system.add(*a);
    return system;
}

void AnimationSystem::add(Animator& animator) {
    if (animator.registered_) return;
    animator.registered_ = true;
    animators_.emplace_back(animator);
}

void AnimationSystem::update(World&, float deltaSeconds) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
    if (!(deltaSeconds > 0)) return;
    // Event handlers may enable new Animators (they join next frame) or destroy these.
    const std::size_t count = animators_.size();
    // Indexed, with a copied Ref, because a handler that enables an Animator can grow the vector
    // and invalidate references into it.
    for (std::size_t i = 0; i < count; ++i) {
        Ref<Animator> a = animators_[i];
        if (a && a->isActiveAndEnabled()) a->advance(deltaSeconds);
    }
}

std::size_t AnimationSystem::animatorCount() const {
    return std::count_if(animators_.begin(), animators_.end(),
                         [](const Ref<Animator>& a) { return static_cast<bool>(a); });
}

} // namespace engine
