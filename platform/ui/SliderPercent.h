#pragma once
// Writes how far a slider stands, as a whole percentage ("45%"), into the text label on its own
// object every frame the value has changed: the caption of a loading or progress bar. The share
// is rounded down, so a bar reads "100%" only when it is full.
//
//   {"type": "SliderPercent", "fields": {"slider": "/LoadingUI/Progress"}}

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {

class Slider;

class SliderPercent : public Component {
public:
    // Authored: the slider whose value is shown.
    Ref<Slider> slider;

    // The caption for a slider at `normalizedValue` (0 to 1).
    static std::string caption(float normalizedValue);

    void start() override;
    void lateUpdate() override;

private:
    int shown_ = -1;
};

} // namespace engine
