#pragma once
// Marks where the player's attention is for the navigation crowd: put it on the hero (or the
// camera) and agents near this object steer around each other carefully while far ones do it
// cheaply (see NavMeshSettings). The last one enabled is the focus; disabling it leaves none.

#include "platform/core/Component.h"

namespace engine {

class NavAvoidanceFocus : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
