// The sword list of the menu and the sword in the hero's hand.
#include "MenuPagesFixture.h"
#include "items/PlayerSword.h"
#include "items/SelectSword.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleEffect.h"

#include <algorithm>

namespace {

using itemstest::MenuPages;

// The numbers are picked so that each row state occurs once or more: with the hero at level 3,
// sword 3 (level 4) is locked, sword 4 (level 3) sits exactly on the limit, and sword 2 is missing
// from the inventory.
class SwordList : public MenuPages {
protected:
    void SetUp() override {
        MenuPages::SetUp();
        using M = TypeDamageMage;
        db->swords = {itemstest::sword(0, "Rusty", 3, 8, M::none, 0, 1),
                      itemstest::sword(1, "Flame", 5, 9, M::fire, 25, 2),
                      itemstest::sword(2, "Knight", 9, 14, M::none, 0, 5),
                      itemstest::sword(3, "Reaper", 12, 20, M::death, 30, 4),
                      itemstest::sword(4, "Axe", 6, 11, M::none, 0, 3)};
        hero->playerLevel = 3;
        // Received in this order: the starting sword, then rewards 4, 1 and 3.
        hero->inventorySword = {0, 4, 1, 3};
        // The position and the record are separate fields and must name the same sword, or the
        // list and the hand could disagree.
        hero->currentSwordIndex = 1;
        hero->sword = db->swords[1];
    }

    // The sword in the hero's hand: five models and three effects.
    PlayerSword& handSword() {
        // Added only when missing, so the helper does not give the world a second effects system.
        if (!world.system<engine::FxSystem>()) world.addSystem<engine::FxSystem>();
        world.beginBatch();
        engine::GameObject& object = world.createObject("Sword");
        engine::GameObject& models = world.createObject("Models", &object);
        engine::GameObject& fx = world.createObject("Glow", &object);
        for (int i = 0; i < 5; ++i)
            world.createObject("model " + std::to_string(i), &models);
        // The effects do not start by themselves, so playingEffects() reports just what the hand
        // has started.
        for (int i = 0; i < 3; ++i)
            world.createObject("fx " + std::to_string(i), &fx)
                .addComponent<engine::ParticleEffect>()
                .playOnAwake = false;
        // Nothing here assigns hand.model or hand.fx, which the helpers below read. PlayerSword
        // fills them from this tree, so the tree must keep the layout it looks for.
        auto& hand = object.addComponent<PlayerSword>();
        world.endBatch();
        frame(); // its first frame sets it up
        return hand;
    }
    // Returns every active position rather than one, so a model left on beside the new one shows
    // up as a second entry.
    static std::vector<int> shownModels(PlayerSword& hand) {
        std::vector<int> out;
        for (std::size_t i = 0; i < hand.model->childCount(); ++i)
            if (hand.model->child(i)->activeSelf()) out.push_back(int(i));
        return out;
    }
    static std::vector<int> playingEffects(PlayerSword& hand) {
        std::vector<int> out;
        for (std::size_t i = 0; i < hand.fx->childCount(); ++i)
            if (hand.fx->child(i)->getComponent<engine::ParticleEffect>()->isPlaying())
                out.push_back(int(i));
        return out;
    }
    // Has no null check, so it suits only rows that really have a picture at this path.
    static engine::Color tint(engine::GameObject* row) {
        return at(row, {0, 0, 0})->getComponent<engine::Image>()->color;
    }
};

TEST_F(SwordList, ShowsEachOwnedSwordInItsOwnRowWithItsNumbersLockAndTint) {
    engine::GameObject& list = *page("Menu/SwordsPage").findChild("List/Swords");
    // The prefab has eight rows while this database has five records, so rows from 5 on have
    // nothing to show and must stay hidden.
    ASSERT_EQ(list.childCount(), 8u) << "one row per sword of the game's database";
    struct Row {
        int row;
        bool shown;
        std::string name, damage;
        bool magic;
        std::string chance;
        bool equip, lock;
        std::string level;
        bool green;
    };
    const Row rows[] = {
        {0, true, "Rusty", "+ 3 ... 8", false, "", true, false, "", false},
        // The sword in hand: green, with the in-hand picture.
        {1, true, "Flame", "+ 5 ... 9", true, "25 %", true, false, "", true},
        {2, false, "", "", false, "", false, false, "", false}, // not owned
        // Level 4 above the hero's 3: the lock with the level, no equip control.
        {3, true, "Reaper", "+ 12 ... 20", true, "30 %", false, true, "4", false},
        // Level 3, the hero's own: the equip control shows.
        {4, true, "Axe", "+ 6 ... 11", false, "", true, false, "", false},
        {5, false, "", "", false, "", false, false, "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        engine::GameObject* row = list.child(std::size_t(r.row));
        ASSERT_EQ(shown(row), r.shown);
        if (!r.shown) continue;
        const Item& item = *db->swords[std::size_t(r.row)];
        EXPECT_EQ(text(at(row, {3, 1})), r.name);
        EXPECT_EQ(sprite(at(row, {3, 0})), item.icon);
        EXPECT_EQ(text(at(row, {0, 1, 0})), r.damage);
        EXPECT_EQ(shown(at(row, {0, 2})), r.magic);
        // The chance label is compared only where the magic block shows; a plain sword has no
        // chance to print.
        if (r.magic) {
            EXPECT_EQ(text(at(row, {0, 2, 0})), r.chance);
        }
        EXPECT_EQ(shown(at(row, {1})), r.equip);
        EXPECT_EQ(shown(at(row, {2})), r.lock);
        if (r.lock) {
            EXPECT_EQ(text(at(row, {2, 0})), r.level);
        }
        // The locked row stops here, so tint and control picture are compared only for rows 0, 1
        // and 4.
        if (!r.equip) continue;
        EXPECT_EQ(tint(row), r.green ? (engine::Color{0, 1, 0, 1}) : engine::Color::white());
        EXPECT_EQ(sprite(at(row, {1, 0})),
                  r.green ? "Sprites/Menu/SwordHeld" : "Sprites/Menu/SwordTake");
        EXPECT_EQ(at(row, {1, 0})->getComponent<engine::Image>()->color,
                  (engine::Color{0.6f, 0.6f, 0.6f, 1}));
    }
    // Top to bottom the shown rows close up in database order, not in the order received.
    std::vector<std::pair<float, int>> heights;
    // Negated heights sort from top to bottom. With the upper row at y 500 and the next at 428,
    // -500 comes before -428 and the difference is 72, which is the 66 + 6 expected below.
    for (int r : {0, 1, 3, 4})
        heights.push_back({-list.child(std::size_t(r))
                                ->getComponent<engine::RectTransform>()
                                ->screenRect(ui.screenSize())
                                .y,
                           r});
    std::sort(heights.begin(), heights.end());
    std::vector<int> order;
    for (auto [y, r] : heights)
        order.push_back(r);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_FLOAT_EQ(heights[1].first - heights[0].first, 66 + 6) << "one row and the spacing";
    // Every sprite the rows show is there to draw.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(engine::Resources::loadBytes(db->swords[std::size_t(i)]->icon));
    for (const char* s : {"Sprites/Menu/SwordHeld", "Sprites/Menu/SwordTake", "Sprites/Menu/Lock"})
        EXPECT_TRUE(engine::Resources::loadBytes(s)) << s;
}

TEST_F(SwordList, TheEquipControlTakesTheSwordInHandOnceAndTheHandFollows) {
    engine::GameObject& list = *page("Menu/SwordsPage").findChild("List/Swords");
    PlayerSword& hand = handSword();
    EXPECT_EQ(shownModels(hand), std::vector<int>{1});
    // Drops whatever was recorded while the page was set up, so the count below starts at the
    // click.
    audio.clearPlayed();

    // No frame is stepped between this click and the checks, so hero, list and hand must all have
    // changed before click() returns.
    click(at(&list, {4, 1}));
    EXPECT_EQ(hero->currentSwordIndex, 4);
    EXPECT_EQ(hero->sword, db->swords[4]) << "the database's own record, not a copy";
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu 3"});
    std::vector<int> green;
    // White has red 1 and green has red 0, so a red of 0 picks out the tinted row. Rows without a
    // visible equip control are passed over.
    for (int r = 0; r < 5; ++r)
        if (shown(at(&list, {std::size_t(r), 1})) && tint(list.child(std::size_t(r))).r == 0)
            green.push_back(r);
    EXPECT_EQ(green, std::vector<int>{4});
    EXPECT_EQ(shownModels(hand), std::vector<int>{4});

    // The sword already in hand: no sound, nothing changes.
    click(at(&list, {4, 1}));
    // The record was not cleared after the first click, so one entry means that the second click
    // added none.
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(hero->currentSwordIndex, 4);
}

TEST_F(SwordList, APositionOutsideTheDatabaseIsRefusedAndTheSwordStaysInHand) {
    auto* select = page("Menu/SwordsPage").findChild("List/Swords")->getComponent<SelectSword>();
    ASSERT_TRUE(select);
    audio.clearPlayed();
    // One below the first position, the first past the five records, and one far beyond. They go
    // straight to SwordButton because no row of the list stands for them.
    for (int i : {-1, 5, 99}) {
        select->SwordButton(i);
        EXPECT_EQ(hero->currentSwordIndex, 1) << i;
        EXPECT_EQ(hero->sword, db->swords[1]) << i;
    }
    EXPECT_TRUE(sounds().empty());
}

TEST_F(SwordList, EveryKindOfMagicLightsTheSameTwoEffectsAndAPlainSwordNone) {
    PlayerSword& hand = handSword();
    using M = TypeDamageMage;
    // Plain swords open and close the table. The first follows the fire sword already in hand and
    // the last follows death, so both also show that running effects are stopped.
    const std::pair<M, std::vector<int>> cases[] = {{M::none, {}},      {M::fire, {1, 2}},
                                                    {M::ice, {1, 2}},   {M::electricity, {1, 2}},
                                                    {M::death, {1, 2}}, {M::none, {}}};
    for (auto [magic, playing] : cases) {
        // This record is not in the database and currentSwordIndex stays 1, yet model 2 is
        // expected: the hand goes by the index inside hero->sword.
        hero->sword = itemstest::sword(2, "test", 1, 2, magic, 10, 1);
        SelectSword::SetSword();
        EXPECT_EQ(playingEffects(hand), playing) << static_cast<int>(magic);
        EXPECT_EQ(shownModels(hand), std::vector<int>{2});
    }
    // Switched off, the hand no longer follows.
    hand.gameObject().setActive(false);
    hero->sword = db->swords[0];
    SelectSword::SetSword();
    // Sword 0 would have lit model 0. The flags can still be read because shownModels() looks at
    // each child's own flag, not at the switched-off parent.
    EXPECT_EQ(shownModels(hand), std::vector<int>{2});
}

} // namespace
