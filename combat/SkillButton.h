#pragma once
// A skill button of the HUD. Pressed while its skill is locked it opens the menu instead of
// casting and raises EventSkillButton; the game controller (resume), the menu's page panel
// (the shop page) and the upgrade panel listen while they are enabled.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SkillButton : public engine::Component {
public:
    using DelegateButton = engine::Event<>;

    // A locked skill button was pressed: the menu opens on the shop page.
    static DelegateButton EventSkillButton;

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};
