#pragma once
// Keeps GameController::pause true exactly while its object, the menu ("MenuUi"), is shown: set
// when the menu opens and cleared when it closes, however it is opened or closed (a locked skill
// button, the menu key, a close button, a scene switch). The menu adds it to "MenuUi" itself.

#include "platform/core/Component.h"

class PauseFlag : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};
