#pragma once
// A panel worked with the keyboard or a gamepad. While one is shown, the arrows and the gamepad's
// pad ("UiUp", "UiDown", "UiLeft", "UiRight") move a focus between the interactable controls
// (buttons, toggles, sliders) shown inside it, "Submit" (Enter, the gamepad's A) presses the
// focused button or flips the focused toggle, and left and right move a focused slider. The
// focused control is drawn with its colours moved toward highlightColor (by its alpha). With
// several shown, the one shown last takes the keys (a dialogue over a menu). With none shown, those
// keys belong to the game.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace engine {

class FocusScope : public Component {
public:
    // The colour the focused control is drawn toward; alpha is how far (1: that colour outright).
    Color highlightColor{1.0f, 0.78f, 0.2f, 0.6f};
    // For a panel whose controls come and go under the player's hand (a conversation's replies):
    // when the focused control is hidden, the panel's first shown control takes the focus at once,
    // so the next press acts instead of first showing where the focus went.
    bool keepFocus = false;

    void onEnable() override;
    // Which scope was shown last: a larger stamp is more recent.
    std::uint64_t enabledStamp() const { return stamp_; }

private:
    std::uint64_t stamp_ = 0;
};

} // namespace engine
