#pragma once
// Draws a world with OpenGL 3.3 core: the main camera's view of every MeshRenderer lit by the
// scene's directional light and ambient, particles as camera-facing quads, 3D text, the bloom
// pass when the camera's Bloom is enabled, and the interface canvases on top.
// Needs a current GL context (Window makes one); headless runs have no renderer.

#include "platform/core/Math.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlTexture.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshData.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class UiSystem;
struct UiDrawItem;
class Camera;
class Font;

// Particles to draw this frame, gathered by whoever owns the effects.
struct BillboardParticle {
    Vec3 position;
    float size = 0.1f;
    Color color = Color::white();
};
struct BillboardBatch {
    bool additive = true;
    std::vector<BillboardParticle> particles;
};

struct RenderStats {
    int meshes = 0;
    int culled = 0; // meshes outside the view, not drawn
    int pointLights = 0;
    int particles = 0;
    int uiItems = 0;
    int glyphs = 0;
    bool bloom = false;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders and makes buffers; false with a reason when the driver refuses.
    bool init(std::string& error);
    // Draws one frame into the default framebuffer of the given size in pixels.
    void render(World& world, Vec2 size);

    // Bloom also needs the camera's Bloom component enabled; this is the global switch.
    void setBloomAllowed(bool allowed) { bloomAllowed_ = allowed; }
    bool bloomAllowed() const { return bloomAllowed_; }
    void setParticleSource(std::function<void(World&, std::vector<BillboardBatch>&)> source) {
        particleSource_ = std::move(source);
    }
    const RenderStats& stats() const { return stats_; }

    // The last frame's pixels, RGBA8, top row first.
    std::vector<std::uint8_t> readPixels(int width, int height) const;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    const GpuMesh& mesh(Primitive p);
    GlTexture* texture(const std::string& name);
    void ensureTargets(int w, int h);
    static void makeTarget(Target& t, int w, int h, bool withDepth);
    static void freeTarget(Target& t);

    void drawMeshes(World& world, const Mat4& viewProj, Vec3 eye);
    void drawParticles(World& world, const Camera& cam, const Mat4& viewProj);
    void drawTextMeshes(World& world, const Mat4& viewProj);
    void postProcess(bool bloom, float threshold, float intensity, int iterations, Vec2 size);
    void drawUi(World& world, Vec2 size);
    void drawUiImage(const UiDrawItem& item, const Mat4& ortho);
    void drawUiText(const UiDrawItem& item, const Mat4& ortho);
    void drawQuads(const std::vector<float>& vertices, GLenum mode = GL_TRIANGLES);

    GlShader litShader_, particleShader_, uiShader_, brightShader_, blurShader_, compositeShader_;
    std::map<Primitive, GpuMesh> meshes_;
    std::map<std::string, std::unique_ptr<GlTexture>> textures_;
    std::unique_ptr<GlTexture> white_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::shared_ptr<Font> font_;
    GLuint quadVao_ = 0, quadVbo_ = 0; // streamed quads: x y z u v r g b a
    GLuint screenVao_ = 0;
    Target scene_, bright_, pingPong_[2];
    bool bloomAllowed_ = true;
    bool ready_ = false;
    std::function<void(World&, std::vector<BillboardBatch>&)> particleSource_;
    RenderStats stats_;
};

} // namespace engine
