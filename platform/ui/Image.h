#pragma once
// An image widget: a sprite tinted by the colour, drawn whole or filled in part (bars, cool-down
// dials): fillAmount 0 shows nothing, 1 the whole image.

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

enum class ImageType { simple, filled };
enum class FillMethod { horizontal, vertical, radial360 };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 2> names = {"simple", "filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names = {"horizontal", "vertical",
                                                              "radial360"};
};
// horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
// top; radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image : public Graphic {
public:
    std::string sprite; // resource name under Sprites/, empty: a plain rectangle of the colour
    ImageType type = ImageType::simple;
    FillMethod fillMethod = FillMethod::horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
