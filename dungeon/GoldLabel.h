#pragma once
// The floating label of a gold pickup: it shows "+<amount>" on the screen where the gold lies,
// drifts upwards, fades and removes its whole copy after `lifetime` seconds of game time. It sits
// on a text widget of the label's own canvas.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

class GoldLabel : public engine::Component {
public:
    // Authored: seconds the label stays.
    float lifetime = 1.2f;
    // Authored: canvas units per second it drifts upwards.
    float rise = 60;

    // Shows `amount` at a viewport point ((0, 0) bottom-left, (1, 1) top-right).
    void Show(std::int32_t amount, engine::Vec2 viewport);
    void update() override;

private:
    float age_ = 0;
    float startAlpha_ = 1;
};
