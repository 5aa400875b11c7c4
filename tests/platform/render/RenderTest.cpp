// Renders small scenes through a real OpenGL context (SDL's offscreen driver on Mesa's software
// renderer, or Xvfb) and checks pixels.

#include "platform/core/World.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

// Mesa's drivers keep allocations past exit from modules they have unloaded by then, which no
// suppression can name; leak checks stay on for every suite that opens no GL context.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

constexpr int kW = 320, kH = 240;

struct Pixel {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        window_ = Window::open({"render test", kW, kH, false, false, false, true}, error).release();
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = new Renderer();
        ASSERT_TRUE(renderer_->init(error)) << error;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->background = Color::black();
        cam.transform().setPosition({0, 0, -5});
        cam.transform().lookAt(Vec3{0, 0, 0});
        world.addSystem<UiSystem>();
    }

    std::vector<std::uint8_t> draw() {
        Vec2 size = window_->drawableSize();
        renderer_->render(world, size);
        w = static_cast<int>(size.x);
        h = static_cast<int>(size.y);
        return renderer_->readPixels(w, h);
    }
    // x, y from the top-left, as in the image.
    Pixel at(const std::vector<std::uint8_t>& px, int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    MeshRenderer& box(Color c, Vec3 at, bool unlit = true) {
        GameObject& o = world.createObject("box");
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Primitive::box;
        r.color = c;
        r.unlit = unlit;
        return r;
    }
    GameObject& widget(GameObject& canvas, Rect r) {
        GameObject& o = world.createObject("w", &canvas);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o;
    }
    GameObject& canvas() {
        GameObject& c = world.createObject("Canvas");
        c.addComponent<Canvas>().referenceResolution = {static_cast<float>(kW),
                                                        static_cast<float>(kH)};
        return c;
    }
    int countBright(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = at(px, x, y);
                if (p.r + p.g + p.b > 200) ++n;
            }
        return n;
    }

    static Window* window_;
    static Renderer* renderer_;
    World world;
    Camera* camera = nullptr;
    int w = 0, h = 0;
};

Window* RenderTest::window_ = nullptr;
Renderer* RenderTest::renderer_ = nullptr;

} // namespace

TEST_F(RenderTest, ColouredObjectWhereTheCameraLooks) {
    box({1, 0, 0, 1}, {0, 0, 0});
    box({0, 0, 1, 1}, {2, 0, 0});   // +X is on the right of a camera looking along +Z
    box({0, 1, 0, 1}, {0, 0, -20}); // behind the camera: not drawn at all
    auto px = draw();
    Pixel right = at(px, w / 2 + w / 4, h / 2);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 30);
    Pixel centre = at(px, w / 2, h / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    Pixel corner = at(px, 2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 30); // background
    EXPECT_EQ(renderer_->stats().meshes, 2);
    EXPECT_EQ(renderer_->stats().culled, 1);
}

TEST_F(RenderTest, ScreenPointsAndRaysAgreeWithThePicture) {
    // Off the axis in both directions, so a flip of either screen axis shows.
    Vec3 target{1.5f, 0.8f, 0};
    box({1, 0, 0, 1}, target).size = {0.3f, 0.3f, 0.3f};
    auto px = draw();
    Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    Vec3 s = camera->worldToScreenPoint(target, size);
    EXPECT_GT(s.x, w / 2 + w / 10);
    EXPECT_GT(s.y, h / 2 + h / 10); // screen points count from the bottom
    EXPECT_NEAR(s.z, 5.0f, 1e-3f);
    EXPECT_GT(at(px, static_cast<int>(s.x), h - 1 - static_cast<int>(s.y)).r, 200);
    auto [origin, dir] = camera->screenPointToRay({s.x, s.y}, size);
    Vec3 hit = origin + dir * ((target.z - origin.z) / dir.z);
    EXPECT_NEAR(hit.x, target.x, 0.02f);
    EXPECT_NEAR(hit.y, target.y, 0.02f);
}

TEST_F(RenderTest, LightingShadesFacesByTheirAngleToTheLight) {
    box({1, 1, 1, 1}, {0, 0, 0}, false);
    GameObject& sun = world.createObject("sun");
    auto& light = sun.addComponent<Light>();
    light.ambient = {0.1f, 0.1f, 0.1f, 1};
    light.color = {1, 1, 1, 1};
    sun.transform().lookAt(Vec3{0, 0, 1}); // shining along +Z: onto the face the camera sees
    auto lit = draw();
    int front = at(lit, w / 2, h / 2).r;
    sun.transform().lookAt(Vec3{0, 0, -1}); // from behind the box
    auto dark = draw();
    EXPECT_GT(front, 200);
    EXPECT_LT(at(dark, w / 2, h / 2).r, 40);
}

TEST_F(RenderTest, PointLightsLightWhatIsInTheirRangeAndSeeThroughShapesBlend) {
    box({1, 1, 1, 1}, {0, 0, 0}, false);
    GameObject& sun = world.createObject("sun"); // a sun from behind and almost no ambient
    auto& s = sun.addComponent<Light>();
    s.ambient = {0.02f, 0.02f, 0.02f, 1};
    sun.transform().lookAt(Vec3{0, 0, -1});
    GameObject& torch = world.createObject("torch");
    auto& t = torch.addComponent<Light>();
    t.type = LightType::point;
    t.color = {1, 0.5f, 0, 1};
    t.range = 3;
    torch.transform().setPosition({0, 0, -1.5f}); // a metre in front of the face we see
    auto lit = draw();
    EXPECT_EQ(renderer_->stats().pointLights, 1);
    Pixel face = at(lit, w / 2, h / 2);
    EXPECT_GT(face.r, 60);
    EXPECT_GT(face.r, face.g); // the torch's orange
    EXPECT_LT(face.b, 20);
    t.range = 0.8f; // no longer reaches the box
    auto dark = draw();
    EXPECT_LT(at(dark, w / 2, h / 2).r, 20);

    // A half-transparent red pane in front of the box lets the box show through.
    t.range = 3;
    auto& pane = box({1, 0, 0, 0.5f}, {0, 0, -3});
    pane.size = {3, 3, 0.05f};
    auto blended = draw();
    Pixel mixed = at(blended, w / 2, h / 2);
    EXPECT_GT(mixed.r, 100);
    EXPECT_GT(mixed.g, 10); // some of the orange-lit box behind
}

TEST_F(RenderTest, HalfFilledImageCoversHalfItsRect) {
    GameObject& c = canvas();
    GameObject& bar = widget(c, {40, 100, 200, 40}); // canvas units equal pixels here
    auto& img = bar.addComponent<Image>();
    img.color = {0, 1, 0, 1};
    img.type = ImageType::filled;
    img.fillMethod = FillMethod::horizontal;
    img.setFillAmount(0.5f);
    auto px = draw();
    int y = h - 120;                  // the bar's middle row, counted from the top
    EXPECT_GT(at(px, 60, y).g, 200);  // inside the filled half
    EXPECT_GT(at(px, 135, y).g, 200); // just before the middle
    EXPECT_LT(at(px, 145, y).g, 30);  // just past it
    EXPECT_LT(at(px, 230, y).g, 30);
}

TEST_F(RenderTest, RussianAndArabicLabelsProduceGlyphPixels) {
    GameObject& c = canvas();
    auto& ru = widget(c, {10, 150, 300, 60}).addComponent<Text>();
    ru.text = "Сундук";
    ru.fontSize = 32;
    ru.color = {1, 1, 1, 1};
    // "Sword" in Arabic, stored shaped in presentation forms, in visual order.
    auto& ar = widget(c, {10, 40, 300, 60}).addComponent<Text>();
    ar.text = "\xEF\xBA\xA9\xEF\xBB\xB4\xEF\xBA\xB4\xEF\xBA\x93";
    ar.fontSize = 32;
    ar.color = {1, 1, 1, 1};
    auto px = draw();
    int ruPixels = countBright(px, 10, h - 210, 310, h - 150);
    int arPixels = countBright(px, 10, h - 100, 310, h - 40);
    EXPECT_GT(ruPixels, 150);
    EXPECT_GT(arPixels, 60);
    EXPECT_EQ(countBright(px, 10, h - 140, 310, h - 110), 0); // nothing between the two labels
    EXPECT_GE(renderer_->stats().glyphs, 10);
}

TEST_F(RenderTest, AKoreanLineDrawsItsOwnGlyphsRatherThanMissingGlyphBoxes) {
    GameObject& c = canvas();
    // The same line in Hangul, and the same number of characters no font has (boxes).
    const char* lines[] = {"안녕하세요", "\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD"};
    float y = 150;
    for (const char* line : lines) {
        auto& t = widget(c, {10, y, 300, 60}).addComponent<Text>();
        t.text = line;
        t.fontSize = 32;
        t.color = {1, 1, 1, 1};
        y -= 110;
    }
    auto px = draw();
    // Each glyph of the Korean line, in its own column, against the boxes of the other line.
    std::vector<std::vector<bool>> cells;
    auto cell = [&](int x0, int y0) {
        std::vector<bool> lit;
        for (int yy = y0; yy < y0 + 60; ++yy)
            for (int xx = x0; xx < x0 + 32; ++xx) {
                Pixel p = at(px, xx, yy);
                lit.push_back(p.r + p.g + p.b > 200);
            }
        return lit;
    };
    const int korean = countBright(px, 10, h - 210, 310, h - 150);
    const int boxes = countBright(px, 10, h - 100, 310, h - 40);
    EXPECT_GT(korean, 250);
    EXPECT_GT(boxes, 0) << "the reference line draws its boxes";
    EXPECT_NE(korean, boxes);
    // Boxes repeat one picture; Hangul syllables differ from one another.
    const auto first = cell(10, h - 210), second = cell(42, h - 210);
    EXPECT_NE(first, second);
}

TEST_F(RenderTest, RightAlignedLabelEndsAtItsRectOnAScaledCanvas) {
    // A canvas drawn at three quarters of its reference size: 10-unit text is 7.5 pixels, which
    // the glyphs are rasterised at 8 for; the line must still end where the layout put it.
    GameObject& c = world.createObject("Canvas");
    c.addComponent<Canvas>().referenceResolution = {kW / 0.75f, kH / 0.75f};
    auto& label = widget(c, {10, 100, 300, 40}).addComponent<Text>();
    label.text = std::string(30, 'M');
    label.fontSize = 10;
    label.wrap = false;
    label.alignment = TextAnchor::middleRight;
    label.color = {1, 1, 1, 1};
    auto px = draw();
    int right = static_cast<int>(std::lround(310 * 0.75f)); // the rect's right edge in pixels
    int rowTop = h - static_cast<int>(140 * 0.75f), rowBottom = h - static_cast<int>(100 * 0.75f);
    int lastInk = -1;
    for (int x = 0; x < w; ++x)
        if (countBright(px, x, rowTop, x + 1, rowBottom) > 0) lastInk = x;
    EXPECT_LE(lastInk, right + 1);
    EXPECT_GE(lastInk, right - 4);
}

TEST_F(RenderTest, BloomMakesBrightObjectsGlowAndCanBeSwitchedOff) {
    auto& glow = box({1, 1, 1, 1}, {0, 0, 0});
    glow.emission = {1, 1, 1, 1};
    glow.size = {0.5f, 0.5f, 0.5f};
    auto& bloom = camera->gameObject().addComponent<Bloom>();
    bloom.threshold = 0.5f;
    bloom.intensity = 2.0f;
    auto on = draw();
    EXPECT_TRUE(renderer_->stats().bloom);
    bloom.setEnabled(false);
    auto off = draw();
    EXPECT_FALSE(renderer_->stats().bloom);
    // Beside the box, in the dark: the glow lights it only with bloom on.
    int x = w / 2 + 18, y = h / 2; // the box edge is about 10 pixels from the centre
    EXPECT_GT(at(on, x, y).r, at(off, x, y).r + 20);
    EXPECT_LT(at(off, x, y).r, 10);
    renderer_->setBloomAllowed(false);
    bloom.setEnabled(true);
    draw();
    EXPECT_FALSE(renderer_->stats().bloom);
    renderer_->setBloomAllowed(true);
}
