/*
 * Show pins the label to a viewport point and restarts its age; update then moves, fades and
 * finally destroys it.
 */
#include "dungeon/GoldLabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

void GoldLabel::Show(std::int32_t amount, engine::Vec2 viewport) {
    if (engine::RectTransform* rect = gameObject().getComponent<engine::RectTransform>()) {
        // Both anchors on one point make anchoredPosition an offset from it, so the drift starts
        // at zero.
        rect->anchorMin = rect->anchorMax = viewport;
        rect->anchoredPosition = {0, 0};
    }
    if (engine::Text* text = gameObject().getComponent<engine::Text>()) {
        // Appended rather than concatenated: GCC 12 misreads "+" + string as an overlapping copy.
        text->text = std::string("+").append(std::to_string(amount));
        startAlpha_ = text->color.a;
    }
    age_ = 0;
}

void GoldLabel::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    if (engine::RectTransform* rect = gameObject().getComponent<engine::RectTransform>())
        rect->anchoredPosition.y += rise * dt;
    // At 0.6 s of a 1.2 s lifetime the label has half its starting alpha; a lifetime of 0 or less
    // skips the division.
    if (engine::Text* text = gameObject().getComponent<engine::Text>())
        text->color.a =
            lifetime > 0 ? startAlpha_ * std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f) : 0.0f;
    if (age_ >= lifetime) world().destroy(gameObject().root());
}
