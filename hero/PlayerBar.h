#pragma once
// The hero's experience and level-up, and the half-second bar animation every bar of the game
// shares. On the hero, beside his PlayerManager, through which it reaches the bars, the health
// component and the sound banks.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {
class Slider;
}

class PlayerManager;

class PlayerBar : public engine::Component {
public:
    // Experience bonus per call, for each of the room's difficulty, the dungeon level and the
    // dungeon cycle.
    static constexpr std::int32_t kBonusPerLevel = 15;
    static constexpr float kBarSeconds = 0.5f;
    // Of the win bank.
    static constexpr int kLevelUpSound = 0;

    engine::Ref<PlayerManager> playerManager;

    void onCreate() override;
    void start() override;

    // Adds experience, and the bonus of where the hero is; at the threshold the hero rises one
    // level (never more per call) and the experience beyond it is dropped.
    void CheckExperience(std::int32_t exp);
    // Eases the bar to `value` (0 to 1) over half a second of game time; the caller starts it on
    // itself. Several on one bar run side by side: the one started last writes last.
    static engine::Routine UpdateValue(float value, engine::Ref<engine::Slider> slider);
};
