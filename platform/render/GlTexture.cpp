/*
 * Creates and owns 2D textures of two kinds: RGBA images, from memory or a decoded resource, and
 * single-channel coverage maps that are filled piece by piece through updateCoverage(). Every call
 * here needs a current GL context, the destructor's included.
 */
#include "platform/render/GlTexture.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <stb_image.h>

namespace engine {

GlTexture::GlTexture(int w, int h, const std::uint8_t* rgba, bool smooth) : width_(w), height_(h) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are uploaded, so the minifying filter must be replaced: GL's default expects them
    // and would leave the texture incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::unique_ptr<GlTexture> GlTexture::coverage(int w, int h) {
    std::unique_ptr<GlTexture> t(new GlTexture());
    t->width_ = w;
    t->height_ = h;
    glGenTextures(1, &t->id_);
    glBindTexture(GL_TEXTURE_2D, t->id_);
    // Zeroed so that areas not yet updated sample as no coverage.
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(w) * h, 0);
    // Rows are tightly packed bytes; at GL's default alignment of 4, a width of 5 would be read as
    // 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

std::unique_ptr<GlTexture> GlTexture::fromResource(std::string_view path) {
    auto bytes = Resources::loadBytes(path);
    if (!bytes) {
        Log::warning("texture \"", std::string(path), "\" not found");
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1); // GL's rows go bottom up
    // The final 4 forces RGBA output whatever channel count the file has, matching the
    // constructor's upload.
    std::uint8_t* pixels =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!pixels) {
        Log::error("texture \"", std::string(path), "\": ", stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_unique<GlTexture>(w, h, pixels);
    // GL copied the pixels during the upload, so the decoder's buffer can go.
    stbi_image_free(pixels);
    return t;
}

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void GlTexture::bind(int unit) const {
    // The unit stays active afterwards, so later texture binds land on it.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id_);
}

// Replaces the active unit's binding. The data is w * h packed bytes, and the rectangle must lie
// within the texture.
void GlTexture::updateCoverage(int x, int y, int w, int h, const std::uint8_t* data) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, data);
}

} // namespace engine
