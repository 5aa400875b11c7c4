#pragma once
// A hint for the player: on its first frame the component reads "info" of the menu language and
// shows one of its pieces, picked at random, in the label of `infoObject`.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

class Info : public engine::Component {
public:
    // Resource name of the hints, inside the language folder.
    static constexpr std::string_view kHints = "info";

    // The hints as read.
    std::vector<std::string> infoText;
    // The object whose text label shows the hint.
    engine::Ref<engine::GameObject> infoObject;

    void start() override;
};
