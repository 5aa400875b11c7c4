// Keyboard and gamepad focus in a shown panel: a menu of two columns of buttons with a toggle and
// a slider, worked through the input's named buttons as the player presses them.
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Panel {
    World world;
    UiSystem& ui = world.addSystem<UiSystem>();
    Input input;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& menu = world.createObject("Menu", &canvas);
    std::vector<std::string> clicks;

    Panel() {
        canvas.addComponent<Canvas>().referenceResolution = {400, 300};
        ui.setScreenSize({400, 300});
        Input::setCurrent(&input);
    }
    ~Panel() { Input::setCurrent(nullptr); }

    GameObject& widget(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent ? parent : &menu);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        o.addComponent<Image>();
        return o;
    }
    Button& button(const std::string& name, Rect r, GameObject* parent = nullptr) {
        auto& b = widget(name, r, parent).addComponent<Button>();
        b.onClicked.subscribe(this, &Panel::clicked);
        names[&b] = name;
        return b;
    }
    void clicked() { clicks.push_back("click"); }

    // One frame in which `key` goes down (and up again before the next).
    void press(KeyCode key) {
        input.feed(InputEvent::keyPressed(key));
        frame();
        input.feed(InputEvent::keyReleased(key));
        frame();
    }
    void pad(GamepadButton b) {
        input.feed(InputEvent::gamepadPressed(b));
        frame();
        input.feed(InputEvent::gamepadReleased(b));
        frame();
    }
    void frame() {
        input.beginFrame(1.0f / 60);
        world.step(1.0f / 60);
    }
    std::string focusName() {
        Component* f = ui.focused(world);
        if (!f) return "none";
        auto it = names.find(f);
        return it != names.end() ? it->second : f->gameObject().name();
    }
    std::map<const Component*, std::string> names;
};

} // namespace

TEST(UiFocus, ArrowsWalkTheControlsOfTheShownPanelByPlace) {
    Panel p;
    p.menu.addComponent<FocusScope>();
    // Left column top to bottom: a, b, c; right column: d beside a, e beside c.
    p.button("a", {20, 200, 80, 30});
    p.button("b", {20, 140, 80, 30});
    p.button("c", {20, 80, 80, 30});
    p.button("d", {200, 205, 80, 30});
    p.button("e", {200, 75, 80, 30});

    struct Step {
        KeyCode key;
        const char* focus;
    };
    const Step steps[] = {
        {KeyCode::down, "a"}, // nothing focused yet: the first control takes it
        {KeyCode::down, "b"},  {KeyCode::down, "c"},
        {KeyCode::down, "c"},  // nothing below: stays
        {KeyCode::right, "e"}, // the one in line
        {KeyCode::up, "d"},    {KeyCode::left, "a"},
        {KeyCode::up, "a"}, // d, a little higher, lies to the side, not above
        {KeyCode::left, "a"},
    };
    for (const Step& s : steps) {
        p.press(s.key);
        EXPECT_EQ(p.focusName(), s.focus) << "after key " << int(s.key);
    }
}

TEST(UiFocus, SubmitPressesTheFocusedButtonAndFlipsTheFocusedToggle) {
    Panel p;
    p.menu.addComponent<FocusScope>();
    p.button("play", {20, 200, 80, 30});
    auto& toggle = p.widget("sound", {20, 140, 80, 30}).addComponent<Toggle>();

    p.press(KeyCode::enter); // shows the focus on the first control, presses nothing unseen
    EXPECT_EQ(p.focusName(), "play");
    EXPECT_TRUE(p.clicks.empty());
    p.press(KeyCode::enter);
    p.pad(GamepadButton::south);
    EXPECT_EQ(p.clicks.size(), 2u);

    p.pad(GamepadButton::dpadDown);
    EXPECT_EQ(p.focusName(), "sound");
    ASSERT_TRUE(toggle.isOn());
    p.press(KeyCode::enter);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(p.clicks.size(), 2u);
}

TEST(UiFocus, APanelThatKeepsItsFocusHandsItToTheFirstShownControlWhenTheFocusedOneGoes) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps its focus" : "an ordinary panel");
        Panel p;
        p.menu.addComponent<FocusScope>().keepFocus = keep;
        p.button("first", {20, 200, 80, 30});
        Button& second = p.button("second", {20, 140, 80, 30});
        p.press(KeyCode::down);
        p.press(KeyCode::down);
        ASSERT_EQ(p.focusName(), "second");
        // The pressed reply goes, and the next set has only one.
        second.gameObject().setActive(false);
        p.frame();
        EXPECT_EQ(p.focusName(), keep ? "first" : "none");
        p.press(KeyCode::enter);
        EXPECT_EQ(p.clicks.size(), keep ? 1u : 0u) << "one press acts on the new set";
    }
}

TEST(UiFocus, LeftAndRightMoveAFocusedSliderByAStep) {
    Panel p;
    p.menu.addComponent<FocusScope>();
    auto& slider = p.widget("volume", {20, 200, 200, 20}).addComponent<Slider>();
    slider.setValue(0.5f);
    auto& steps = p.widget("steps", {20, 140, 200, 20}).addComponent<Slider>();
    steps.maxValue = 4;
    steps.wholeNumbers = true;

    p.press(KeyCode::down);
    ASSERT_EQ(p.focusName(), "volume");
    p.press(KeyCode::right);
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    p.press(KeyCode::left);
    p.press(KeyCode::left);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);

    p.press(KeyCode::down);
    ASSERT_EQ(p.focusName(), "steps");
    for (int i = 0; i < 6; ++i)
        p.pad(GamepadButton::dpadRight);
    EXPECT_FLOAT_EQ(steps.value(), 4); // clamped at the end
}

TEST(UiFocus, OnlyShownInteractableControlsOfTheLastShownPanelTakeTheFocus) {
    Panel p;
    p.menu.addComponent<FocusScope>();
    Button& first = p.button("first", {20, 220, 80, 30});
    p.button("locked", {20, 170, 80, 30}).interactable = false;
    GameObject& hiddenPage = p.world.createObject("page", &p.menu);
    hiddenPage.setActive(false);
    p.button("hidden", {20, 120, 80, 30}, &hiddenPage);
    p.button("last", {20, 60, 80, 30});

    p.press(KeyCode::down);
    p.press(KeyCode::down);
    EXPECT_EQ(p.focusName(), "last"); // over the locked and the hidden one

    // A dialogue shown over the menu takes the keys; the menu's focus is not drawn meanwhile.
    GameObject& dialogue = p.world.createObject("Dialogue", &p.canvas);
    dialogue.addComponent<FocusScope>();
    p.button("yes", {150, 150, 80, 30}, &dialogue);
    p.press(KeyCode::up);
    EXPECT_EQ(p.focusName(), "yes");
    dialogue.setActive(false);
    p.press(KeyCode::up);
    EXPECT_EQ(p.focusName(), "first"); // back in the menu, from its first control
    (void)first;
}

TEST(UiFocus, WithoutAShownPanelTheKeysBelongToTheGame) {
    Panel p;
    p.button("hud", {20, 200, 80, 30});
    p.press(KeyCode::down);
    p.press(KeyCode::enter);
    EXPECT_EQ(p.focusName(), "none");
    EXPECT_TRUE(p.clicks.empty());
}

TEST(UiFocus, TheFocusedControlIsDrawnHighlighted) {
    Panel p;
    auto& scope = p.menu.addComponent<FocusScope>();
    scope.highlightColor = {1, 0.5f, 0, 0.5f}; // halfway to orange
    Button& a = p.button("a", {20, 200, 80, 30});
    GameObject& label = p.world.createObject("label", &a.gameObject());
    label.addComponent<Image>().color = {0, 0, 0, 0.8f}; // dark: a tint alone would not show
    p.button("b", {20, 140, 80, 30});

    auto colorOf = [&](const GameObject& o) {
        for (const UiDrawItem& item : p.ui.drawList(p.world))
            if (&item.graphic->gameObject() == &o) return item.color;
        return Color::clear();
    };
    EXPECT_EQ(colorOf(a.gameObject()), Color::white());
    p.press(KeyCode::down);
    EXPECT_EQ(colorOf(a.gameObject()), (Color{1, 0.75f, 0.5f, 1}));
    EXPECT_EQ(colorOf(label), (Color{0.5f, 0.25f, 0, 0.8f})); // its label lights up with it
    EXPECT_EQ(colorOf(*p.world.find("Canvas/Menu/b")), Color::white());
}
