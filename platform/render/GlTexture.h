#pragma once
// A 2D texture on the GPU, from RGBA8 pixels or a single coverage channel.

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GlTexture {
public:
    GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true);
    // A one-channel texture (glyph coverage), sampled as .r.
    static std::unique_ptr<GlTexture> coverage(int width, int height);
    // A PNG (or other stb_image format) from the content folder, e.g. "Sprites/Items/Sword1".
    static std::unique_ptr<GlTexture> fromResource(std::string_view resourcePath);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind(int unit = 0) const;
    void updateCoverage(int x, int y, int w, int h, const std::uint8_t* data);
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint id() const { return id_; }

private:
    GlTexture() = default;
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine
