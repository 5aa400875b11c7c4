#pragma once
// Scene-wide physics settings authored in a scene file: which layer pairs meet. Applied to the
// world's PhysicsWorld when the component is enabled: first every pair of `ignoreLayerPairs` is
// switched off, then every pair of `collideLayerPairs` on; pairs named in neither keep what they
// had (all meet in a new world).

#include "platform/core/Component.h"

#include <vector>

namespace engine {

struct LayerPair {
    int a = 0, b = 0;
};

class PhysicsSettings : public Component {
public:
    std::vector<LayerPair> ignoreLayerPairs;
    std::vector<LayerPair> collideLayerPairs;
    // Whether queries find triggers when the caller does not say.
    bool queriesHitTriggers = true;

    // Applies the settings now (also done on enable).
    void apply();

protected:
    void onEnable() override { apply(); }
};

} // namespace engine
