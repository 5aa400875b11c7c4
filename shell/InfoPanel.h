#pragma once
// A menu panel of six pages (its children 0 to 5): 3 the artifacts, 4 the shop. Showing the shop
// stops the game time; the resume step (GameController::Pause) brings it back. A locked skill
// button opens the menu on the shop page through SkillButton::EventSkillButton.

#include "platform/core/Component.h"

#include <cstdint>

class InfoPanel : public engine::Component {
public:
    static constexpr int kPages = 6;
    static constexpr int kShopPage = 4;

    InfoPanel();

    void onEnable() override;
    void onDisable() override;

    // Shows page `ii` and hides the others; page 4 sets the game time scale to 0.
    void SetMenuState(std::int32_t ii);
    // The shop page, for EventSkillButton.
    void SetState();
    // The page shown, or -1 when none is.
    int shownPage() const;

private:
    bool warned_ = false;
};
