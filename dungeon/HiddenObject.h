#pragma once
// Hides its children from sight while they keep their place and their colliders: on the first
// frame the mesh renderers of its children are switched off (an invisible wall, a secret ledge).

#include "platform/core/Component.h"

class HiddenObject : public engine::Component {
public:
    void start() override;
};
