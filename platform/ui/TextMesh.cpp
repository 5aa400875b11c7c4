/*
 * Measures a world text block by splitting it at newlines with wrapText, taking the widest line
 * and the summed line heights in font pixels, and scaling both to metres.
 */
#include "platform/ui/TextMesh.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace engine {

Vec2 TextMesh::worldSize() const {
    auto font = Font::standard();
    if (!font || text.empty()) return {0, 0};
    auto lines = wrapText(*font, decodeUtf8(text), static_cast<float>(fontSize), 0, false);
    float w = 0;
    for (auto& l : lines)
        w = std::max(w, font->measure(l, static_cast<float>(fontSize)));
    float h = font->lineHeight(static_cast<float>(fontSize)) * static_cast<float>(lines.size());
    float unit = characterSize / 10.0f;
    return {w * unit, h * unit};
}

} // namespace engine
