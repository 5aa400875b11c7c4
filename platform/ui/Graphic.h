#pragma once
// Base of the visible widgets (text labels and images): a colour and whether the widget takes
// pointer hits.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
