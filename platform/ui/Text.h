#pragma once
// A text label. With best fit on, the label uses the largest whole font size between
// minSize and maxSize at which the text, wrapped to the rect's width, fits the rect; otherwise
// fontSize. Text is drawn glyph by glyph, left to right, as stored.

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names = {
        "upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
        "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::upperLeft;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool wrap = true; // wrap at the rect's width; off: one line per '\n'
    float lineSpacing = 1.0f;

    // One laid-out line: its text and its pen start relative to the rect's top-left (y down).
    struct Line {
        std::u32string text;
        float x = 0;
        float baseline = 0;
        float width = 0;
    };
    struct Layout {
        int size = 0;
        std::vector<Line> lines;
        bool fits = true;
    };

    // Lays the text out in a rect of this size (pixels), with the font size chosen as above.
    Layout layout(Vec2 rectSize, float pixelScale = 1.0f) const;
    // The font size the label shows at in a rect of this size (canvas units).
    int resolvedFontSize(Vec2 rectSize) const { return layout(rectSize).size; }

    std::shared_ptr<Font> font; // null: the standard font
    std::shared_ptr<Font> activeFont() const;

private:
    // Labels are laid out every frame but change rarely: the last layout is kept with what it
    // was made from.
    struct LayoutKey {
        std::string text;
        Vec2 rectSize;
        float pixelScale = 0;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::upperLeft;
        bool bestFit = false, wrap = false;
        float lineSpacing = 0;
        const Font* font = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };
    Layout computeLayout(Vec2 rectSize, float pixelScale) const;
    mutable LayoutKey cachedKey_;
    mutable Layout cachedLayout_;
    mutable bool cached_ = false;
};

// Wraps text into lines no wider than `width` (words kept whole where possible).
std::vector<std::u32string> wrapText(const Font& font, std::u32string_view text, float size,
                                     float width, bool wrap);

} // namespace engine
