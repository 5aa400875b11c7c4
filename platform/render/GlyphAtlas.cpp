/*
 * Serves glyph requests from one coverage texture, rasterizing a glyph on its first request and
 * answering from the map afterwards. Glyphs fill a shelf side by side, then a new shelf starts
 * past the tallest. A returned reference points into the map, so it ends when a later call empties
 * the atlas.
 */
#include "platform/render/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <algorithm>

namespace engine {

GlyphAtlas::GlyphAtlas(int size) : size_(size), texture_(GlTexture::coverage(size, size)) {}

void GlyphAtlas::clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, char32_t cp, int px) {
    if (font_ != &font) {
        // Keys hold no font, so another font must not find these entries.
        clear();
        font_ = &font;
    }
    auto key = std::make_pair(cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    GlyphBitmap bmp = font.rasterize(cp, static_cast<float>(px));
    // With this limit any glyph fits an emptied atlas, starting at 1 with a texel to spare.
    int w = std::min(bmp.width, size_ - 2), h = std::min(bmp.height, size_ - 2);
    if (shelfX_ + w + 1 > size_) { // next shelf
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > size_) { // full: start over
        clear();
        font_ = &font;
    }
    AtlasGlyph g;
    g.width = w;
    g.height = h;
    g.offsetX = bmp.offsetX;
    g.offsetY = bmp.offsetY;
    g.advance = bmp.advance;
    // A blank glyph takes no room but is still cached for its advance.
    if (w > 0 && h > 0) {
        if (w == bmp.width) {
            texture_->updateCoverage(shelfX_, shelfY_, w, h, bmp.coverage.data());
        } else {
            std::vector<std::uint8_t> cropped(static_cast<std::size_t>(w) * h);
            for (int row = 0; row < h; ++row)
                std::copy_n(bmp.coverage.begin() + row * bmp.width, w, cropped.begin() + row * w);
            texture_->updateCoverage(shelfX_, shelfY_, w, h, cropped.data());
        }
        float s = static_cast<float>(size_);
        g.u0 = shelfX_ / s;
        g.v0 = shelfY_ / s;
        g.u1 = (shelfX_ + w) / s;
        g.v1 = (shelfY_ + h) / s;
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    return glyphs_.emplace(key, g).first->second;
}

} // namespace engine
