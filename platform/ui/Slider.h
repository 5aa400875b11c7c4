#pragma once
// A slider: a value between minValue and maxValue shown by a fill rect (and a handle) along a
// direction; the pointer drags it when interactable.

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class SliderDirection { leftToRight, rightToLeft, bottomToTop, topToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::string_view, 4> names = {"leftToRight", "rightToLeft",
                                                              "bottomToTop", "topToBottom"};
};

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::leftToRight;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // placed at the value

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged on a change.
    void setValue(float v);
    // Sets the value without raising onValueChanged.
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Drags to the pointer position (screen pixels) within the slider's rect.
    void dragTo(Vec2 screenPoint, Vec2 screenSize);

    Event<float> onValueChanged;

    void onEnable() override { updateVisuals(); }

private:
    float clampValue(float v) const;
    void updateVisuals();
    float value_ = 0;
};

} // namespace engine
