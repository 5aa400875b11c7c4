/*
 * Checks the arithmetic that turns a canvas's reference resolution, the anchors and the local
 * scales into rectangles on the screen. The canvas first gets a scale from the screen size, then
 * each rectangle is placed inside its parent's, and scales set on a parent carry down to its
 * children. Rectangles are given by their lower-left corner with y pointing up.
 */
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The tolerance of a hundredth of a pixel absorbs float rounding from the chained scales.
void expectRect(Rect r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}
} // namespace

TEST(UiLayout, CanvasScalesFromItsReferenceResolution) {
    Canvas c;
    c.referenceResolution = {1280, 720};
    struct Case {
        float match;
        Vec2 screen;
        float scale;
    };
    for (Case k : {Case{0, {2560, 720}, 2}, Case{1, {2560, 720}, 1}, Case{0.5f, {2560, 1440}, 2},
                   Case{0.5f, {2560, 720}, 1.41421f}, Case{0, {640, 360}, 0.5f}}) {
        // Match 0 follows the width ratio and 1 the height ratio. Halfway is their geometric mean:
        // 2560 / 1280 = 2 and 720 / 720 = 1 give the square root of 2, not 1.5.
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(k.screen), k.scale, 1e-3f);
    }
}

TEST(UiLayout, ExpandKeepsTheReferenceRectOnScreenAndShrinkCoversIt) {
    Canvas c;
    c.referenceResolution = {1280, 720};
    struct Case {
        ScreenMatchMode mode;
        Vec2 screen;
        float scale;
    };
    // A 4:3 monitor, the reference screen and a wide phone.
    for (Case k : {Case{ScreenMatchMode::expand, {800, 600}, 0.625f},
                   Case{ScreenMatchMode::expand, {1280, 720}, 1},
                   Case{ScreenMatchMode::expand, {2400, 1080}, 1.5f},
                   Case{ScreenMatchMode::shrink, {800, 600}, 0.8333f},
                   Case{ScreenMatchMode::shrink, {2400, 1080}, 1.875f}}) {
        // Expand takes the smaller of the two ratios and shrink the larger. For 800 x 600 they are
        // 0.625 and 0.8333, so expand gives a canvas of 1280 x 960 and shrink one of 960 x 720.
        c.screenMatchMode = k.mode;
        c.matchWidthOrHeight = 0.5f; // ignored outside its own mode
        EXPECT_NEAR(c.scaleFactor(k.screen), k.scale, 1e-3f);
        Rect r = c.canvasRect(k.screen);
        if (k.mode == ScreenMatchMode::expand) {
            EXPECT_GE(r.width, 1280 - 0.01f);
            EXPECT_GE(r.height, 720 - 0.01f);
        } else {
            EXPECT_LE(r.width, 1280 + 0.01f);
            EXPECT_LE(r.height, 720 + 0.01f);
        }
    }
}

TEST(UiLayout, AnchorsPivotAndSizeNestUnderTheCanvas) {
    World world;
    GameObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {1280, 720};
    GameObject& panel = world.createObject("Panel", &root);
    auto& prt = panel.addComponent<RectTransform>();
    prt.anchorMin = {0, 0};
    prt.anchorMax = {1, 0}; // a strip along the bottom edge
    prt.pivot = {0.5f, 0};
    // The size is added to the span between the anchors: 1280 - 40 = 1240 wide, with 20 left free
    // on each side. The vertical anchors coincide, so 100 is the height itself.
    prt.sizeDelta = {-40, 100};
    prt.anchoredPosition = {0, 10};
    GameObject& icon = world.createObject("Icon", &panel);
    auto& irt = icon.addComponent<RectTransform>();
    irt.anchorMin = irt.anchorMax = {1, 1}; // top-right corner of the strip
    irt.pivot = {1, 1};
    irt.sizeDelta = {50, 50};

    expectRect(prt.screenRect({1280, 720}), {20, 10, 1240, 100});
    // The strip's top-right corner is at (1260, 110), and the icon's own top-right corner sits on
    // it, so 50 comes off each coordinate.
    expectRect(irt.screenRect({1280, 720}), {1210, 60, 50, 50});
    // At twice the resolution every rect doubles.
    expectRect(irt.screenRect({2560, 1440}), {2420, 120, 100, 100});
}

TEST(UiLayout, LocalScaleScalesAboutThePivot) {
    World world;
    GameObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {100, 100};
    GameObject& w = world.createObject("w", &root);
    auto& rt = w.addComponent<RectTransform>();
    rt.sizeDelta = {20, 20}; // centred
    w.transform().setLocalScale({2, 0.5f, 1});
    // Unscaled, the square covers 40..60 on both axes. About its centre (50, 50) the width doubles
    // to 40 and the height halves to 10.
    expectRect(rt.screenRect({100, 100}), {30, 45, 40, 10});
}

TEST(UiLayout, AParentsScaleShrinksEverythingInsideItAboutItsPivot) {
    World world;
    GameObject& root = world.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {200, 100};
    GameObject& popup = world.createObject("Popup", &root);
    auto& prt = popup.addComponent<RectTransform>();
    prt.sizeDelta = {100, 60}; // centred: x 50..150, y 20..80
    GameObject& label = world.createObject("Label", &popup);
    auto& lrt = label.addComponent<RectTransform>();
    lrt.anchorMin = lrt.anchorMax = lrt.pivot = {0, 0}; // bottom-left corner of the popup
    lrt.sizeDelta = {40, 20};
    popup.transform().setLocalScale({0.5f, 0.5f, 1}); // popping in

    // The popup shrinks towards its centre (100, 50), leaving half of 100 x 60 around that point.
    expectRect(prt.screenRect({200, 100}), {75, 35, 50, 30});
    auto placed = lrt.screenPlacement({400, 200}); // and the canvas doubles on a bigger screen
    // In canvas units the label starts at the shrunken popup's corner (75, 35) and measures 20 x
    // 10; the canvas scale of 2 then doubles all four numbers.
    expectRect(placed.rect, {150, 70, 40, 20});
    // The canvas scale of 2 times the popup's 0.5 gives one pixel per unit.
    EXPECT_FLOAT_EQ(placed.pixelsPerUnit.y, 1.0f); // text inside shrinks with it
}
