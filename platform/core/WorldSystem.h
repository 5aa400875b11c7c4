#pragma once
// An engine service that lives in a world and takes part in its frame: physics, navigation,
// animation, effects, audio. The world calls the hooks in the order systems were added.

namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // After the components' fixedUpdate, once per physics step.
    virtual void fixedStep(World& /*world*/, float /*dt*/) {}
    // After the components' update and the frame's routines.
    virtual void update(World& /*world*/, float /*dt*/) {}
    // After the components' lateUpdate.
    virtual void lateUpdate(World& /*world*/, float /*dt*/) {}
};

} // namespace engine
