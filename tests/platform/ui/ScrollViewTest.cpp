// A scrolling list: a viewport of 100 units with rows of 30 (and 10 between them), more than fit.
// What lies outside the viewport is neither drawn nor hit; the wheel, a drag and the keyboard
// focus all bring rows into sight.
#include "platform/ui/ScrollView.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct List {
    World world;
    UiSystem& ui = world.addSystem<UiSystem>();
    Input input;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& view = world.createObject("View", &canvas);
    GameObject& rows = world.createObject("Rows", &view);
    ScrollView* list = nullptr;
    std::vector<Button*> buttons;
    std::vector<std::string> clicks;

    // Screen and canvas are 400 x 300 units; the viewport stands at x 100..300, y 100..200.
    explicit List(int count = 10) {
        canvas.addComponent<Canvas>().referenceResolution = {400, 300};
        canvas.addComponent<FocusScope>();
        ui.setScreenSize({400, 300});
        Input::setCurrent(&input);
        world.beginBatch();
        auto& v = view.addComponent<RectTransform>();
        v.anchorMin = v.anchorMax = v.pivot = {0, 0};
        v.anchoredPosition = {100, 100};
        v.sizeDelta = {200, 100};
        view.addComponent<Image>();
        auto& content = rows.addComponent<RectTransform>();
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.sizeDelta = {0, 0};
        for (int i = 0; i < count; ++i) {
            GameObject& row = world.createObject("row " + std::to_string(i), &rows);
            auto& rt = row.addComponent<RectTransform>();
            rt.anchorMin = {0, 1};
            rt.anchorMax = {1, 1};
            rt.sizeDelta = {0, 30};
            row.addComponent<Image>();
            auto& b = row.addComponent<Button>();
            b.onClicked.subscribe(this, &List::clicked);
            buttons.push_back(&b);
        }
        list = &view.addComponent<ScrollView>();
        list->spacing = 10;
        list->wheelStep = 20;
        world.endBatch();
    }
    ~List() { Input::setCurrent(nullptr); }

    void clicked() { clicks.push_back("click"); }
    Rect rectOf(int row) const {
        return buttons[std::size_t(row)]->gameObject().getComponent<RectTransform>()->screenRect(
            {400, 300});
    }
    // Rows with something drawn.
    std::vector<int> drawnRows() {
        std::vector<int> drawn;
        for (const UiDrawItem& item : ui.drawList(world))
            for (std::size_t i = 0; i < buttons.size(); ++i)
                if (&item.graphic->gameObject() == &buttons[i]->gameObject())
                    drawn.push_back(int(i));
        return drawn;
    }
    void press(KeyCode key) {
        input.feed(InputEvent::keyPressed(key));
        frame();
        input.feed(InputEvent::keyReleased(key));
        frame();
    }
    void frame() {
        input.beginFrame(1.0f / 60);
        world.step(1.0f / 60);
    }
    bool inView(int row) const {
        Rect r = rectOf(row);
        return r.y >= 100 - 0.01f && r.y + r.height <= 200 + 0.01f;
    }
};

TEST(ScrollView, StacksTheShownRowsFromTheTopAndShowsOnlyWhatLiesInTheViewport) {
    List l;
    // Row i spans 40 i .. 40 i + 30 below the viewport's top edge (y 200).
    EXPECT_FLOAT_EQ(l.rectOf(0).y + l.rectOf(0).height, 200);
    EXPECT_FLOAT_EQ(l.rectOf(3).y + l.rectOf(3).height, 200 - 120);
    EXPECT_FLOAT_EQ(l.list->contentHeight(), 10 * 30 + 9 * 10);
    EXPECT_FLOAT_EQ(l.list->maxPosition(), 390 - 100);
    // Rows 0 to 2 reach into the viewport (row 2 ends at 110 below the top: cut at the edge).
    EXPECT_EQ(l.drawnRows(), (std::vector<int>{0, 1, 2}));
    for (const UiDrawItem& item : l.ui.drawList(l.world))
        if (&item.graphic->gameObject() != &l.view) {
            EXPECT_TRUE(item.clipped);
            EXPECT_EQ(item.clip, (Rect{100, 100, 200, 100}));
        }

    // A hidden row takes no room: row 1 gone, row 2 moves up to where row 1 was.
    l.buttons[1]->gameObject().setActive(false);
    l.list->layout();
    EXPECT_FLOAT_EQ(l.rectOf(2).y + l.rectOf(2).height, 200 - 40);
    EXPECT_FLOAT_EQ(l.list->contentHeight(), 9 * 30 + 8 * 10);
}

TEST(ScrollView, ARowOutOfSightTakesNoPressUntilScrolledIntoTheViewport) {
    List l;
    // Row 4 lies below the viewport, at y 25..55 on the screen: the press there misses it.
    Vec2 below = l.rectOf(4).center();
    ASSERT_LT(below.y, 100);
    l.ui.pointerDown(l.world, 0, below);
    l.ui.pointerUp(l.world, 0, below);
    EXPECT_TRUE(l.clicks.empty());
    l.list->setPosition(120); // row 4 at the top now
    ASSERT_TRUE(l.inView(4));
    Vec2 p = l.rectOf(4).center();
    l.ui.pointerDown(l.world, 0, p);
    l.ui.pointerUp(l.world, 0, p);
    EXPECT_EQ(l.clicks.size(), 1u);
}

TEST(ScrollView, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    List l;
    Vec2 over{200, 150};
    l.ui.scroll(l.world, over, -2); // toward the player: further down the list
    EXPECT_FLOAT_EQ(l.list->position(), 40);
    l.ui.scroll(l.world, over, -100);
    EXPECT_FLOAT_EQ(l.list->position(), l.list->maxPosition());
    EXPECT_TRUE(l.inView(9));
    l.ui.scroll(l.world, over, 100);
    EXPECT_FLOAT_EQ(l.list->position(), 0);
    // Away from the list, the wheel leaves it alone.
    l.ui.scroll(l.world, {20, 20}, -2);
    EXPECT_FLOAT_EQ(l.list->position(), 0);
}

TEST(ScrollView, ADragScrollsInsteadOfPressingWhileATapStillPresses) {
    List l;
    Vec2 p = l.rectOf(0).center();
    l.ui.pointerDown(l.world, 1, p);
    l.ui.pointerMove(l.world, 1, {p.x, p.y + 5}); // a tremble is not a drag
    EXPECT_FLOAT_EQ(l.list->position(), 0);
    l.ui.pointerMove(l.world, 1, {p.x, p.y + 60});
    EXPECT_FLOAT_EQ(l.list->position(), 60);
    EXPECT_FALSE(l.buttons[0]->pressed());
    l.ui.pointerUp(l.world, 1, {p.x, p.y + 60});
    EXPECT_TRUE(l.clicks.empty()) << "the drag ended on the row it began on";

    Vec2 q = l.rectOf(2).center();
    l.ui.pointerDown(l.world, 1, q);
    l.ui.pointerUp(l.world, 1, q);
    EXPECT_EQ(l.clicks.size(), 1u);
}

TEST(ScrollView, TheKeyboardFocusWalksEveryRowAndEachFocusedRowComesIntoSight) {
    List l;
    l.press(KeyCode::down); // the first press focuses the first row
    for (int row = 0; row < 10; ++row) {
        ASSERT_EQ(l.ui.focused(l.world), l.buttons[std::size_t(row)]) << "row " << row;
        EXPECT_TRUE(l.inView(row)) << "row " << row << " at position " << l.list->position();
        l.press(KeyCode::down);
    }
    for (int row = 9; row >= 0; --row) {
        ASSERT_EQ(l.ui.focused(l.world), l.buttons[std::size_t(row)]) << "row " << row;
        EXPECT_TRUE(l.inView(row)) << "row " << row;
        l.press(KeyCode::up);
    }
    EXPECT_FLOAT_EQ(l.list->position(), 0);
    l.press(KeyCode::enter);
    EXPECT_EQ(l.clicks.size(), 1u);
}

TEST(ScrollView, TheHandleShowsOnlyWhileTheRowsDoNotAllFitAndFollowsThePosition) {
    List l(2);
    GameObject& track = l.world.createObject("Track", &l.view);
    track.addComponent<RectTransform>().stretch();
    GameObject& handle = l.world.createObject("Handle", &track);
    l.list->handle = &handle.addComponent<RectTransform>();
    l.list->layout();
    EXPECT_FALSE(handle.activeSelf()) << "two rows fit";
    for (int i = 0; i < 8; ++i) {
        GameObject& row = l.world.createObject("more", &l.rows);
        row.addComponent<RectTransform>().sizeDelta = {0, 30};
    }
    l.list->layout();
    ASSERT_TRUE(handle.activeSelf());
    auto* h = handle.getComponent<RectTransform>();
    EXPECT_NEAR(h->anchorMax.y - h->anchorMin.y, 100.0f / 390, 1e-5);
    EXPECT_FLOAT_EQ(h->anchorMax.y, 1);
    l.list->setPosition(l.list->maxPosition());
    EXPECT_NEAR(h->anchorMin.y, 0, 1e-5);
}

} // namespace
