/*
 * Exercises the buttons, sliders, toggles and images of the UI by sending pointer events at screen
 * points or by calling the controls directly. A press is hit-tested against the laid-out widgets,
 * goes to the topmost one or the button that contains it, and ends in named bindings, events or a
 * changed value. Results are read from recorded calls, control state, label text and the colours
 * in the draw list. Most tests build their widgets on a small canvas whose units equal screen
 * pixels.
 */
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SliderPercent.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the tests that use Menu, so each of them clears it before its first click.
std::vector<std::string> gCalls;

class Menu : public Component {
public:
    // Bindings find an operation by the string registered here, so these names must match the ones
    // used in onClick.
    Menu() {
        onMessage("OpenPage", &Menu::OpenPage);
        onMessage("Close", &Menu::Close);
    }
    void OpenPage(int page) { gCalls.push_back("page " + std::to_string(page)); }
    void Close() { gCalls.push_back("close"); }
};

// Reference resolution and screen size are equal, so the canvas scale is 1 and a widget's
// rectangle can be compared directly with pointer positions. The world comes first because the
// initialisers of the members after it use it.
struct Screen {
    World world;
    UiSystem& ui = world.addSystem<UiSystem>();
    GameObject& canvas = world.createObject("Canvas");
    Screen() {
        canvas.addComponent<Canvas>().referenceResolution = {200, 100};
        ui.setScreenSize({200, 100});
    }
    GameObject& widget(const char* name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent ? parent : &canvas);
        auto& rt = o.addComponent<RectTransform>();
        // With both anchors and the pivot at the parent's lower-left corner, the position is the
        // offset from that corner and sizeDelta is the plain size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        o.addComponent<Image>();
        return o;
    }
};

} // namespace

TEST(UiControls, ButtonClickCallsItsBindingsOnlyWhenReleasedOnIt) {
    gCalls.clear();
    Screen s;
    GameObject& menu = s.world.createObject("MenuUi");
    menu.addComponent<Menu>();
    GameObject& b = s.widget("Button", {10, 10, 50, 20});
    auto& button = b.addComponent<Button>();
    // Bindings run in list order, and the empty braces stand for no argument, as Close takes none.
    button.onClick = {{menu, "OpenPage", 4}, {menu, "Close", {}}};

    s.ui.pointerDown(s.world, 0, {20, 20});
    EXPECT_TRUE(button.pressed());
    s.ui.pointerUp(s.world, 0, {150, 80}); // dragged off: no click
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(button.pressed());

    s.ui.pointerDown(s.world, 0, {20, 20});
    // The release point differs from the press point but is still within x 10..60 and y 10..30, so
    // it counts as a click.
    s.ui.pointerUp(s.world, 0, {25, 22});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"page 4", "close"}));

    gCalls.clear();
    button.interactable = false;
    s.ui.pointerDown(s.world, 0, {20, 20});
    s.ui.pointerUp(s.world, 0, {20, 20});
    EXPECT_TRUE(gCalls.empty());
}

TEST(UiControls, ButtonBindingThatCallsNothingIsToldOnceAndTheOthersStillRun) {
    gCalls.clear();
    World world;
    GameObject& menu = world.createObject("MenuUi");
    menu.addComponent<Menu>();
    auto& button = world.createObject("Play").addComponent<Button>();
    // A misspelt operation, a page number given as a float with a fraction, then a whole one.
    button.onClick = {{menu, "OpenPgae", 1}, {menu, "OpenPage", 2.5f}, {menu, "OpenPage", 3.0f}};
    testsupport::LogCapture log;
    button.click();
    button.click();
    // The whole float 3.0 is accepted as the int 3, once per click; the bad bindings ahead of it
    // do not stop it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"page 3", "page 3"}));
    // Two clicks over two bad bindings leave two lines, not four, because each binding is reported
    // only the first time.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].text.find("button \"Play\": no component of \"MenuUi\" has the "
                                     "operation \"OpenPgae\""),
              std::string::npos)
        << log.lines[0].text;
    EXPECT_NE(log.lines[1].text.find("the float 2.5 does not suit Menu::OpenPage(int)"),
              std::string::npos)
        << log.lines[1].text;
}

TEST(UiControls, TopmostWidgetTakesThePressAndChildrenPressTheirButton) {
    Screen s;
    GameObject& under = s.widget("Under", {0, 0, 100, 100});
    auto& underButton = under.addComponent<Button>();
    GameObject& over = s.widget("Over", {0, 0, 50, 50}); // a later sibling draws on top
    auto& overButton = over.addComponent<Button>();
    GameObject& label = s.widget("Label", {5, 5, 10, 10}, &over); // a picture inside the button

    auto hits = s.ui.hitTest(s.world, {10, 10});
    // Hits are listed front to back: a child lies over its parent, and a later sibling over an
    // earlier one.
    EXPECT_EQ(hits, (std::vector<GameObject*>{&label, &over, &under}));

    // Static because the handlers are lambdas turned into plain function pointers, which cannot
    // capture locals.
    static int underClicks, overClicks;
    underClicks = overClicks = 0;
    underButton.onClicked.subscribe(+[] { ++underClicks; });
    overButton.onClicked.subscribe(+[] { ++overClicks; });
    // The first point lies on the label, whose press goes to the button around it; the second is
    // on Over itself; the third is beyond Over's 50 units and reaches Under. That makes two clicks
    // and one.
    for (Vec2 p : {Vec2{10, 10}, Vec2{30, 30}, Vec2{80, 80}}) {
        s.ui.pointerDown(s.world, 1, p);
        s.ui.pointerUp(s.world, 1, p);
    }
    EXPECT_EQ(overClicks, 2);
    EXPECT_EQ(underClicks, 1);

    over.setActive(false); // hidden widgets take nothing
    EXPECT_EQ(s.ui.hitTest(s.world, {10, 10}), (std::vector<GameObject*>{&under}));
    // Under ends at x = 100, so nothing lies below this point.
    EXPECT_FALSE(s.ui.isPointerOverUi(s.world, {150, 50}));
}

TEST(UiControls, SliderClampsDragsAndMovesItsFill) {
    Screen s;
    GameObject& bar = s.widget("Bar", {0, 0, 100, 10});
    GameObject& fill = s.widget("Fill", {0, 0, 0, 0}, &bar);
    auto& slider = bar.addComponent<Slider>();
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.minValue = 0;
    slider.maxValue = 10;
    static std::vector<float> changes;
    changes.clear();
    // The handler cannot capture, so it writes to a static vector, cleared above in case the test
    // runs again in the same process.
    slider.onValueChanged.subscribe(+[](float v) { changes.push_back(v); });

    slider.setValue(25); // clamped
    EXPECT_FLOAT_EQ(slider.value(), 10);
    slider.setValue(10); // no change, no event
    EXPECT_EQ(changes, (std::vector<float>{10}));

    s.ui.pointerDown(s.world, 0, {25, 5});
    // The press alone sets the value: 25 of the bar's 100 units is a quarter of the range 0..10.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // The pointer is outside the bar by now, but the slider keeps following it until the release.
    s.ui.pointerMove(s.world, 0, {-50, 5}); // dragging past the start holds at the minimum
    EXPECT_FLOAT_EQ(slider.value(), 0);
    s.ui.pointerMove(s.world, 0, {75, 5});
    s.ui.pointerUp(s.world, 0, {75, 5});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    // The fill is stretched by its right anchor, which takes the normalised value: 7.5 of 10 gives
    // 0.75.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);

    slider.wholeNumbers = true;
    slider.setValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
}

TEST(UiControls, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Screen s;
    GameObject& box = s.widget("Mute", {0, 0, 20, 20});
    GameObject& check = s.widget("Check", {2, 2, 16, 16}, &box);
    auto& toggle = box.addComponent<Toggle>();
    toggle.graphic = check;
    // Even without a notification the check mark is updated at once, so the click below starts
    // from a hidden one.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());
    s.ui.pointerDown(s.world, 0, {10, 10});
    s.ui.pointerUp(s.world, 0, {10, 10});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.activeSelf());
}

TEST(UiControls, ImageFillAmountIsClampedAndButtonsTintTheirGraphics) {
    Image img;
    img.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    img.setFillAmount(-1);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0);

    Screen s;
    GameObject& b = s.widget("B", {0, 0, 10, 10});
    b.getComponent<Image>()->color = {1, 0, 0, 1};
    auto& button = b.addComponent<Button>();
    button.interactable = false;
    auto items = s.ui.drawList(s.world);
    ASSERT_EQ(items.size(), 1u);
    // The disabled tint multiplies the image's own colour: red 1 x 0.78, and alpha 1 x 0.5.
    EXPECT_EQ(items[0].color, (Color{0.78f, 0, 0, 0.5f}));
}

TEST(UiControls, ButtonStatesTintItsOwnOrTargetGraphicNotItsLabels) {
    Screen s;
    GameObject& b = s.widget("B", {0, 0, 50, 20});
    GameObject& label = s.widget("Label", {0, 0, 50, 20}, &b);
    label.getComponent<Image>()->color = {0, 1, 0, 1};
    auto& button = b.addComponent<Button>();
    button.setPressed(true);
    auto items = s.ui.drawList(s.world);
    ASSERT_EQ(items.size(), 2u);
    // The image was left at its default white, so multiplying by the pressed tint gives exactly
    // that tint.
    EXPECT_EQ(items[0].color, button.pressedColor); // the button's own image
    EXPECT_EQ(items[1].color, (Color{0, 1, 0, 1})); // the label keeps its colour

    // Naming a target moves the tint there: the button's own image returns to white and the
    // label's green becomes 1 x 0.78.
    button.targetGraphic = label.getComponent<Image>();
    items = s.ui.drawList(s.world);
    EXPECT_EQ(items[0].color, Color::white());
    EXPECT_EQ(items[1].color, (Color{0, 0.78f, 0, 1}));
}

TEST(SliderPercentTest, CaptionRoundsDownSoOnlyAFullBarReadsAHundred) {
    struct Case {
        float share;
        const char* caption;
    };
    // Shares outside 0..1 are clamped. The float 0.29f is slightly below 0.29, so rounding down
    // its exact product with 100 would give 28, yet the caption has to read 29%.
    for (const Case& c :
         {Case{0, "0%"}, Case{0.004f, "0%"}, Case{0.29f, "29%"}, Case{0.456f, "45%"},
          Case{0.999f, "99%"}, Case{1, "100%"}, Case{-0.5f, "0%"}, Case{1.5f, "100%"}})
        EXPECT_EQ(SliderPercent::caption(c.share), c.caption) << c.share;
}

TEST(SliderPercentTest, LabelFollowsTheSliderAcrossItsRange) {
    World world;
    GameObject& barObject = world.createObject("bar");
    auto& bar = barObject.addComponent<Slider>();
    bar.minValue = 10;
    bar.maxValue = 20;
    bar.setValue(10);
    GameObject& labelObject = world.createObject("label");
    auto& label = labelObject.addComponent<Text>();
    // The component sits on the same object as the Text that it fills in.
    labelObject.addComponent<SliderPercent>().slider = bar;
    world.step(0.02f);
    EXPECT_EQ(label.text, "0%");
    bar.setValue(17.5f);
    world.step(0.02f);
    // The share is measured from the minimum, not from zero: (17.5 - 10) / (20 - 10) = 0.75.
    EXPECT_EQ(label.text, "75%");
}
