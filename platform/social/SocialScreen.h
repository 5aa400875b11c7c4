#pragma once
// One of the social service's screens (the leaderboards, the achievements), drawn in the game's
// own interface: a canvas over everything else with a dimmed backdrop that keeps presses from
// the game, a dark panel with a title, rows of text in columns, and a close button.
//
//   <name>            Canvas (drawn on top), SocialScreen
//     Backdrop        Image, the whole screen
//     Panel           Image
//       Title         Text
//       Rows          row i is child i: "Row<i>", with one Text child per column, "Cell<j>"
//       Close         Image, Button (calls "Close" on the screen's object)
//         Label       Text
//       Next          Image, Button (calls "NextPage"), shown only when the screen has pages
//         Label       Text
//
// The screen is a FocusScope, so the keyboard and a gamepad reach its buttons as they do a menu's;
// Cancel (Esc, the gamepad's B) closes it while it is the panel on top.
// The screen object is kept across scene loads, like a screen of the service itself would be.
// Rows are reused when the screen is filled again; rows beyond the ones shown are inactive.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

class SocialScreen : public Component {
public:
    // A column of the rows: its share of the row's width and how its text sits in it.
    struct Column {
        float width = 1;
        TextAnchor alignment = TextAnchor::middleLeft;
    };
    struct Row {
        // One per column. A heading, or a row of a single cell, has one cell across the row.
        std::vector<std::string> cells;
        Color color = Color::white();
        bool heading = false; // a larger text
    };

    SocialScreen();

    // Cancel closes the screen after every update of the frame has seen it on top, so a menu
    // beneath it keeps to itself the key that was meant for the screen.
    void lateUpdate() override;

    // Builds a screen, shown, under a new root object called `name`.
    static SocialScreen& create(World& world, std::string name);

    void setTitle(std::string_view title);
    void setCloseCaption(std::string_view caption);
    // Gives the screen a button that turns to its next page by calling `next`; an empty caption
    // (or no function) takes the button away.
    void setPageButton(std::string_view caption, std::function<void()> next);
    // The page button's press.
    void nextPage();
    void setColumns(std::vector<Column> columns);
    // Replaces the rows shown, in order.
    void setRows(const std::vector<Row>& rows);

    void open();
    // Hides the screen; the close button calls it.
    void close();
    bool isOpen() const;

    // The objects the screen is made of (null once destroyed).
    GameObject* rows() const { return rows_.get(); }
    GameObject* closeButton() const { return close_.get(); }
    GameObject* pageButton() const { return next_.get(); }
    std::size_t shownRowCount() const { return shownRows_; }
    // The texts of shown row `index`, one per cell shown.
    std::vector<std::string> rowTexts(std::size_t index) const;

    // Draw order of the screens' canvas: above the game's own interface.
    static constexpr int kSortingOrder = 1000;

private:
    void build();
    GameObject& rowObject(std::size_t index);
    void layOutRow(GameObject& row, const Row& content, float fontSize);

    std::vector<Column> columns_{Column{}};
    Ref<Text> title_;
    Ref<GameObject> rows_;
    Ref<GameObject> close_;
    Ref<Text> closeLabel_;
    Ref<GameObject> next_;
    Ref<Text> nextLabel_;
    std::function<void()> onNextPage_;
    std::size_t shownRows_ = 0;
};

} // namespace engine
