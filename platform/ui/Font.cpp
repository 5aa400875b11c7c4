#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    float scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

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

std::shared_ptr<Font> Font::standard() {
    auto& slot = standardSlot();
    if (slot) return slot;
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                "/usr/local/share/fonts/DejaVuSans.ttf"};
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) {
            slot = load(c);
            if (slot) return slot;
        }
    Log::error("no font found: install the fonts-dejavu-core package");
    return nullptr;
}

void Font::resetStandard() {
    standardSlot().reset();
}

bool Font::hasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

float Font::advance(char32_t cp, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
    return adv * impl_->scale(size);
}

float Font::kerning(char32_t a, char32_t b, float size) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
           impl_->scale(size);
}

float Font::ascent(float size) const {
    return impl_->ascent * impl_->scale(size);
}
float Font::descent(float size) const {
    return impl_->descent * impl_->scale(size);
}
float Font::lineHeight(float size) const {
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
    GlyphBitmap g;
    g.advance = advance(cp, size);
    float s = impl_->scale(size);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.offsetX = x0;
    g.offsetY = y0;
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
