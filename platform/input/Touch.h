#pragma once
// A finger on the screen, or the primary mouse button held down (a "contact" with id
// kMouseContactId), as the on-screen controls see them.

#include "platform/core/Math.h"

namespace engine {

class InputControl;

enum class TouchPhase { began, moved, stationary, ended, canceled };

inline constexpr int kMouseContactId = -1;

struct Touch {
    int id = 0;
    Vec2 position;      // pixels from the top-left corner
    Vec2 startPosition; // where it went down
    Vec2 delta;         // moved this frame
    TouchPhase phase = TouchPhase::began;
    // The on-screen control it started on, which alone reads it; null for none.
    const InputControl* owner = nullptr;

    bool active() const { return phase != TouchPhase::ended && phase != TouchPhase::canceled; }
};

} // namespace engine
