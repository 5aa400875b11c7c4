#pragma once
// A TrueType font face: metrics for layout (best-fit text needs them) and glyph bitmaps for the
// renderer's atlas. Sizes are pixels per em, the way font sizes are usually meant. Text is laid
// out glyph by glyph, left to right: the Arabic texts are stored already shaped, in visual order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0; // from the pen position to the bitmap's top-left, y down
    float advance = 0;
    std::vector<std::uint8_t> coverage; // width * height, row-major, top row first
};

class Font {
public:
    // Loads a face from a file; empty with a logged reason when it cannot.
    static std::shared_ptr<Font> load(const std::string& path);
    // The game's font: the system's DejaVu Sans, which covers Latin, Cyrillic and the Arabic
    // presentation forms. Loaded once.
    static std::shared_ptr<Font> standard();
    static void resetStandard();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool hasGlyph(char32_t codepoint) const;
    float advance(char32_t codepoint, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const; // negative: below the baseline
    float lineHeight(float pixelSize) const;
    // Width of one line of text (no wrapping).
    float measure(std::u32string_view text, float pixelSize) const;
    GlyphBitmap rasterize(char32_t codepoint, float pixelSize) const;
    const std::string& path() const { return path_; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

} // namespace engine
