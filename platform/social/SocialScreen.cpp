/*
 * Builds and fills a full-screen panel with a title, rows of cells, a close button and an optional
 * page button. create() attaches the component and calls build(), which makes the fixed objects
 * and keeps references to those changed later. Content then comes through the setters;
 * setColumns() has to precede setRows(), because cells are laid out only while rows are being set.
 * Row and cell objects are reused between fills and hidden when surplus. The buttons act by
 * sending the messages registered in the constructor to the root object.
 */
#include "platform/social/SocialScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {

// Layout in reference pixels of a 1280x720 canvas.
constexpr Vec2 kPanelSize{960, 640};
constexpr float kSideMargin = 48;
constexpr float kRowsTop = 100;    // below the title
constexpr float kRowsBottom = 104; // above the close button
constexpr float kRowHeight = 44;   // rows shrink below this only when many must fit
constexpr float kRowGap = 4;
constexpr float kCellPadding = 8;
constexpr Vec2 kButtonSize{240, 56};
// Centres at -140 and +140 lie 280 apart, so two buttons of width 240 leave a gap of 40.
constexpr float kButtonsApart = 140; // centre offset of each button when both are shown

constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kPanel{0.09f, 0.09f, 0.12f, 1};
constexpr Color kButton{0.28f, 0.28f, 0.34f, 1};
constexpr Color kTitle{0.96f, 0.84f, 0.45f, 1};

// Reuses an existing RectTransform, so setRows() can call it again on rows and cells from an
// earlier fill.
RectTransform& place(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                     Vec2 size) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = &o.addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return *rt;
}

// Adds a new Text whenever it is called, so call it once per object; layOutRow() changes existing
// cells directly instead.
Text& label(GameObject& o, int size, TextAnchor alignment, Color color) {
    auto& t = o.addComponent<Text>();
    t.fontSize = size;
    t.maxSize = size;
    // Keeps the lower bound from exceeding the upper one when the size is below 12.
    t.minSize = std::min(12, size);
    t.bestFit = true; // long titles shrink rather than spill out of their cell
    t.wrap = false;
    t.alignment = alignment;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

} // namespace

// These names must match the ones build() gives to the buttons' onClick entries.
SocialScreen::SocialScreen() {
    onMessage("Close", &SocialScreen::close);
    onMessage("NextPage", &SocialScreen::nextPage);
}

SocialScreen& SocialScreen::create(World& world, std::string name) {
    GameObject& root = world.createObject(std::move(name));
    world.keepAcrossLoads(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.screenMatchMode = ScreenMatchMode::expand; // whole on a 4:3 monitor and a wide phone
    root.addComponent<FocusScope>();
    auto& screen = root.addComponent<SocialScreen>();
    // build() uses world() and gameObject(), so it runs only after the component has been added to
    // its object.
    screen.build();
    return screen;
}

void SocialScreen::build() {
    World& w = world();
    GameObject& root = gameObject();

    GameObject& backdrop = w.createObject("Backdrop", &root);
    place(backdrop, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop.addComponent<Image>().color = kBackdrop;

    GameObject& panel = w.createObject("Panel", &root);
    place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    panel.addComponent<Image>().color = kPanel;

    GameObject& title = w.createObject("Title", &panel);
    place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-2 * kSideMargin, 56});
    title_ = label(title, 36, TextAnchor::middleCenter, kTitle);

    GameObject& rows = w.createObject("Rows", &panel);
    // The area stretches with the panel less its margins: 640 - 100 - 104 leaves a height of 436,
    // the same figure setRows() computes as `available`.
    place(rows, {0, 0}, {1, 1}, {0.5f, 1}, {0, -kRowsTop},
          {-2 * kSideMargin, -(kRowsTop + kRowsBottom)});
    rows_ = rows;

    GameObject& close = w.createObject("Close", &panel);
    place(close, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 28}, kButtonSize);
    close.addComponent<Image>().color = kButton;
    close.addComponent<Button>().onClick.push_back({root, "Close", {}});
    close_ = close;

    GameObject& caption = w.createObject("Label", &close);
    place(caption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    closeLabel_ = label(caption, 26, TextAnchor::middleCenter, Color::white());

    GameObject& next = w.createObject("Next", &panel);
    place(next, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {kButtonsApart, 28}, kButtonSize);
    next.addComponent<Image>().color = kButton;
    next.addComponent<Button>().onClick.push_back({root, "NextPage", {}});
    next_ = next;
    GameObject& nextCaption = w.createObject("Label", &next);
    place(nextCaption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    nextLabel_ = label(nextCaption, 26, TextAnchor::middleCenter, Color::white());
    // Hidden until setPageButton() supplies both a caption and a function; until then Close sits
    // alone in the centre.
    next.setActive(false);
}

void SocialScreen::lateUpdate() {
    if (!Input::current().buttonDown("Cancel")) return;
    const UiSystem* ui = world().system<UiSystem>();
    // Cancel closes this screen only while its own FocusScope is the one in force, so a press
    // meant for another scope does not close it as well.
    if (ui && ui->focusScope(world()) == gameObject().getComponent<FocusScope>()) close();
}

void SocialScreen::setTitle(std::string_view title) {
    // The reference is empty if build() has not run or the object is gone; the setters then do
    // nothing.
    if (Text* t = title_.get()) t->text = std::string(title);
}

void SocialScreen::setCloseCaption(std::string_view caption) {
    if (Text* t = closeLabel_.get()) t->text = std::string(caption);
}

void SocialScreen::setPageButton(std::string_view caption, std::function<void()> next) {
    // Both parts are required: a caption without a function, or the reverse, hides the button and
    // clears the stored function.
    const bool shown = !caption.empty() && next;
    onNextPage_ = shown ? std::move(next) : std::function<void()>();
    if (Text* t = nextLabel_.get()) t->text = std::string(caption);
    if (GameObject* button = next_.get()) button->setActive(shown);
    // Close moves 140 to the left to make room and returns to the centre when the page button is
    // hidden. The 28 repeats the height set in build().
    if (GameObject* close = close_.get())
        close->getComponent<RectTransform>()->anchoredPosition = {shown ? -kButtonsApart : 0, 28};
}

void SocialScreen::nextPage() {
    // A copy: turning the page may give the screen its next page function.
    if (std::function<void()> next = onNextPage_) next();
}

void SocialScreen::setColumns(std::vector<Column> columns) {
    // Keeps columns_ non-empty by falling back to one default column. Rows already shown keep
    // their old layout until the next setRows().
    columns_ = columns.empty() ? std::vector<Column>{Column{}} : std::move(columns);
}

// Creates the missing rows up to `index` and returns that one. It dereferences rows_ unchecked,
// relying on setRows() having tested it.
GameObject& SocialScreen::rowObject(std::size_t index) {
    GameObject& rows = *rows_;
    while (rows.childCount() <= index)
        world().createObject("Row" + std::to_string(rows.childCount()), &rows);
    return *rows.child(index);
}

void SocialScreen::setRows(const std::vector<Row>& content) {
    GameObject* rows = rows_.get();
    if (!rows) return;
    const float available = kPanelSize.y - kRowsTop - kRowsBottom;
    // Nine rows fit at the full 44. Ten get 436 / 10 = 43.6 each, and twenty get 21.8, where the
    // font becomes 21.8 * 0.6 = 13.08. From 22 rows on the font stays at its minimum of 12 while
    // the rows keep shrinking.
    const float height = content.empty()
                             ? kRowHeight
                             : std::min(kRowHeight, available / static_cast<float>(content.size()));
    const float fontSize = std::clamp(height * 0.6f, 12.0f, 26.0f);
    for (std::size_t i = 0; i < content.size(); ++i) {
        GameObject& row = rowObject(i);
        // Rows hang from the top edge, one `height` apart; the gap is taken out of the row's own
        // size, so it does not add to the total.
        place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -height * static_cast<float>(i)},
              {0, height - kRowGap});
        layOutRow(row, content[i], fontSize);
        row.setActive(true);
    }
    // Rows left from a longer earlier fill are hidden rather than destroyed, ready for reuse.
    for (std::size_t i = content.size(); i < rows->childCount(); ++i)
        rows->child(i)->setActive(false);
    shownRows_ = content.size();
}

void SocialScreen::layOutRow(GameObject& row, const Row& content, float fontSize) {
    // A heading or a lone cell takes the full width and ignores the columns; a heading shows only
    // its first cell. Otherwise cells beyond the number of columns are dropped.
    const bool spans = content.heading || content.cells.size() == 1;
    const std::size_t cells = spans ? std::min<std::size_t>(content.cells.size(), 1)
                                    : std::min(content.cells.size(), columns_.size());
    float total = 0;
    for (const Column& c : columns_)
        total += std::max(c.width, 0.0f);
    // Avoids dividing by zero when no column has a positive width.
    if (total <= 0) total = 1;

    float start = 0;
    for (std::size_t j = 0; j < cells; ++j) {
        while (row.childCount() <= j)
            label(world().createObject("Cell" + std::to_string(row.childCount()), &row),
                  static_cast<int>(fontSize), TextAnchor::middleLeft, Color::white());
        GameObject& cell = *row.child(j);
        // Widths are relative: 1, 3 and 2 total 6, so the second cell runs from 1/6 to 4/6 of the
        // row. A negative width counts as zero.
        const float share = spans ? 1 : std::max(columns_[j].width, 0.0f) / total;
        place(cell, {start, 0}, {start + share, 1}, {0.5f, 0.5f}, {0, 0}, {-kCellPadding, 0});
        start += share;

        Text& t = *cell.getComponent<Text>();
        t.text = content.cells[j];
        t.color = content.color;
        // Sizes, colour and alignment are set on each fill because a reused cell may have served a
        // heading or another row height before.
        const int size = static_cast<int>(content.heading ? fontSize + 4 : fontSize);
        t.fontSize = t.maxSize = size;
        t.minSize = std::min(12, size);
        t.alignment = spans ? TextAnchor::middleLeft : columns_[j].alignment;
        cell.setActive(true);
    }
    // Hides cells left from a wider earlier row, which also keeps their old texts out of
    // rowTexts().
    for (std::size_t j = cells; j < row.childCount(); ++j)
        row.child(j)->setActive(false);
}

std::vector<std::string> SocialScreen::rowTexts(std::size_t index) const {
    std::vector<std::string> out;
    GameObject* rows = rows_.get();
    // Hidden rows still hold old texts, so the index is checked against the number shown, not just
    // the number of objects.
    if (!rows || index >= shownRows_ || index >= rows->childCount()) return out;
    GameObject& row = *rows->child(index);
    for (std::size_t j = 0; j < row.childCount(); ++j)
        if (row.child(j)->activeSelf())
            if (const Text* t = row.child(j)->getComponent<Text>()) out.push_back(t->text);
    return out;
}

void SocialScreen::open() {
    gameObject().setActive(true);
}

// Only deactivates the root; the built objects and their content remain for the next open().
void SocialScreen::close() {
    gameObject().setActive(false);
}

bool SocialScreen::isOpen() const {
    return gameObject().activeSelf();
}

} // namespace engine
