#pragma once
// The autoplay bot's arena plan. A hero who holds keys goes to the arena from the hall or from a
// cleared room, stands in the ring while its waves come and fights them (the bot's fight aim does
// the fighting), and when a wave is destroyed answers the arena panel: the next wave while he has
// health to spare, the way out when he is low. After leaving he stays away for a while, so the
// rest of the game moves on too.
//
// It only reads the game and says what to do; the bot steers and presses.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

struct ArenaStep {
    enum class Kind {
        none,  // the arena has nothing for the bot now
        press, // press the panel button `button`
        walk,  // run to `target`, arriving within `within`
    };
    Kind kind = Kind::none;
    std::string button;
    engine::Vec3 target;
    float within = 0;
    std::string goal;
};

class AutoplayArena {
public:
    // Health share below which the hero takes the way out rather than the next wave.
    static constexpr float kLeaveBelowHealth = 0.5f;
    // Health share the hero wants before he walks into the arena.
    static constexpr float kEnterFromHealth = 0.6f;
    // Frames (at the headless frame time) he stays away after leaving: three game minutes.
    static constexpr std::int64_t kAwayFrames = 3 * 60 * 60;

    // The arena panel's answer, when the panel waits for one; `none` otherwise.
    ArenaStep answerPanel(engine::World& world, std::int64_t frame);
    // Where the hero goes for the arena: into the ring, or to stay in it between enemies.
    ArenaStep place(engine::World& world, std::int64_t frame);

    // The hero's health as a share of its most, 1 when it cannot be read.
    static float healthShare(engine::World& world);

private:
    bool wanted(engine::World& world, std::int64_t frame) const;

    std::int64_t awayUntil_ = 0;
};

} // namespace app
