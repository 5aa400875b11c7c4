// The artifact panel of the menu: its five cells, its inventory rows and what the controls do to
// the hero.
#include "MenuPagesFixture.h"
#include "combat/SkillButton.h"
#include "items/ArtifactesInfo.h"
#include "items/RemoveArtifacte.h"

namespace {

using itemstest::MenuPages;

// The event handlers are plain functions, so their counts live here and SetUp must zero them
// before each test.
int raisedWithTrue = 0;
// Counts only the raises that carry true; a raise with false leaves the count alone.
void countSetButton(bool isNew) {
    raisedWithTrue += isNew ? 1 : 0;
}
int removals = 0;
void countRemoval() {
    ++removals;
}

// Builds a known hero and five artifacts, then drives the panel through its child objects. Tests
// arrange the hero first and call open() afterwards; open() also fills panel, cells and rows,
// which the helpers below dereference.
class ArtifactPanel : public MenuPages {
protected:
    ArtifactesInfo* panel = nullptr;
    engine::GameObject* cells = nullptr;
    engine::GameObject* rows = nullptr;

    void SetUp() override {
        MenuPages::SetUp();
        // The arguments after the name are the bonus kind, its amount, the price and the level
        // needed; the first number matches the position by which the hero's lists refer to the
        // artifact.
        db->artifactes = {itemstest::artifact(0, "Eye", Bonus::accurcy, 5, 150, 1),
                          itemstest::artifact(1, "Ring", Bonus::attack, 5, 90, 1),
                          itemstest::artifact(2, "Heart", Bonus::helth, 50, 200, 4),
                          itemstest::artifact(3, "Flame", Bonus::fire, 6, 120, 1),
                          itemstest::artifact(4, "Ember", Bonus::fire, 2, 60, 1)};
        // Level 2 is where the first cell opens, so one free cell agrees with that level.
        hero->playerLevel = 2;
        hero->cellArtifactes = 1;
        hero->inventoryArtifacte = {0, 1, 2};
        raisedWithTrue = 0;
        removals = 0;
        HeroInformation::SetButton.subscribe(&countSetButton);
        RemoveArtifacte::removeArtifacte.subscribe(&countRemoval);
    }

    void open() {
        engine::GameObject& p = page("Menu/ArtifactsPage");
        panel = p.findChild("Artifacts")->getComponent<ArtifactesInfo>();
        ASSERT_TRUE(panel);
        cells = panel->currentArtifactes.get();
        rows = panel->inventoryArtifactes.get();
        ASSERT_TRUE(cells && rows);
    }
    // What a cell shows: "lock 4", "empty" or the icon of the artifact it holds.
    std::string cell(std::size_t s) const {
        // Child 0 is the lock and child 1 the filled part. The lock is tested first, so a locked
        // cell is not taken for an empty one.
        engine::GameObject* c = cells->child(s);
        if (shown(c->child(0))) return "lock " + text(at(c, {0, 0, 0}));
        if (!shown(c->child(1))) return "empty";
        return sprite(at(c, {1, 0}));
    }
    std::vector<std::string> allCells() const {
        std::vector<std::string> out;
        for (std::size_t s = 0; s < 5; ++s)
            out.push_back(cell(s));
        return out;
    }
    // Hidden rows are left out, because the panel may hold more row objects than the hero has
    // artifacts.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows->childCount(); ++i)
            if (shown(rows->child(i))) out.push_back(text(at(rows->child(i), {1, 1})));
        return out;
    }
    std::string icon(int artifact) const { return db->artifactes[std::size_t(artifact)]->icon; }
};

TEST_F(ArtifactPanel, CellsOpenAtTheirLevelsAndShowWhatIsWorn) {
    struct Case {
        // freeCells counts open cells not yet filled: at level 4 two are open, so one worn
        // artifact leaves 1.
        int level, freeCells;
        IntList worn;
        std::vector<std::string> cells;
        bool equipOnRows;
    };
    const Case cases[] = {
        {1, 0, {}, {"lock 2", "lock 4", "lock 6", "lock 10", "lock 15"}, false},
        {2, 1, {}, {"empty", "lock 4", "lock 6", "lock 10", "lock 15"}, true},
        {2, 0, {3}, {icon(3), "lock 4", "lock 6", "lock 10", "lock 15"}, false},
        {4, 1, {3}, {icon(3), "empty", "lock 6", "lock 10", "lock 15"}, true},
        {15, 0, {3, 4, 0, 1, 2}, {icon(3), icon(4), icon(0), icon(1), icon(2)}, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        hero->playerLevel = c.level;
        hero->cellArtifactes = c.freeCells;
        hero->currentArtifactes = c.worn;
        hero->inventoryArtifacte = {0, 1};
        // Fills the cells and rows again from the lists just assigned, without opening the page
        // anew.
        panel->SetArtifactes();
        EXPECT_EQ(allCells(), c.cells);
        // Artifacts 0 and 1 need level 1, which every case meets, so here only a free cell decides
        // about the equip control.
        for (std::size_t r = 0; r < 2; ++r)
            EXPECT_EQ(shown(at(rows, {r, 2})), c.equipOnRows) << "row " << r;
    }
}

TEST_F(ArtifactPanel, RowsShowNamePriceBonusAndTheLockOfAnArtifactAboveTheHero) {
    open();
    ASSERT_GE(rows->childCount(), ArtifactesInfo::kRows);
    struct Row {
        std::string name, price, bonus, ability;
        bool equip, lock;
        std::string level;
    };
    // Accuracy is a percentage, attack and health are not.
    const Row expected[] = {
        {"Eye", "150", "+5%", "Sprites/Characteristics/Accurcy", true, false, ""},
        {"Ring", "90", "+5", "Sprites/Characteristics/Attack", true, false, ""},
        // Level 4 above the hero's 2: locked even with a free cell, and still for sale.
        {"Heart", "200", "+50", "Sprites/Characteristics/Helth", false, true, "4"},
    };
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        // Within a row, child 1 holds icon, name, characteristic and bonus; child 2 equips, child
        // 3 sells and shows the price, child 4 is the lock with its level.
        engine::GameObject* row = rows->child(r);
        const Row& e = expected[r];
        ASSERT_TRUE(shown(row));
        EXPECT_EQ(text(at(row, {1, 1})), e.name);
        EXPECT_EQ(sprite(at(row, {1, 0})), icon(int(r)));
        EXPECT_EQ(sprite(at(row, {1, 3})), e.ability);
        // The path is also loaded, so a name that matches but has no file behind it fails.
        EXPECT_TRUE(engine::Resources::loadBytes(e.ability));
        EXPECT_EQ(text(at(row, {1, 4})), e.bonus);
        EXPECT_TRUE(shown(at(row, {3})));
        EXPECT_EQ(text(at(row, {3, 1})), e.price);
        EXPECT_EQ(shown(at(row, {2})), e.equip);
        EXPECT_EQ(shown(at(row, {4})), e.lock);
        if (e.lock) {
            EXPECT_EQ(text(at(row, {4, 0})), e.level);
        }
    }
    // Rows beyond the three artifacts must be hidden, or the list would show entries the hero does
    // not own.
    for (std::size_t r = 3; r < rows->childCount(); ++r)
        EXPECT_FALSE(shown(rows->child(r))) << r;
    EXPECT_EQ(panel->indexUI, 3);
}

TEST_F(ArtifactPanel, SellingPaysExactlyThePriceAndTheRowsBehindMoveUp) {
    engine::GameObject& hud = world.createObject("gold label");
    // HeroInformation::gold is the label and hero->gold the amount; a sale must change both.
    HeroInformation::gold = &hud.addComponent<engine::Text>();
    hero->gold = 40;
    open();
    audio.clearPlayed();
    click(at(rows, {0, 3}));
    // 40 + 150 for the Eye.
    EXPECT_EQ(hero->gold, 190);
    EXPECT_EQ(HeroInformation::gold->text, "190");
    EXPECT_EQ(hero->inventoryArtifacte, (IntList{1, 2}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ring", "Heart"}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu 1"});
    // A locked artifact sells too.
    click(at(rows, {1, 3}));
    // The Heart has moved from row 2 to row 1, and 190 + 200 = 390.
    EXPECT_EQ(hero->gold, 390);
    EXPECT_EQ(shownNames(), std::vector<std::string>{"Ring"});
}

TEST_F(ArtifactPanel, EquippingTakesTheFreeCellAndNoRowOffersAnotherUntilACellFrees) {
    open();
    // Read before the click, so the +5 of the ring is measured against the hero's earlier figure.
    const int attack = hero->attack->value;
    audio.clearPlayed();
    click(at(rows, {1, 2})); // the ring
    EXPECT_EQ(hero->currentArtifactes, IntList{1});
    EXPECT_EQ(hero->inventoryArtifacte, (IntList{0, 2}));
    EXPECT_EQ(hero->cellArtifactes, 0);
    EXPECT_EQ(hero->attack->value, attack + 5);
    EXPECT_EQ(raisedWithTrue, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu 0"});
    EXPECT_EQ(cell(0), icon(1));
    EXPECT_FALSE(shown(at(rows, {0, 2})));
    EXPECT_FALSE(shown(at(rows, {1, 2})));
    // With no free cell an equip that still arrives (a stale press) changes nothing.
    at(rows, {0})->sendMessage("GetButton");
    EXPECT_EQ(hero->currentArtifactes, IntList{1});
    EXPECT_EQ(hero->cellArtifactes, 0);

    // Level 4 opens the next cell.
    hero->SetExperience();
    // The first call reached level 3, which opens no cell; this one reaches level 4 and raises
    // cellArtifactes from 0 to 1.
    hero->SetExperience();
    ASSERT_EQ(hero->playerLevel, 4);
    panel->SetArtifactes();
    EXPECT_EQ(hero->cellArtifactes, 1);
    EXPECT_TRUE(shown(at(rows, {0, 2})));
    EXPECT_EQ(cell(1), "empty");
}

TEST_F(ArtifactPanel, TakingOffCellZeroOfThreeMovesTheOthersUpAndReturnsItToTheEnd) {
    hero->playerLevel = 6;
    hero->currentArtifactes = {3, 0, 1};
    hero->inventoryArtifacte = {2};
    hero->cellArtifactes = 0;
    // The lists were assigned directly, so the characteristics are worked out here; fire stands at
    // 6 before the flame comes off.
    hero->UpdateAbilitys();
    open();
    audio.clearPlayed();
    click(at(cells, {0, 1}));
    EXPECT_EQ(hero->currentArtifactes, (IntList{0, 1}));
    EXPECT_EQ(hero->inventoryArtifacte, (IntList{2, 3}));
    EXPECT_EQ(hero->cellArtifactes, 1);
    EXPECT_EQ(hero->fire->value, 0) << "the characteristics follow at once";
    EXPECT_EQ(allCells(),
              (std::vector<std::string>{icon(0), icon(1), "empty", "lock 10", "lock 15"}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Heart", "Flame"}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu 0"});
    EXPECT_EQ(removals, 1);

    // An empty cell has nothing to take off.
    at(cells, {2})->sendMessage("Remove");
    // The message went straight to the third cell, which holds no artifact, so neither list, count
    // nor event may change.
    EXPECT_EQ(hero->currentArtifactes, (IntList{0, 1}));
    EXPECT_EQ(hero->cellArtifactes, 1);
    EXPECT_EQ(removals, 1);
}

TEST_F(ArtifactPanel, TakingOffLocksASkillOnlyWhenItsCharacteristicFallsToZero) {
    hero->playerLevel = 4;
    hero->currentArtifactes = {3, 4}; // fire +6 and fire +2
    hero->cellArtifactes = 0;
    hero->inventoryArtifacte = {};
    // Fire becomes 0 + 6 + 2 = 8. Taking off the Flame leaves 2, and taking off the Ember leaves
    // 0.
    hero->UpdateAbilitys();
    world.beginBatch();
    auto& skill = world.createObject("skill").addComponent<SkillButton>();
    skill.skillRequire = SkillButton::SkillRequire::fire;
    skill.valueSkillRequire = 1;
    world.endBatch();
    open();
    frame();
    ASSERT_TRUE(skill.isRequire);
    click(at(cells, {0, 1}));
    EXPECT_EQ(hero->fire->value, 2);
    EXPECT_TRUE(skill.isRequire) << "fire is down but not gone";
    // The Ember has moved up into cell 0, so the same control now takes it off.
    click(at(cells, {0, 1}));
    EXPECT_EQ(hero->fire->value, 0);
    EXPECT_FALSE(skill.isRequire);
}

TEST_F(ArtifactPanel, PastTwentyArtifactsEveryRowIsThereAndTheFocusScrollsToTheLast) {
    hero->inventoryArtifacte.clear();
    for (int i = 0; i < 26; ++i)
        hero->inventoryArtifacte.push_back(i % 2); // eyes and rings
    hero->inventoryArtifacte.push_back(3);         // the last: a flame worth 120
    // Starting from zero makes the final 120 the price of the last row alone.
    hero->gold = 0;
    open();
    frame();
    ASSERT_EQ(rows->childCount(), 27u);
    EXPECT_EQ(shownNames().size(), 27u);
    EXPECT_EQ(panel->indexUI, 27);

    // Keyboard alone: down the column of equip controls to the last row, then across to its
    // sell control.
    engine::Component* lastEquip = at(rows, {26, 2})->getComponent<engine::Button>();
    engine::Component* lastSell = at(rows, {26, 3})->getComponent<engine::Button>();
    // The limit of 200 presses ends the loop if the focus never arrives; the assertion after it
    // then reports that.
    for (int i = 0; i < 200 && ui.focused(world) != lastEquip; ++i)
        press(engine::KeyCode::down);
    ASSERT_EQ(ui.focused(world), lastEquip);
    press(engine::KeyCode::right);
    ASSERT_EQ(ui.focused(world), lastSell);
    auto* view = rows->parent()->getComponent<engine::RectTransform>();
    engine::Rect v = view->screenRect(ui.screenSize());
    engine::Rect r =
        at(rows, {26})->getComponent<engine::RectTransform>()->screenRect(ui.screenSize());
    // The row's top and bottom must lie inside the visible area, with 0.01 allowed for rounding.
    // Being focused is not enough: the list must have scrolled to it.
    EXPECT_GE(r.y, v.y - 0.01f);
    EXPECT_LE(r.y + r.height, v.y + v.height + 0.01f);
    press(engine::KeyCode::enter);
    EXPECT_EQ(hero->gold, 120);
    EXPECT_EQ(hero->inventoryArtifacte.size(), 26u);
}

} // namespace
