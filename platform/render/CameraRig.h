#pragma once
// The camera rig: an object that follows a target (the hero) at an offset, smoothly, so the
// cameras mounted under it (orbiting or fixed) go wherever the hero goes. A jump farther than
// snapDistance (a teleport, a restart at the entrance) is taken at once instead of swept through.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class CameraRig : public Component {
public:
    Ref<GameObject> target;
    Vec3 offset{0, 0, 0}; // the rig's place relative to the target
    float followSpeed =
        8.0f; // how quickly it closes the gap, per second; 0: it stays on the target
    float snapDistance = 15.0f; // farther than this, it jumps

    void start() override { snap(); } // the first view is already on the target
    void lateUpdate() override;
    // Puts the rig on its target at once (after the game moved the hero by hand).
    void snap();
};

} // namespace engine
