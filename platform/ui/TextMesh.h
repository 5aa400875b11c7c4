#pragma once
// Text shown in the world on an object (door indicators, floating numbers): drawn facing the
// object's forward, centred on its position by the anchor, characterSize metres per font unit.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 32;
    float characterSize = 0.1f; // world size of one font pixel is characterSize / 10
    TextAnchor anchor = TextAnchor::middleCenter;

    // Size of the text block in metres.
    Vec2 worldSize() const;
};

} // namespace engine
