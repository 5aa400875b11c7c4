#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller,
               "Resource path of the controller: \"Animations/Hero\" (a bare name like \"Hero\" "
               "is looked up under Animations/).")
        .field("speed", &Animator::speed,
               "Multiplies the playback rate of every state (default 1; 0 holds the pose).")
        .field("applyRootMotion", &Animator::applyRootMotion,
               "Whether states with a rootMotionSpeed move the object (default true).")
        .field("keepStateOnDisable", &Animator::keepStateOnDisable,
               "Keep the current state and parameters when the object is switched off and on "
               "again (default false: it starts over in the default state).");
}

} // namespace engine
