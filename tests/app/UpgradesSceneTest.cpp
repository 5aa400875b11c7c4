// The upgrade page, the gem shop and the end panel in the real game scene: their controls are
// bound to the components that do the work, reachable with the pointer and with the keyboard or
// gamepad focus alone, and the shop's rows ask what the page colours them by.

#include "app/GameApp.h"
#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "items/ShopGems.h"
#include "items/ShopMain.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/InfoPanel.h"
#include "shell/PlayerResurection.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

app::Options headless(const testsupport::TempDir& data, int frames) {
    app::Options o;
    // No window is opened and the run ends by itself after the given number of frames, which
    // leaves the world for the test to step by hand.
    o.headless = true;
    o.frames = frames;
    o.scene = "GameScene";
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    o.language = "English";
    return o;
}

// Past the opening's 2 s, with the menu open on a page.
struct Scene {
    // Declared before the game, because the game's options take this folder's path. Members are
    // destroyed in reverse order, so the folder also outlives the game that uses it.
    testsupport::TempDir data{"upgrades-scene"};
    // At 60 frames a second, 150 frames make 2.5 s, half a second more than the opening needs.
    app::GameApp game{headless(data, 150), DUNGEON_CONTENT_DIR};
    engine::World* world = nullptr;
    engine::GameObject* menuUi = nullptr;
    engine::GameObject* panel = nullptr;

    // Has to succeed before any other member is used, since it fills in the pointers they follow.
    // The menu is looked up among inactive objects too, because it need not be showing yet. A
    // failed run or a missing panel gives false.
    bool start() {
        if (game.run() != 0) return false;
        world = &game.world();
        menuUi = world->findIncludingInactive("MenuUi");
        panel = menuUi ? menuUi->findChild("Window/InfoPanel") : nullptr;
        return panel != nullptr;
    }
    void step() { world->step(kFrame); }
    // Clicks the button component directly, without a pointer position, then steps one frame so
    // that labels and panels can follow the change. A failed ASSERT leaves only this helper: the
    // calling test carries on.
    void press(engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        auto* button = control->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << control->name();
        button->click();
        step();
    }
    // Takes the player's way in, first the pause button and then the menu entry, so it also covers
    // the binding of both. Use it while the menu is closed; with the menu open, pressing the entry
    // is enough.
    void openPage(int page) {
        press(world->find("Pause/MenuButton"));
        press(menuUi->findChild("Window/Menu/Entry" + std::to_string(page)));
    }
    // The result is a child index of the panel, the same number that the menu entries carry. It
    // stays -1 when no page is active.
    int shownPage() const {
        int shown = -1;
        for (std::size_t p = 0; p < panel->childCount(); ++p)
            if (panel->child(p)->activeSelf()) shown = shown < 0 ? int(p) : -2;
        return shown;
    }
    engine::UiSystem& ui() { return *world->system<engine::UiSystem>(); }
    // Moves the focus as the arrows do, each time toward `control`, until it stands on it.
    bool focusOn(engine::GameObject& control) {
        const engine::Vec2 screen = ui().screenSize();
        auto centre = [&](engine::GameObject& o) {
            const engine::Rect r = o.getComponent<engine::RectTransform>()->screenRect(screen);
            return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
        };
        // The limit turns a control that the arrows can't reach into a false result instead of an
        // endless loop. The focus is checked before each move, so a control that already has it
        // needs none.
        for (int i = 0; i < 60; ++i) {
            engine::Component* f = ui().focused(*world);
            if (f && &f->gameObject() == &control) return true;
            using Move = engine::UiSystem::FocusMove;
            // With nothing focused there is no place to measure from, so a move down is made first
            // to give the focus a start.
            if (!f) {
                ui().moveFocus(*world, Move::down);
                continue;
            }
            // Moves along the axis with the larger distance; a tie goes to the vertical. For a
            // distance of (30, -80) the vertical wins and its sign is negative, so the move is
            // down: screen y grows upward here.
            const engine::Vec2 d = centre(control) - centre(f->gameObject());
            const bool across = std::abs(d.x) > std::abs(d.y);
            ui().moveFocus(*world, across ? (d.x > 0 ? Move::right : Move::left)
                                          : (d.y > 0 ? Move::up : Move::down));
        }
        return false;
    }
    // Every control of the panel shown last that the focus can reach.
    bool reachable(engine::GameObject& control) {
        // Asks only whether the control is in the focusable set and leaves the focus where it is.
        // Whether the arrows find a way there is what focusOn() tests.
        for (engine::Component* c : ui().focusableControls(*world))
            if (&c->gameObject() == &control) return true;
        return false;
    }
};

// A missing object or one without a Text gives a marker string, so an equality check fails with a
// readable message instead of following a null pointer.
std::string labelOf(engine::GameObject* o) {
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label>";
}

} // namespace

TEST(UpgradesScene, TheUpgradeControlsSpendCrystalsAndTheLastTryOpensTheShop) {
    Scene s;
    ASSERT_TRUE(s.start());
    PlayerClass& hero = *HeroInformation::player;
    // The number of presses below is taken from this constant, so the hero must start with exactly
    // that many crystals.
    ASSERT_EQ(hero.experiencePoint, HeroInformation::kStartCrystals);
    s.openPage(1);
    ASSERT_EQ(s.shownPage(), 1);
    engine::GameObject* list = s.panel->findChild("Page1/List");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getComponent<UpdateCharacteristicsInfo>(), nullptr);
    // A row's children go by position: 0 is the name, 1 the value and 2 the upgrade button, with
    // the texts one level further down. Row 5 is Health, so a change in the order of the rows
    // breaks the indices used here.
    ASSERT_EQ(list->childCount(), 12u);
    EXPECT_EQ(labelOf(list->child(5)->child(0)->child(0)), "Health");
    EXPECT_EQ(labelOf(list->child(5)->child(1)->child(0)), "100");

    const int helthBonus = hero.helth->bonus;
    // One press spends one crystal, so this loop uses up all of them. Each press adds k to the
    // bonus, and the 3 * k expected below therefore holds only while the hero starts with three
    // crystals.
    for (int i = 0; i < HeroInformation::kStartCrystals; ++i)
        s.press(list->child(5)->child(2));
    EXPECT_EQ(hero.helth->bonus, helthBonus + 3 * hero.helth->k);
    EXPECT_EQ(hero.experiencePoint, 0);
    // The row and the HUD are read from their labels, which shows that the purchase reached the
    // screen and not just the hero's record.
    EXPECT_EQ(labelOf(list->child(5)->child(1)->child(0)), std::to_string(hero.helth->value));
    EXPECT_EQ(labelOf(s.world->find("GameUI/HUD/Crystals")), "0");

    // The name shows the characteristic's description below the list.
    s.press(list->child(5)->child(0));
    EXPECT_NE(labelOf(s.panel->findChild("Page1/Description")), "");

    // With no crystals left, an upgrade press leads to the shop instead of raising the bonus. The
    // time scale is still 0, so the game stands still behind the page.
    s.press(list->child(0)->child(2));
    EXPECT_EQ(s.shownPage(), InfoPanel::kShopPage);
    EXPECT_EQ(s.world->time().timeScale, 0.0f);
    EXPECT_EQ(hero.fire->bonus, 0);
}

TEST(UpgradesScene, TheShopsControlsBuyCrystalsWithGold) {
    Scene s;
    ASSERT_TRUE(s.start());
    PlayerClass& hero = *HeroInformation::player;
    s.openPage(InfoPanel::kShopPage);
    engine::GameObject* page = s.panel->child(InfoPanel::kShopPage);
    auto* shop = page->getComponent<ShopMain>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->gems.size(), 4u);
    // The offers are children 1 to 4 of the page, while the shop's list counts from 0, so child p
    // belongs to entry p - 1.
    for (int p = 1; p <= 4; ++p) {
        auto* offer = page->child(std::size_t(p))->getComponent<ShopGems>();
        ASSERT_NE(offer, nullptr) << p;
        EXPECT_EQ(offer->price, shop->gems[std::size_t(p - 1)].price)
            << "the row sells at the price the page colours it by";
        EXPECT_EQ(offer->gems, shop->gems[std::size_t(p - 1)].amount);
    }

    // 1000 gold is too little for the larger pack and exactly the price of the smaller one. The
    // refused purchase must leave the gold untouched, and the accepted one must bring it to 0.
    // Crystals start from 0 so that the sum can be compared exactly.
    hero.gold = 1000;
    hero.experiencePoint = 0;
    s.press(page->findChild("Buy100"));
    EXPECT_EQ(hero.gold, 1000);
    s.press(page->findChild("Buy10"));
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(hero.experiencePoint, ShopMain::kGems10);

    auto* first = page->child(1)->getComponent<ShopGems>();
    // Gold equal to the price is enough to buy. The crystals add to those from the earlier
    // purchase, so the expected total is the sum of both.
    hero.gold = first->price;
    s.press(page->child(1)->findChild("Buy"));
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(hero.experiencePoint, ShopMain::kGems10 + first->gems);
}

TEST(UpgradesScene, TheKeyboardAloneReachesAnUpgradeAndTheShop) {
    Scene s;
    ASSERT_TRUE(s.start());
    PlayerClass& hero = *HeroInformation::player;
    s.openPage(1);
    // Row 7 raises the hero's accurcy, and child 2 is its upgrade button.
    engine::GameObject* up = s.panel->findChild("Page1/List")->child(7)->child(2);
    ASSERT_TRUE(s.reachable(*up));
    ASSERT_TRUE(s.focusOn(*up));
    const int before = hero.accurcy->bonus;
    // The bonus is compared right after the submit with no step between, so the upgrade has to
    // happen within the call itself.
    s.ui().submitFocus(*s.world);
    EXPECT_EQ(hero.accurcy->bonus, before + hero.accurcy->k);

    // The menu is still open from openPage(), so the entry is pressed without the pause button.
    s.press(s.menuUi->findChild("Window/Menu/Entry4"));
    engine::GameObject* page = s.panel->child(InfoPanel::kShopPage);
    // The first and the last offer stand for the row of four between them.
    for (const char* control : {"Buy10", "Buy100", "Offer1/Buy", "Offer4/Buy"})
        EXPECT_TRUE(s.reachable(*page->findChild(control))) << control;
}

TEST(UpgradesScene, TheHerosDeathOpensTheEndPanelAndItsControlsBringHimBack) {
    Scene s;
    ASSERT_TRUE(s.start());
    engine::GameObject* hero = s.world->find("player");
    ASSERT_NE(hero, nullptr);
    // Moves the hero away from the entrance; otherwise the position check after the restart could
    // pass without him having been moved.
    hero->transform().setPosition({-3, 0, 4});
    HeroInformation::player->score = 1234;
    // The hero is marked dead before the end of the game is announced, and the step that follows
    // gives the panel a frame to appear.
    HeroInformation::alive = false;
    HeroInformation::EndGame();
    s.step();
    engine::GameObject* panel = s.world->find("EndGame");
    ASSERT_NE(panel, nullptr);
    // The score is shown with a dot between the thousands, so 1234 reads 1.234.
    EXPECT_EQ(labelOf(panel->findChild("Score")), "1.234");
    EXPECT_EQ(labelOf(panel->findChild("Chance/Percent")), "25%");
    EXPECT_NE(labelOf(panel->findChild("Info")), "");
    // The game's own UI is hidden while the panel is up, so the lookup has to include inactive
    // objects. The plain find() after the restart works because the UI is active again.
    EXPECT_FALSE(s.world->findIncludingInactive("GameUI")->activeSelf());

    // The panel takes the keys: its controls, and only they, are in reach of the focus.
    ASSERT_NE(panel->getComponent<engine::FocusScope>(), nullptr);
    for (const char* control : {"Try", "Repeat"})
        EXPECT_TRUE(s.reachable(*panel->findChild(control))) << control;
    engine::GameObject* repeat = panel->findChild("Repeat");
    ASSERT_TRUE(s.focusOn(*repeat));
    s.ui().submitFocus(*s.world);
    s.step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(s.world->find("GameUI") != nullptr);
    EXPECT_EQ(hero->transform().position(), PlayerResurection::kEntrance);
    EXPECT_EQ(HeroInformation::player->score, 0);
    EXPECT_TRUE(HeroInformation::alive);

    // Once more, with the pointer on the chance: a roll, then back either way.
    HeroInformation::alive = false;
    // The panel was only deactivated, not destroyed, so the pointer from the first death still
    // serves for the second.
    HeroInformation::EndGame();
    s.step();
    // The roll is not forced here, so only what both outcomes share is checked: the panel closes
    // and the hero lives. Score and position are left out.
    s.press(panel->findChild("Try"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(HeroInformation::alive);
}
