#pragma once
// The death text of the end panel, in the menu language: `r` for Russian, `e` for the other.
// Written each time the panel (and so this label) is shown; a control may also call it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

class DeadInfo : public engine::Component {
public:
    // Authored: the two texts and the label they go into.
    std::string r;
    std::string e;
    engine::Ref<engine::Text> info;

    DeadInfo();

    void onEnable() override;

    // Writes the text of the menu language into `info`.
    void OnEnableDead();
};
