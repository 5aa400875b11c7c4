#pragma once
// Glyphs of the game's font rendered on demand into one coverage texture, packed in shelves.
// When the texture is full it starts over (the next frame re-adds what it still needs).

#include "platform/render/GlTexture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace engine {

class Font;

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v0 is the glyph's top row
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);
    const AtlasGlyph& glyph(const Font& font, char32_t codepoint, int pixelSize);
    GlTexture& texture() { return *texture_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    void clear();
    int size_;
    std::unique_ptr<GlTexture> texture_;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs_;
    const Font* font_ = nullptr;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

} // namespace engine
