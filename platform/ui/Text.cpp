/*
 * Turns a label's UTF-8 text into positioned lines for a rect. layout answers from a one-entry
 * cache or calls computeLayout, which wraps and places the lines at one font size, or searches for
 * the largest size that fits. wrapText does the line breaking by measuring with the font and keeps
 * no state, so other code can call it without a label.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <cmath>

namespace engine {

std::shared_ptr<Font> Text::activeFont() const {
    return font ? font : Font::standard();
}

std::vector<std::u32string> wrapText(const Font& font, std::u32string_view text, float size,
                                     float width, bool wrap) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The end itself is a valid start, so an empty text gives one empty line and "a\n" gives "a"
    // and an empty line.
    while (start <= text.size()) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string_view para = text.substr(
            start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
        if (!wrap) {
            lines.emplace_back(para);
        } else {
            std::u32string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(U' ', i);
                std::size_t end = sp == std::u32string_view::npos ? para.size() : sp;
                std::u32string word(para.substr(i, end - i));
                // The joining space is measured with the word. Spaces at the start of a line
                // vanish because an empty line is simply replaced by the next word.
                std::u32string candidate = line.empty() ? word : line + U' ' + word;
                if (line.empty() || font.measure(candidate, size) <= width + 0.01f) {
                    line = candidate;
                } else {
                    lines.push_back(line);
                    line = word;
                }
                // A single word wider than the line is broken by letters.
                while (font.measure(line, size) > width + 0.01f && line.size() > 1) {
                    // The cut never goes below one letter, so each pass shortens the rest and the
                    // loop ends even when a single letter is too wide. What remains stays open for
                    // the next word to join.
                    std::size_t cut = line.size() - 1;
                    while (cut > 1 &&
                           font.measure(std::u32string_view(line).substr(0, cut), size) > width)
                        --cut;
                    lines.push_back(line.substr(0, cut));
                    line = line.substr(cut);
                }
                i = end + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

Text::Layout Text::layout(Vec2 rectSize, float pixelScale) const {
    // Whatever computeLayout reads must be part of this key, or a change to it would keep
    // returning the old layout. The font is compared by address, not by content.
    LayoutKey key{text,      rectSize, pixelScale, fontSize,    minSize,           maxSize,
                  alignment, bestFit,  wrap,       lineSpacing, activeFont().get()};
    if (cached_ && key == cachedKey_) return cachedLayout_;
    cachedLayout_ = computeLayout(rectSize, pixelScale);
    cachedKey_ = std::move(key);
    cached_ = true;
    return cachedLayout_;
}

Text::Layout Text::computeLayout(Vec2 rectSize, float pixelScale) const {
    auto f = activeFont();
    std::u32string codepoints = decodeUtf8(text);
    auto build = [&](int size) {
        Layout l;
        l.size = size;
        float px = size * pixelScale;
        // Without a font the layout has no lines and counts as fitting.
        if (!f) return l;
        auto lines = wrapText(*f, codepoints, px, rectSize.x, wrap);
        float lineH = f->lineHeight(px) * lineSpacing;
        float total = lineH * static_cast<float>(lines.size());
        l.fits = total <= rectSize.y + 0.5f;
        // Relies on TextAnchor listing its rows top to bottom with three columns each: middleRight
        // is 5, so column 2 and row 1.
        int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
        float top = row == 0 ? 0 : row == 1 ? (rectSize.y - total) * 0.5f : rectSize.y - total;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line line;
            line.text = lines[i];
            line.width = f->measure(line.text, px);
            // Width matters here only without wrapping, where nothing has broken a long line.
            if (line.width > rectSize.x + 0.5f && !wrap) l.fits = false;
            line.x = col == 0   ? 0
                     : col == 1 ? (rectSize.x - line.width) * 0.5f
                                : rectSize.x - line.width;
            line.baseline = top + lineH * static_cast<float>(i) + f->ascent(px);
            l.lines.push_back(std::move(line));
        }
        return l;
    };
    if (!bestFit) return build(fontSize);
    // Swapped limits are put in order, and sizes below 1 are raised to 1.
    int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(1, std::max(minSize, maxSize));
    // Fitting shrinks as the size grows, so the largest size that fits is found by halving; the
    // smallest size is used when none fits.
    if (!build(lo).fits) return build(lo);
    // lo always fits and every size above hi is ruled out. The middle is rounded up so that lo
    // moves: with 10 and 11 left, mid is 11, whereas rounding down would pick 10 again forever.
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if (build(mid).fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    return build(lo);
}

} // namespace engine
