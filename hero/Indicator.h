#pragma once
// A small on-screen indicator: an image and a number, shown on demand and hidden by a control.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class Indicator : public engine::Component {
public:
    // Authored: the indicator, with its image as child 0 and its text label as child 1.
    engine::Ref<engine::GameObject> indicator;
    // Sprites ShowIndicator picks from.
    std::vector<std::string> sprites;

    Indicator();
    void onCreate() override;

    // Shows the indicator with sprite i and the number ii.
    void ShowIndicator(std::int32_t i, std::int32_t ii);
    void HiddenIndicator();

private:
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Text> text_;
};
