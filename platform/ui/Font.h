#pragma once
// A TrueType font face: metrics for layout (best-fit text needs them) and glyph bitmaps for the
// renderer's atlas. Sizes are pixels per em, the way font sizes are usually meant. Text is laid
// out glyph by glyph, left to right: the Arabic texts are stored already shaped, in visual order.
//
// A face may have fallback faces: a character the face itself lacks is measured and drawn from
// the first fallback that has it, so one label can mix scripts no single font covers (the game's
// font has no Hangul). Line metrics are always the primary face's, so a fallback glyph sits on the
// same baseline as its neighbours.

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
    // presentation forms, with Nanum Gothic (Debian's fonts-nanum) behind it for Hangul. Loaded
    // once. Without the Korean face the game still runs; Korean then draws as missing glyphs.
    static std::shared_ptr<Font> standard();
    static void resetStandard();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Adds a face consulted, after the ones added before it, for characters this one lacks.
    void addFallback(std::shared_ptr<Font> fallback);
    const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }

    // True when this face or one of its fallbacks has the character.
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
    // The face a character is drawn from: this one when it has the glyph, else the first fallback
    // that does, else this one (its missing-glyph box).
    const Font& faceFor(char32_t codepoint) const;
    bool ownGlyph(char32_t codepoint) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
};

} // namespace engine
