#include "platform/ui/SliderPercent.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int percentOf(float normalizedValue) {
    if (!(normalizedValue > 0)) return 0; // NaN too
    // A hair above the exact share, so 0.29 (stored a little below it) still reads 29%.
    return std::clamp(static_cast<int>(std::floor(normalizedValue * 100 + 1e-3f)), 0, 100);
}

} // namespace

std::string SliderPercent::caption(float normalizedValue) {
    return std::to_string(percentOf(normalizedValue)) + "%";
}

void SliderPercent::start() {
    shown_ = -1;
    lateUpdate();
}

void SliderPercent::lateUpdate() {
    const Slider* bar = slider.get();
    Text* label = gameObject().getComponent<Text>();
    if (!bar || !label) return;
    const int percent = percentOf(bar->normalizedValue());
    if (percent == shown_) return;
    shown_ = percent;
    label->text = caption(bar->normalizedValue());
}

} // namespace engine
