#pragma once
// The autoplay bot's arena plan. A hero who holds keys goes to the arena from the hall or from a
// cleared room, stands in the ring while its waves come and fights them (the bot's fight aim does
// the fighting), and when a wave is destroyed answers the arena panel: the next wave while he has
// health to spare for it (judged by what the last wave cost him), the way out otherwise. After
// leaving he stays away for a while, so the rest of the game moves on too.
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
    // Health share he wants left after the next wave, by what the last one cost him.
    static constexpr float kKeepHealth = 0.25f;
    static constexpr float kNextWaveCost = 1.5f;
    // The fifth wave (4 counting from 0) is the first whose enemies fight with their kind's full
    // strength and more: it costs several times what the weak waves before it did.
    static constexpr int kFullStrengthWave = 4;
    static constexpr float kFullStrengthCost = 4.0f;
    // Waves in one visit at most: the arena pays well, but the quests wait outside.
    static constexpr int kMostWavesPerVisit = 6;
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
    // Follows the hero's health through the wave under way.
    void watchWave(engine::World& world);
    // The share of his health the coming wave will likely cost him.
    float expectedCost() const;

    std::int64_t awayUntil_ = 0;
    int wave_ = -1;
    float waveStartShare_ = 1;
    float waveLowestShare_ = 1;
    int answeredWave_ = -1;
};

} // namespace app
