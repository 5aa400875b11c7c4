/*
 * Draws a frame of a world with OpenGL. After init() has succeeded, render() fills an off-screen
 * floating-point target with meshes, then particles, then world text; postProcess() adds the glow
 * and writes the result to the window's frame buffer, and drawUi() paints the interface on top, so
 * the interface never glows. Particles, text and interface images share one streamed vertex buffer
 * and one shader, whose uMode picks how a quad is coloured. Meshes and textures are loaded on
 * first use and kept. Each pass puts back the GL state that the next one counts on.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The inverse transpose keeps normals square to the surface when a shape is stretched unevenly:
// with a scale of (2, 1, 1) a normal along (1, 1, 0) turns to (0.5, 1, 0). Its length is not kept,
// so the fragment shader normalizes it.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUv = aUv;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
})";

// Light is the ambient, plus the sun, plus each point light, all multiplied by the surface colour.
// A point light fades by the square of what is left of its range: with range 6 at distance 3, fade
// is 0.5 and the light a quarter. The normal is flipped on back faces, as both sides of a triangle
// are drawn. Emission is added after the lighting, so unlit shapes get it too.
const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform int uUnlit;
const int kMaxPointLights = 8;
uniform int uPointCount;
uniform vec4 uPointPos[kMaxPointLights];   // xyz position, w range
uniform vec4 uPointColor[kMaxPointLights]; // rgb colour times intensity
out vec4 frag;
void main() {
    vec4 base = uColor * texture(uTex, vUv);
    vec3 c = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient.rgb + uLightColor.rgb * max(dot(n, -uLightDir), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPos[i].xyz - vWorld;
            float dist = length(toLight);
            float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * max(dot(n, toLight / max(dist, 1e-4)), 0.0) * fade * fade;
        }
        c = base.rgb * light;
    }
    frag = vec4(c + uEmission.rgb * uEmission.a, base.a);
})";

// Streamed quads for particles, the interface and text: position, uv, colour.
const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// uMode: 0 texture, 1 glyph coverage, 2 soft round particle, 3 radially filled texture.
const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform float uFill;
uniform float uFillStart;
uniform float uFillSign;
out vec4 frag;
void main() {
    if (uMode == 1) {
        frag = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
    } else if (uMode == 2) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        float a = clamp(1.0 - r, 0.0, 1.0);
        frag = vec4(vColor.rgb, vColor.a * a * a);
    } else {
        if (uMode == 3) {
            vec2 d = vUv - vec2(0.5);
            float ang = atan(d.x, -d.y);               // 0 at the bottom, growing anticlockwise
            float t = mod(uFillSign * (ang - uFillStart) / 6.2831853, 1.0);
            if (t > uFill) discard;
        }
        frag = vColor * texture(uTex, vUv);
    }
})";

// One triangle covers the screen without any vertex buffer: vertices 0, 1 and 2 give p as (0, 0),
// (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1, 3). The part inside the screen has
// uv from 0 to 1.
const char* kScreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// Brightness is the largest channel, and the whole colour is scaled by the share above the
// threshold, which keeps the hue. With threshold 1 and a brightness of 2, k is 0.5; at or below
// the threshold the pixel turns black.
const char* kBrightFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uThreshold;
out vec4 frag;
void main() {
    vec3 c = texture(uTex, vUv).rgb;
    float b = max(c.r, max(c.g, c.b));
    float k = max(b - uThreshold, 0.0) / max(b, 1e-4);
    frag = vec4(c * k, 1.0);
})";

// Blurs along one axis per pass, with uStep one texel long. The centre weight plus twice the other
// four comes to about 1, so repeated passes spread the glow without making it brighter or darker.
const char* kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 frag;
void main() {
    float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uTex, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uTex, vUv + uStep * float(i)).rgb * w[i];
        c += texture(uTex, vUv - uStep * float(i)).rgb * w[i];
    }
    frag = vec4(c, 1.0);
})";

// The scene may hold values above 1; they are cut only here, after the glow has been added.
const char* kCompositeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uIntensity;
out vec4 frag;
void main() {
    vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uIntensity;
    frag = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

// Nine floats per vertex. The attribute offsets in init(), the count in drawQuads() and the
// reserve in drawParticles() all rely on this layout.
void pushVertex(std::vector<float>& v, Vec3 p, float u, float vv, Color c) {
    v.insert(v.end(), {p.x, p.y, p.z, u, vv, c.r, c.g, c.b, c.a});
}

// Two triangles; corners in order bottom-left, bottom-right, top-right, top-left.
void pushQuad(std::vector<float>& v, Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, Vec2 uvMin, Vec2 uvMax,
              Color c, bool glyphRows = false) {
    // Glyph rows are stored top first, so a glyph's top edge has the smaller v.
    float vb = glyphRows ? uvMax.y : uvMin.y, vt = glyphRows ? uvMin.y : uvMax.y;
    // The quad is split along the diagonal from bottom left to top right, and both triangles wind
    // the same way.
    pushVertex(v, bl, uvMin.x, vb, c);
    pushVertex(v, br, uvMax.x, vb, c);
    pushVertex(v, tr, uvMax.x, vt, c);
    pushVertex(v, bl, uvMin.x, vb, c);
    pushVertex(v, tr, uvMax.x, vt, c);
    pushVertex(v, tl, uvMin.x, vt, c);
}

} // namespace

Renderer::Renderer() = default;

// Needs the GL context still current. init() sets ready_ after its last step that can fail, and
// those steps come before any of the objects deleted here are made, so an unready renderer has
// nothing to delete.
Renderer::~Renderer() {
    if (!ready_) return;
    for (auto& [p, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &screenVao_);
    freeTarget(scene_);
    freeTarget(bright_);
    freeTarget(pingPong_[0]);
    freeTarget(pingPong_[1]);
}

// Needs a current GL context. Stops at the first shader that does not build, leaving ready_ false,
// and render() then does nothing.
bool Renderer::init(std::string& error) {
    if (!litShader_.build("lit", kLitVs, kLitFs, error) ||
        !uiShader_.build("quads", kQuadVs, kQuadFs, error) ||
        !brightShader_.build("bright", kScreenVs, kBrightFs, error) ||
        !blurShader_.build("blur", kScreenVs, kBlurFs, error) ||
        !compositeShader_.build("composite", kScreenVs, kCompositeFs, error))
        return false;
    // White leaves a colour unchanged when multiplied, so shapes and images without a texture go
    // through the same shaders as the others.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = std::make_unique<GlTexture>(1, 1, whitePixel, false);
    atlas_ = std::make_unique<GlyphAtlas>(2048); // room for every label of a screen in both scripts
    font_ = Font::standard();
    // The comma stores the message first and then returns false.
    if (!font_) return error = "no font for the interface", false;

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // buffer is bound first. drawQuads() can then replace the contents without describing them
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // 36 bytes per vertex: position at byte 0, uv at 12, colour at 20.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    // Stays without attributes: the screen shaders work from gl_VertexID, but the core profile
    // still wants a vertex array bound to draw.
    glGenVertexArrays(1, &screenVao_);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// Builds and uploads a shape on its first use and gives back the stored one after that. The
// vertices on the CPU are dropped once GL has its copy.
const Renderer::GpuMesh& Renderer::mesh(Primitive p) {
    auto it = meshes_.find(p);
    if (it != meshes_.end()) return it->second;
    MeshData data = buildPrimitive(p);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is bound; drawMeshes() then binds only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Locations 0, 1 and 2 match kLitVs. Position is read from offset 0, so it must stay the first
    // field of Vertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return meshes_.emplace(p, m).first->second;
}

// Does not return null once init() has made the white texture. A load that gives null is stored as
// well, so a missing resource is tried once and not on every frame.
GlTexture* Renderer::texture(const std::string& name) {
    if (name.empty()) return white_.get();
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(name, GlTexture::fromResource(name)).first;
    return it->second ? it->second.get() : white_.get();
}

// Frees what the target held before, so it can be called again for a new size. It leaves the
// window's frame buffer bound.
void Renderer::makeTarget(Target& t, int w, int h, bool withDepth) {
    freeTarget(t);
    t.width = w;
    t.height = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Half floats keep colours brighter than 1, which an 8-bit target would cut off before the
    // bright pass could measure them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    // There are no mipmaps, and GL's default minifying filter would need them. Linear filtering
    // also smooths the small glow texture when it is stretched over the window.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The blur reads past the border, and with repeating it would bring in colour from the
    // opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // Depth is only tested and never sampled, so a renderbuffer is enough.
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // An incomplete buffer is logged and the frame goes on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("render: a ", w, "x", h, " frame buffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Skips names that are 0 and resets the target, so freeing one twice or before it was made does
// nothing.
void Renderer::freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void Renderer::ensureTargets(int w, int h) {
    // The four targets are always made together, so the size of scene_ speaks for all of them.
    if (scene_.width == w && scene_.height == h) return;
    makeTarget(scene_, w, h, true);
    // The glow is soft: a quarter of the resolution carries it at a sixteenth of the cost.
    int hw = std::max(1, w / 4), hh = std::max(1, h / 4);
    // For a window of 1920 by 1080 these are 480 by 270. A side shorter than 4 pixels would divide
    // to 0, hence the minimum of 1. They are made even when bloom is off, so it can be switched on
    // without a resize.
    makeTarget(bright_, hw, hh, false);
    makeTarget(pingPong_[0], hw, hh, false);
    makeTarget(pingPong_[1], hw, hh, false);
}

// Draws the whole frame. A world without a camera still gets a black background and its interface.
void Renderer::render(World& world, Vec2 size) {
    if (!ready_) return;
    stats_ = {};
    // A frame buffer cannot have attachments of zero size, so the sides are held to at least 1.
    int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    ensureTargets(w, h);

    Camera* cam = Camera::main(world);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, w, h);
    Color bg = cam ? cam->background : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1);
    // The depth part is cleared only while depth writes are on, which is why the passes that turn
    // them off turn them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Bloom* bloom = nullptr;
    if (cam) {
        // Matrices apply from right to left: a world position goes through the view first, then
        // the projection.
        Mat4 viewProj = cam->projectionMatrix(size.x / size.y) * cam->viewMatrix();
        glEnable(GL_DEPTH_TEST);
        // Both sides of a triangle are drawn, so a plane or quad can be seen from behind; the
        // shader tells the sides apart for lighting.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // The view flips Z to turn the left-handed world into GL's eye space, which turns the
        // winding of every triangle around: what faces the camera winds clockwise.
        glFrontFace(GL_CW);
        // Meshes come first because they fill the depth buffer. Particles and text test against it
        // but do not write to it.
        drawMeshes(world, viewProj, cam->transform().position());
        drawParticles(world, *cam, viewProj);
        drawTextMeshes(world, viewProj);
        glFrontFace(GL_CCW);
        bloom = cam->gameObject().getComponent<Bloom>();
        // A disabled Bloom counts as none.
        if (bloom && !bloom->isActiveAndEnabled()) bloom = nullptr;
    }
    bool doBloom = bloom && bloomAllowed_;
    stats_.bloom = doBloom;
    // Runs without bloom too, since this is the step that brings the scene to the window.
    postProcess(doBloom, doBloom ? bloom->threshold : 1, doBloom ? bloom->intensity : 0,
                doBloom ? bloom->iterations : 0, size);
    drawUi(world, size);
}

void Renderer::drawMeshes(World& world, const Mat4& viewProj, Vec3 eye) {
    // This light and ambient are used when the scene has no enabled directional light.
    Vec3 lightDir{0.3f, -1, 0.4f};
    Color lightColor{1, 1, 1, 1}, ambient{0.3f, 0.3f, 0.35f, 1};
    bool haveSun = false;
    struct Point {
        Vec3 position;
        float range;
        Color color;
        float distance;
    };
    std::vector<Point> points;
    for (Light* l : world.findComponents<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        // Intensity is multiplied in here, so the shader gets one colour. The ambient is passed on
        // unscaled.
        Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        if (l->type == LightType::point) {
            Vec3 p = l->transform().position();
            // The shader divides by the range, so it is kept above 0. The sort key is the distance
            // from the eye to the edge of the light, negative inside it: a light 10 m away with
            // range 6 scores 4 and comes before one 5 m away with range 0.5, which scores 4.5.
            points.push_back({p, std::max(l->range, 0.01f), c, distance(p, eye) - l->range});
        } else if (!haveSun) {
            haveSun = true;
            lightDir = l->transform().forward();
            lightColor = c;
            ambient = l->ambient;
        }
    }
    // The lights that reach nearest the camera matter most on screen.
    constexpr std::size_t kMaxPointLights = 8;
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.distance < b.distance; });
    // The shader's arrays have room for as many lights as this, so the two constants must change
    // together.
    if (points.size() > kMaxPointLights) points.resize(kMaxPointLights);
    stats_.pointLights = static_cast<int>(points.size());
    litShader_.use();
    litShader_.set("uViewProj", viewProj);
    litShader_.set("uLightDir", lightDir.normalized());
    litShader_.set("uLightColor", lightColor);
    litShader_.set("uAmbient", ambient);
    litShader_.set("uTex", 0);
    litShader_.set("uPointCount", static_cast<int>(points.size()));
    // Array elements are set one by one under names such as uPointPos[0]. Elements past
    // uPointCount may keep values from an earlier frame; the shader does not read them.
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::string at = "[";
        at.append(std::to_string(i)).append("]");
        const Point& p = points[i];
        // Sets the program in use, so litShader_.use() has to come before it.
        glUniform4f(litShader_.location(("uPointPos" + at).c_str()), p.position.x, p.position.y,
                    p.position.z, p.range);
        litShader_.set(("uPointColor" + at).c_str(), p.color);
    }
    Frustum view(viewProj);
    struct Seen {
        MeshRenderer* renderer;
        Mat4 model;
        float distance;
    };
    std::vector<Seen> seeThrough;
    // Shared by the solid and the see-through pass; blending and depth writes are left to the
    // caller.
    auto draw = [&](MeshRenderer& r, const Mat4& model) {
        const GpuMesh& m = mesh(r.mesh);
        texture(r.texture)->bind(0);
        litShader_.set("uModel", model);
        litShader_.set("uColor", r.color);
        litShader_.set("uEmission", r.emission);
        litShader_.set("uUnlit", r.unlit ? 1 : 0);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshes;
    };
    for (MeshRenderer* r : world.findComponents<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        Mat4 model = r->modelMatrix();
        // Shapes out of view (the other rooms of a level) cost nothing.
        float scale = 0;
        // The lengths of the first three columns are the scales along the axes. The largest is
        // used so that the sphere holds the shape however it is stretched: with scales 1, 3 and 1
        // the radius is tripled.
        for (int c = 0; c < 3; ++c)
            scale = std::max(scale, Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length());
        // The model matrix already includes the offset, so its origin is the centre of the shape
        // and not of the object.
        Vec3 centre = model.transformPoint({0, 0, 0});
        if (!view.intersectsSphere(centre, boundingRadius(r->mesh) * scale)) {
            ++stats_.culled;
            continue;
        }
        // Only the colour's alpha decides. Solid shapes are drawn with blending off, so a
        // texture's transparent parts do not show what is behind them.
        if (r->color.a < 1.0f)
            seeThrough.push_back({r, model, distance(centre, eye)});
        else
            draw(*r, model);
    }
    // See-through shapes (ghostly glows, water) go last, farthest first, blended over the rest.
    if (!seeThrough.empty()) {
        std::sort(seeThrough.begin(), seeThrough.end(),
                  [](const Seen& a, const Seen& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so walls hide these shapes, but without depth writes they do not
        // cut holes in one another where they cross.
        glDepthMask(GL_FALSE);
        for (const Seen& s : seeThrough)
            draw(*s.renderer, s.model);
        // Must be on again before the next frame, as glClear leaves the depth buffer alone while
        // writes are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// Replaces the whole stream buffer and draws it in one call. The caller sets the shader, its
// uMode, the texture and the blending beforehand. An empty list draws nothing.
void Renderer::drawQuads(const std::vector<float>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / 9));
    glBindVertexArray(0);
}

// The particles come from a callback that fills batches; without one the pass is skipped.
void Renderer::drawParticles(World& world, const Camera& cam, const Mat4& viewProj) {
    if (!particleSource_) return;
    std::vector<BillboardBatch> batches;
    particleSource_(world, batches);
    // The quads are built from the camera's own right and up, so they face the screen however it
    // turns.
    Vec3 right = cam.transform().right(), up = cam.transform().up();
    uiShader_.use();
    uiShader_.set("uMvp", viewProj);
    uiShader_.set("uMode", 2);
    uiShader_.set("uTex", 0);
    white_->bind(0);
    glEnable(GL_BLEND);
    // Particles hide behind solid shapes but do not hide each other.
    glDepthMask(GL_FALSE);
    for (const auto& batch : batches) {
        // Additive batches only add light, so their order does not matter. The others are blended
        // in the order they are given.
        if (batch.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        std::vector<float> v;
        // Six vertices of nine floats for each particle.
        v.reserve(batch.particles.size() * 54);
        for (const auto& p : batch.particles) {
            // Half the size to each side of the centre. The uv from 0 to 1 lets the shader measure
            // the distance from the middle: halfway to the edge the alpha is 0.5 squared, a
            // quarter.
            Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            pushQuad(v, p.position - r - u, p.position + r - u, p.position + r + u,
                     p.position - r + u, {0, 0}, {1, 1}, p.color);
        }
        stats_.particles += static_cast<int>(batch.particles.size());
        drawQuads(v);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Lays out each text in its object's own space, with the anchor at the origin and y upwards, and
// draws it with one call per text.
void Renderer::drawTextMeshes(World& world, const Mat4& viewProj) {
    auto meshes = world.findComponents<TextMesh>();
    if (meshes.empty() || !font_) return;
    uiShader_.use();
    uiShader_.set("uMode", 1);
    uiShader_.set("uTex", 0);
    atlas_->texture().bind(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (TextMesh* tm : meshes) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        int px = std::max(1, tm->fontSize);
        // A font pixel is a tenth of characterSize: at characterSize 1, a glyph 20 pixels high is
        // 2 units high.
        float unit = tm->characterSize / 10.0f;
        auto lines = wrapText(*font_, decodeUtf8(tm->text), static_cast<float>(px), 0, false);
        float lineH = font_->lineHeight(static_cast<float>(px));
        float blockH = lineH * static_cast<float>(lines.size());
        // Relies on the anchors being numbered row by row, three to a row: 5 gives column 2 and
        // row 1, so the text ends at the origin and is centred on its height.
        int col = static_cast<int>(tm->anchor) % 3, row = static_cast<int>(tm->anchor) / 3;
        // Lines go down from top, so row 0 hangs below the origin and row 2 stands above it.
        float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;
        std::vector<float> v;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float width = font_->measure(lines[i], static_cast<float>(px));
            float pen = col == 0 ? 0 : col == 1 ? -width * 0.5f : -width;
            float baseline =
                top - lineH * static_cast<float>(i) - font_->ascent(static_cast<float>(px));
            for (std::size_t k = 0; k < lines[i].size(); ++k) {
                const AtlasGlyph& g = atlas_->glyph(*font_, lines[i][k], px);
                // offsetY counts downwards from the baseline: with -12 and a height of 12 the
                // glyph starts 12 above the baseline and ends on it.
                float x0 = pen + g.offsetX, y1 = baseline - g.offsetY;
                float x1 = x0 + g.width, y0 = y1 - g.height;
                // Blank glyphs such as spaces add no quad but still move the pen.
                if (g.width > 0)
                    pushQuad(v, {x0 * unit, y0 * unit, 0}, {x1 * unit, y0 * unit, 0},
                             {x1 * unit, y1 * unit, 0}, {x0 * unit, y1 * unit, 0}, {g.u0, g.v0},
                             {g.u1, g.v1}, tm->color, true);
                pen += g.advance;
                if (k + 1 < lines[i].size())
                    pen += font_->kerning(lines[i][k], lines[i][k + 1], static_cast<float>(px));
                ++stats_.glyphs;
            }
        }
        uiShader_.set("uMvp", viewProj * tm->transform().localToWorldMatrix());
        drawQuads(v);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the scene target into the window's picture. With bloom on, it picks out the bright parts
// at quarter size, blurs them and adds them back; otherwise it only copies and clamps.
void Renderer::postProcess(bool bloom, float threshold, float intensity, int iterations,
                           Vec2 size) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(screenVao_);
    // Keeps something valid bound for the composite shader when bloom is off; an intensity of 0
    // then cancels it.
    GLuint bloomTex = white_->id();
    if (bloom) {
        glBindFramebuffer(GL_FRAMEBUFFER, bright_.fbo);
        glViewport(0, 0, bright_.width, bright_.height);
        brightShader_.use();
        brightShader_.set("uTex", 0);
        brightShader_.set("uThreshold", threshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        blurShader_.use();
        blurShader_.set("uTex", 0);
        GLuint source = bright_.color;
        // Two passes per iteration, even ones across into pingPong_[0] and odd ones down into
        // pingPong_[1]. Three iterations make six passes. A pass never reads the texture it writes
        // to, which GL leaves undefined.
        for (int i = 0; i < std::max(1, iterations) * 2; ++i) {
            Target& dst = pingPong_[i % 2];
            glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
            bool horizontal = i % 2 == 0;
            blurShader_.set("uStep", Vec2{horizontal ? 1.0f / dst.width : 0,
                                          horizontal ? 0 : 1.0f / dst.height});
            glBindTexture(GL_TEXTURE_2D, source);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            source = dst.color;
        }
        bloomTex = source;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Back from the quarter size to the whole window; drawUi() draws with this viewport as well.
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    compositeShader_.use();
    compositeShader_.set("uScene", 0);
    compositeShader_.set("uBloom", 1);
    compositeShader_.set("uIntensity", bloom ? intensity : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomTex);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Leaves unit 0 active, so code that binds a texture without choosing a unit does not end up
    // on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

void Renderer::drawUi(World& world, Vec2 size) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui) return;
    ui->setScreenSize(size);
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    Mat4 ortho = Mat4::orthographic(0, size.x, 0, size.y, -1, 1);
    // With no depth test, items cover each other in list order, the last on top.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiShader_.use();
    uiShader_.set("uMvp", ortho);
    uiShader_.set("uTex", 0);
    // Follows the GL state, so the test is switched only when an item differs from the one before
    // it.
    bool scissor = false;
    for (const UiDrawItem& item : ui->drawList(world)) {
        // Rows of a scrolling list are cut at the list's edges.
        if (item.clipped != scissor) {
            scissor = item.clipped;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        // GL counts the scissor box in window pixels from the bottom left, as the projection above
        // does, so the clip needs no flipping.
        if (scissor)
            glScissor(static_cast<GLint>(std::floor(item.clip.x)),
                      static_cast<GLint>(std::floor(item.clip.y)),
                      static_cast<GLsizei>(std::ceil(item.clip.width)),
                      static_cast<GLsizei>(std::ceil(item.clip.height)));
        // The image goes first, so an item with both has its text on top.
        if (item.image) drawUiImage(item, ortho);
        if (item.text) drawUiText(item, ortho);
        ++stats_.uiItems;
    }
    // Left on, the scissor would also limit the clears of the next frame.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// A partly filled image is cut and not squeezed, because the rectangle and its uv shrink together.
// The matrix is not used here, since drawUi() has already set it.
void Renderer::drawUiImage(const UiDrawItem& item, const Mat4&) {
    const Image& img = *item.image;
    Rect r = item.rect;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    int mode = 0;
    if (img.type == ImageType::filled) {
        float f = img.fillAmount();
        if (f <= 0) return;
        switch (img.fillMethod) {
        case FillMethod::horizontal:
            // Origin 1 fills from the right: at width 200 and f 0.25, x moves by 150, uvMin.x
            // becomes 0.75 and the last quarter is shown 50 wide.
            if (img.fillOrigin == 1) {
                r.x += r.width * (1 - f);
                uvMin.x = 1 - f;
            } else {
                uvMax.x = f;
            }
            // Scaled after the shift above, which needs the full width.
            r.width *= f;
            break;
        case FillMethod::vertical:
            // Origin 1 fills from the top, as y grows upwards.
            if (img.fillOrigin == 1) {
                r.y += r.height * (1 - f);
                uvMin.y = 1 - f;
            } else {
                uvMax.y = f;
            }
            r.height *= f;
            break;
        case FillMethod::radial360: {
            // The whole quad is drawn and the shader drops the pixels outside the sweep. Filled by
            // 0.25 clockwise from the top, the part between top and right remains.
            mode = 3;
            uiShader_.set("uFill", f);
            // Origins: 0 bottom, 1 right, 2 top, 3 left; angles grow anticlockwise from the bottom.
            const float starts[] = {0, kPi * 0.5f, kPi, kPi * 1.5f};
            // Clamped so that an origin out of range cannot read past the table.
            uiShader_.set("uFillStart", starts[std::clamp(img.fillOrigin, 0, 3)]);
            uiShader_.set("uFillSign", img.fillClockwise ? -1.0f : 1.0f);
            break;
        }
        }
    }
    // Set for each image, because a text item before it leaves the mode at 1.
    uiShader_.set("uMode", mode);
    texture(img.sprite)->bind(0);
    std::vector<float> v;
    pushQuad(v, {r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0},
             {r.x, r.y + r.height, 0}, uvMin, uvMax, item.color);
    drawQuads(v);
}

// Draws one laid-out text in screen pixels, all its lines in one call.
void Renderer::drawUiText(const UiDrawItem& item, const Mat4&) {
    const Text& t = *item.text;
    if (t.text.empty()) return;
    auto font = t.activeFont();
    if (!font) return;
    Text::Layout layout = t.layout({item.rect.width, item.rect.height}, item.pixelScale);
    // Glyphs come from the atlas at a whole pixel size, but the pen moves at the size the layout
    // measured with, so aligned and wrapped lines end where the layout put them.
    float layoutPx = static_cast<float>(layout.size) * item.pixelScale;
    // Size 14 at a pixel scale of 1.25 gives 17.5: the glyphs are made at 18 pixels while the pen
    // moves at 17.5.
    int px = std::max(1, static_cast<int>(std::lround(layoutPx)));
    std::vector<float> v;
    float top = item.rect.y + item.rect.height;
    for (const auto& line : layout.lines) {
        float pen = item.rect.x + line.x;
        float baseline = top - line.baseline;
        for (std::size_t k = 0; k < line.text.size(); ++k) {
            const AtlasGlyph& g = atlas_->glyph(*font, line.text[k], px);
            // Quads start on whole pixels, so atlas texels match screen pixels and stay sharp. The
            // pen keeps its fraction, so rounding does not add up along the line.
            float x0 = std::round(pen) + g.offsetX, y1 = std::round(baseline) - g.offsetY;
            float x1 = x0 + g.width, y0 = y1 - g.height;
            if (g.width > 0)
                pushQuad(v, {x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {g.u0, g.v0},
                         {g.u1, g.v1}, item.color, true);
            // Not g.advance, which belongs to the rounded size.
            pen += font->advance(line.text[k], layoutPx);
            if (k + 1 < line.text.size())
                pen += font->kerning(line.text[k], line.text[k + 1], layoutPx);
            ++stats_.glyphs;
        }
    }
    uiShader_.set("uMode", 1);
    atlas_->texture().bind(0);
    drawQuads(v);
}

// Reads the window's frame buffer, so call it after render() and before the buffers are swapped.
std::vector<std::uint8_t> Renderer::readPixels(int w, int h) const {
    // The cast comes first so that the product is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // No padding between rows whatever alignment was set before, so each is exactly w * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first; images want the top row first.
    std::vector<std::uint8_t> flipped(pixels.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    // With h of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
    return flipped;
}

} // namespace engine
