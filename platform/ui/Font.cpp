/*
 * Loads TrueType faces through stb_truetype and answers metric and bitmap queries in pixels.
 * Per-character queries first pick a face with faceFor(), which searches the fallbacks depth
 * first, and then use that face's own data and scale. Line metrics skip that step and read this
 * face alone. The standard font is built on first use and kept in a shared slot until
 * resetStandard().
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    // The font info points into these bytes, so they must stay alive and unmoved as long as it is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    float scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

// Defined here because the unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("font \"", path, "\" cannot be opened");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::error("font \"", path, "\" is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::move(impl);
    font->path_ = path;
    return font;
}

namespace {
std::shared_ptr<Font>& standardSlot() {
    static std::shared_ptr<Font> font;
    return font;
}
} // namespace

namespace {
// Testing for existence first keeps absent candidates from logging an error; a file that exists
// but fails to load is logged, and the search goes on.
std::shared_ptr<Font> firstLoadable(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates)
        if (std::filesystem::exists(c))
            if (auto font = Font::load(c)) return font;
    return nullptr;
}
} // namespace

std::shared_ptr<Font> Font::standard() {
    auto& slot = standardSlot();
    // Only success is kept: after a failure the slot stays empty and the next call searches again.
    if (slot) return slot;
    slot = firstLoadable({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/local/share/fonts/DejaVuSans.ttf"});
    if (!slot) {
        Log::error("no font found: install the fonts-dejavu-core package");
        return nullptr;
    }
    // The Korean dialogue: Hangul syllables and jamo.
    if (auto hangul = firstLoadable({"/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                                     "/usr/share/fonts/nanum/NanumGothic.ttf",
                                     "/usr/share/fonts/TTF/NanumGothic.ttf"}))
        slot->addFallback(std::move(hangul));
    else
        Log::warning("no Korean font found: install the fonts-nanum package; Korean texts show "
                     "missing glyphs");
    return slot;
}

void Font::resetStandard() {
    // Drops the slot's reference only; a font still held elsewhere lives on, and the next
    // standard() loads a new one.
    standardSlot().reset();
}

void Font::addFallback(std::shared_ptr<Font> fallback) {
    // A face that was its own fallback would make faceFor() recurse without end on a character it
    // lacks.
    if (fallback && fallback.get() != this) fallbacks_.push_back(std::move(fallback));
}

bool Font::ownGlyph(char32_t cp) const {
    // Glyph index 0 is TrueType's missing glyph.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

const Font& Font::faceFor(char32_t cp) const {
    if (ownGlyph(cp)) return *this;
    // A fallback may answer from its own fallbacks, so the face returned can lie several levels
    // down.
    for (const auto& f : fallbacks_)
        if (f->hasGlyph(cp)) return f->faceFor(cp);
    return *this;
}

bool Font::hasGlyph(char32_t cp) const {
    // faceFor() returns this face both when it has the glyph and when nobody does; ownGlyph()
    // tells the two apart.
    return &faceFor(cp) != this || ownGlyph(cp);
}

float Font::advance(char32_t cp, float size) const {
    const Font& face = faceFor(cp);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face.impl_->info, static_cast<int>(cp), &adv, &lsb);
    return adv * face.impl_->scale(size);
}

float Font::kerning(char32_t a, char32_t b, float size) const {
    // Pairs across two faces have no kerning.
    const Font& face = faceFor(a);
    if (&faceFor(b) != &face) return 0;
    return stbtt_GetCodepointKernAdvance(&face.impl_->info, static_cast<int>(a),
                                         static_cast<int>(b)) *
           face.impl_->scale(size);
}

float Font::ascent(float size) const {
    return impl_->ascent * impl_->scale(size);
}
float Font::descent(float size) const {
    return impl_->descent * impl_->scale(size);
}
float Font::lineHeight(float size) const {
    // The descent is negative, so subtracting it adds: 1900, -500 and a gap of 100 make 2500 font
    // units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(size);
}

float Font::measure(std::u32string_view text, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += advance(text[i], size);
        if (i + 1 < text.size()) w += kerning(text[i], text[i + 1], size);
    }
    return w;
}

GlyphBitmap Font::rasterize(char32_t cp, float size) const {
    // The chosen face has the glyph itself, so its own faceFor() returns it and the call goes one
    // level deep.
    if (const Font& face = faceFor(cp); &face != this) return face.rasterize(cp, size);
    GlyphBitmap g;
    g.advance = advance(cp, size);
    float s = impl_->scale(size);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.offsetX = x0;
    g.offsetY = y0;
    // A blank such as a space has an empty box; it returns no coverage but keeps its advance, so
    // the pen still moves.
    if (g.width <= 0 || g.height <= 0) {
        g.width = g.height = 0;
        return g;
    }
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s,
                              static_cast<int>(cp));
    return g;
}

} // namespace engine
