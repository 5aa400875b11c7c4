#pragma once
// The autoplay bot's work in the menu: it spends crystals on the characteristics page, takes the
// best sword it may hold on the swords page, fills free artifact cells with the artifacts that
// help most (and sells those it will never wear), and changes gold for crystals in the gem shop.
// It reads the hero record to decide, and acts only by tapping what is on screen: the menu
// button, the page entries, the rows' controls, the close control. A list that hides the row it
// wants is scrolled with the wheel, as a player would.
//
// A melee hero's plan for crystals, tier by tier: health, attack and a little armour;
// electricity 2 (the healing skill); more health, attack and armour; the other skills' elements to
// their unlock values; then everything towards its cap, the fighting rows first. Within a tier the
// row with the most steps still to go takes the next crystal, so the rows grow side by side.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class World;
} // namespace engine

namespace app {

// A player's finger on a button: it reaches only what no other widget covers.
bool buttonOnTop(engine::World& world, engine::Button& button);
// Down and up on the button's centre, delivered the way the window delivers a tap.
void tapButton(engine::World& world, engine::Button& button);

class AutoplayMenu {
public:
    explicit AutoplayMenu(engine::World& world);

    // One frame of menu work; call it only while no enemy needs the hero (or the menu is already
    // open, since it stops the game). True while the menu has the bot's hands this frame; `goal`
    // then says what it is after.
    bool step(std::int64_t frame, std::string& goal);
    // Open as far as a player can tell: the menu's window with its close control shows.
    bool open() const;

private:
    enum class Errand {
        none,
        upgrade,
        sword,
        freeCell,
        equipArtifact,
        sellArtifact,
        buyCrystals,
        count
    };
    struct Snapshot {
        std::int32_t crystals = 0, gold = 0, sword = 0;
        std::size_t worn = 0, carried = 0;
        bool operator==(const Snapshot&) const = default;
    };

    // The hero record asks for this errand now.
    static bool wanted(Errand errand);
    Errand nextErrand() const;
    // What the bot is after, for its goal line; `entry` is the menu entry of the errand's page.
    static const char* errandName(Errand errand, int& entry);
    // Characteristic (position in the hero's list) the next crystal goes to; -1: none worth it.
    static int upgradeChoice();
    static Snapshot snapshot();
    // The control this errand presses on its page, or null when the page does not show it.
    engine::GameObject* controlFor(Errand errand) const;
    // Presses `object`'s button, scrolling its list first when the row is out of sight.
    bool press(engine::GameObject* object);
    // Leaves an errand the menu does not answer alone for a while.
    void rest(Errand errand);

    engine::World& world_;
    std::int64_t frame_ = 0;
    std::int64_t nextPressFrame_ = 0;
    // Presses that changed nothing in the hero record: past a few the menu does not answer the
    // plan (a row that will not rise), and the bot leaves that errand alone for a while.
    Snapshot last_;
    int fruitlessPresses_ = 0;
    Errand current_ = Errand::none;
    std::array<std::int64_t, std::size_t(Errand::count)> restUntil_{};
};

} // namespace app
