#pragma once
// The texts of the dialogue window's reply buttons, held for the dialogue engine: a record of
// the same JSON kind as the menu part descriptions and the labels the texts go to. The component
// loads nothing and changes nothing by itself; the dialogue engine fills and reads it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

class ParseButtonText : public engine::Component {
public:
    // {"ButtonPlayerText": ["...", ...]}
    struct JsonButton {
        std::vector<std::string> ButtonPlayerText;
    };

    JsonButton jsonButton;
    // The reply buttons' labels, by reply position.
    std::vector<engine::Ref<engine::Text>> buttonText;
};
