/*
 * Gives a hero test its own store and item records, so that nothing is read from the player's real
 * data. HeroTest::SetUp opens the store, makes it current and installs smallDataBase; a derived
 * fixture calls it before creating anything that looks for a hero.
 */
#pragma once
// Shared set-up of the hero suites: an in-memory store and a small item database (the test
// environment starts every test with clean statics).

#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"
#include "shell/GameController.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace herotest {

inline ItemRef makeItem(ItemType type, int index, Bonus bonus = Bonus::fire, int bonusValue = 0) {
    auto item = std::make_shared<Item>();
    item->itemType = type;
    item->index = index;
    item->bonus = bonus;
    item->bonusValue = bonusValue;
    item->itemLocalizations[0].name = "предмет " + std::to_string(index);
    return item;
}

// Three swords; artifacts: 0 lucky +20, 1 lucky +20, 2 accurcy +5, 3 attack 0, 4 armor -3,
// 5 helth +50, 6 armor +3.
inline std::shared_ptr<ItemDataBase> smallDataBase() {
    auto db = std::make_shared<ItemDataBase>();
    for (int i = 0; i < 3; ++i)
        db->swords.push_back(makeItem(ItemType::SWORD, i));
    // The position in this table becomes the item's index, because i counts up as the records are
    // made. Tests name artifacts by these positions, so new ones belong at the end.
    const std::pair<Bonus, int> artifacts[] = {
        {Bonus::lucky, 20}, {Bonus::lucky, 20}, {Bonus::accurcy, 5}, {Bonus::attack, 0},
        {Bonus::armor, -3}, {Bonus::helth, 50}, {Bonus::armor, 3}};
    int i = 0;
    for (auto [bonus, value] : artifacts)
        db->artifactes.push_back(makeItem(ItemType::ARTIFACTE, i++, bonus, value));
    return db;
}

// Opened as binary to keep the bytes unchanged. A file that cannot be opened gives an empty vector
// and no error.
inline std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(HERO_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testsupport::LogCapture;

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        ItemDataManager::itemDataBase = smallDataBase();
    }

    // Owned here, while setCurrent receives only a raw pointer, so the current store lasts no
    // longer than the test object.
    std::unique_ptr<engine::StoredSettings> store;
};

} // namespace herotest
