#pragma once
// The root of a user interface: scales its widgets from a reference resolution to the screen.
// Canvas units are reference pixels; the canvas covers the whole screen.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/ui/Rect.h"

namespace engine {

// How the canvas follows a screen whose aspect differs from the reference one.
//   matchWidthOrHeight: blends the width and height ratios by matchWidthOrHeight.
//   expand: the smaller ratio, so the whole reference rect always fits on screen (a wide phone
//           gets extra room at the sides, a 4:3 monitor above and below) and nothing authored
//           for the reference size runs off.
//   shrink: the larger ratio, so the reference rect always covers the screen.
enum class ScreenMatchMode { matchWidthOrHeight, expand, shrink };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array<std::string_view, 3> names = {"matchWidthOrHeight", "expand",
                                                              "shrink"};
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::matchWidthOrHeight;
    // 0 scales with the width, 1 with the height, between blends the two (in log space).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0; // higher canvases draw over lower ones

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFactor(Vec2 screen) const;
    // The canvas's own rect, in canvas units, for a screen of this size.
    Rect canvasRect(Vec2 screen) const;
};

} // namespace engine
