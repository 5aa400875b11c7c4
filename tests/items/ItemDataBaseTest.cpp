/*
 * Checks how item records are read from JSON, how faults are reported, and how ItemDataManager
 * loads the database for the game. The reader tests take validDataBase(), change some fields and
 * pass the result through fromJson(), which turns it into text first so that positions exist. Most
 * ContentRoot tests write a file into a temporary content folder and point Resources at it before
 * loading, which leaves its result in the static itemDataBase. The last test turns to the game's
 * own content and checks the balance and completeness of the real records.
 */
#include "items/ItemDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/Resources.h"
#include "platform/system/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives every field the reader asks for, since a missing one is a fault. The index passed must
// equal the position the item will take in its list, or the record is refused.
json validItem(int index, const char* type = "SWORD") {
    return json{
        {"itemType", type},
        {"itemCategory", "ordinary"},
        {"icon", "Sprites/Items/Sword1"},
        {"index", index},
        {"itemLocalizations",
         json::array(
             {{{"name", "Меч"}, {"category", "Обычный"}, {"title", "t"}, {"description", "d"}},
              {{"name", "Sword"}, {"category", "Common"}, {"title", "t"}, {"description", "d"}}})},
        {"price", 0},
        {"isQuestItem", false},
        {"damageMin", 2},
        {"damageMax", 5},
        {"mageDamage", 0},
        {"requierLevel", 1},
        {"isUse", false},
        {"avialable", false},
        {"swordMageType", "none"},
        {"bonus", "fire"},
        {"bonusValue", 0}};
}

json validDataBase() {
    // Two swords allow faults to be placed at swords[1]; relic may be empty, while swords and
    // artifactes may not.
    return json{{"swords", json::array({validItem(0), validItem(1)})},
                {"artifactes", json::array({validItem(0, "ARTIFACTE")})},
                {"relic", json::array()}};
}

// The database as a file would hold it, so faults carry their line and column.
engine::LoadResult<std::shared_ptr<ItemDataBase>> fromJson(const json& j) {
    // dump(2) spreads the text over lines, and the given name becomes the start of each fault
    // message.
    return ItemDataBase::FromJson(engine::parseJson("ItemData.json", j.dump(2)).value());
}

class ContentRoot : public ::testing::Test {
protected:
    // A content folder holding `text` as the item database.
    fs::path contentWith(const std::string& text) {
        // Load finds the database by this path under the root, so the folder must become the root
        // before Load is called.
        content_.write("DataBase/Items/ItemData.json", text);
        engine::Resources::setRoot(content_.path());
        return content_.path();
    }

    testsupport::LogCapture errors{engine::LogLevel::error};

private:
    testsupport::TempDir content_{"items"};
};

} // namespace

TEST(Item, NewRecordsHaveTheirDefaults) {
    Item item;
    ASSERT_EQ(item.itemLocalizations.size(), 2u);
    for (const auto& loc : item.itemLocalizations) {
        EXPECT_TRUE(loc.name.empty() && loc.category.empty() && loc.title.empty() &&
                    loc.description.empty());
    }
    EXPECT_EQ(item.itemType, ItemType::SWORD);
    EXPECT_EQ(item.swordMageType, TypeDamageMage::none);
    EXPECT_EQ(item.bonus, Bonus::fire);
    EXPECT_EQ(item.index, 0);
    EXPECT_FALSE(item.avialable);

    // Made by itself, a localization carries placeholder words, whereas those inside a new Item
    // are empty.
    ItemLocalization loc;
    EXPECT_EQ(loc.name, "Название");
    EXPECT_EQ(loc.category, "Обычный");
    EXPECT_EQ(loc.title, "Заголовок");
    EXPECT_EQ(loc.description, "Описание");

    ItemDataBase db;
    EXPECT_TRUE(db.swords.empty() && db.artifactes.empty() && db.relic.empty());
}

TEST(Item, NameByMenuLanguage) {
    Item item;
    item.itemLocalizations[0].name = "Меч";
    item.itemLocalizations[1].name = "Sword";
    EXPECT_EQ(item.Name(0), "Меч");
    EXPECT_EQ(item.Name(1), "Sword");
    EXPECT_EQ(item.Name(7), "Sword") << "any index but 0 is the second language";
    // With a single localization there is no second entry to read, so Name(1) gives an empty
    // string.
    item.itemLocalizations.resize(1);
    EXPECT_EQ(item.Name(1), "");
}

TEST(Item, BonusTextCarriesThePercentSignOfItsCharacteristic) {
    struct Case {
        int bonusValue;
        bool percent; // the flag of the hero's characteristic at the artifact's `bonus`
        const char* shown;
    };
    const Case cases[] = {
        {5, true, "+5%"}, {2, false, "+2"}, {0, false, "+0"}, {150, true, "+150%"}};
    for (const Case& c : cases) {
        Item item;
        item.bonusValue = c.bonusValue;
        // The item knows only the number; whether it is a percentage comes in from the caller.
        // Zero still gets a plus sign, "+0".
        EXPECT_EQ(item.BonusText(c.percent), c.shown);
    }
}

TEST(ItemDataBase, ReadsEveryField) {
    json j = validDataBase();
    // update() replaces the listed fields and keeps the rest, so icon, damage and the texts
    // checked below are those of validItem().
    j["artifactes"][0].update({{"itemCategory", "relic"},
                               {"price", 150},
                               {"isQuestItem", true},
                               {"requierLevel", 4},
                               {"isUse", true},
                               {"avialable", true},
                               {"swordMageType", "death"},
                               {"bonus", "accurcy"},
                               {"bonusValue", -5},
                               {"mageDamage", 25}});
    auto read = fromJson(j);
    ASSERT_TRUE(read) << read.error();
    const auto& db = read.value();
    const Item& a = *db->artifactes[0];
    EXPECT_EQ(a.itemType, ItemType::ARTIFACTE);
    EXPECT_EQ(a.itemCategory, ItemCategory::relic);
    EXPECT_EQ(a.icon, "Sprites/Items/Sword1");
    EXPECT_EQ(a.itemLocalizations[0].name, "Меч");
    EXPECT_EQ(a.itemLocalizations[1].category, "Common");
    EXPECT_EQ(a.price, 150);
    EXPECT_TRUE(a.isQuestItem && a.isUse && a.avialable);
    EXPECT_EQ(a.damageMin, 2);
    EXPECT_EQ(a.damageMax, 5);
    EXPECT_EQ(a.mageDamage, 25);
    EXPECT_EQ(a.requierLevel, 4);
    EXPECT_EQ(a.swordMageType, TypeDamageMage::death);
    EXPECT_EQ(a.bonus, Bonus::accurcy);
    EXPECT_EQ(a.bonusValue, -5);
    EXPECT_EQ(db->swords.size(), 2u);
    EXPECT_EQ(db->swords[1]->index, 1);
}

TEST(ItemDataBase, FaultsNameTheEntry) {
    struct Case {
        const char* what;
        void (*edit)(json&);
        const char* message;
    };
    // Each edit breaks one rule. 3000000000 is above the 32-bit limit of 2147483647, "health"
    // fails because the enumeration spells it "helth", and damageMin 9 fails against the damageMax
    // of 5 that validItem() sets.
    const Case cases[] = {
        {"not an object", [](json& j) { j = json::array(); }, "expected an object"},
        {"unknown list", [](json& j) { j["relics"] = json::array(); }, "relics: unknown field"},
        {"missing list", [](json& j) { j.erase("relic"); }, "relic: missing"},
        {"missing field", [](json& j) { j["swords"][1].erase("damageMax"); },
         "swords[1].damageMax: missing"},
        {"wrong type", [](json& j) { j["swords"][0]["damageMin"] = "7"; },
         "swords[0].damageMin: expected a whole number, found \"7\""},
        {"out of range", [](json& j) { j["swords"][0]["price"] = 3000000000LL; },
         "swords[0].price: out of the 32-bit range"},
        {"bad enumeration", [](json& j) { j["artifactes"][0]["bonus"] = "health"; },
         "artifactes[0].bonus: expected one of"},
        {"enumeration number it lacks", [](json& j) { j["swords"][0]["swordMageType"] = 99; },
         "swords[0].swordMageType: expected one of \"none\", \"fire\", \"ice\", \"electricity\" "
         "or \"death\" (or a number from 0 to 4), found 99"},
        {"unknown field", [](json& j) { j["swords"][0]["damage"] = 3; },
         "swords[0].damage: unknown field"},
        {"index off its position", [](json& j) { j["swords"][1]["index"] = 0; },
         "swords[1].index: 0 differs from the record's position 1"},
        {"upside-down damage", [](json& j) { j["swords"][0]["damageMin"] = 9; },
         "swords[0].damageMax: 5 is below damageMin 9"},
        {"one language", [](json& j) { j["swords"][0]["itemLocalizations"].erase(1); },
         "swords[0].itemLocalizations: expected an array of two entries"},
        {"localisation field", [](json& j) { j["swords"][0]["itemLocalizations"][1]["name"] = 5; },
         "swords[0].itemLocalizations[1].name: expected a string"},
        {"no swords", [](json& j) { j["swords"] = json::array(); }, "swords: empty"},
        {"no artifacts", [](json& j) { j["artifactes"] = json::array(); }, "artifactes: empty"},
        {"item not an object", [](json& j) { j["relic"].push_back(3); },
         "relic[0]: expected an item object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so one edit's fault cannot hide the next.
        json j = validDataBase();
        c.edit(j);
        auto read = fromJson(j);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find(c.message), std::string::npos) << read.error();
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(read.error().rfind("ItemData.json:", 0), 0u) << read.error();
    }
}

TEST(ItemDataBase, EnumerationsReadByNameOrByTheirNumber) {
    json j = validDataBase();
    // The numbers are enumeration values: 5 is read as helth and the 2 below as relic, while "ice"
    // shows that a name works in the same record.
    j["artifactes"][0]["bonus"] = 5;
    j["swords"][0]["swordMageType"] = "ice";
    j["swords"][0]["itemCategory"] = 2;
    auto read = fromJson(j);
    ASSERT_TRUE(read) << read.error();
    const auto& db = read.value();
    EXPECT_EQ(db->artifactes[0]->bonus, Bonus::helth);
    EXPECT_EQ(db->swords[0]->swordMageType, TypeDamageMage::ice);
    EXPECT_EQ(db->swords[0]->itemCategory, ItemCategory::relic);
}

TEST_F(ContentRoot, MissingDataBaseIsAnErrorAndStopsTheGame) {
    // Writing a file first creates the folders and sets the root; removing it then leaves only the
    // database itself missing.
    fs::path dir = contentWith("{}");
    fs::remove(dir / "DataBase/Items/ItemData.json");
    engine::World world;
    world.createObject("GameManager").addComponent<ItemDataManager>();
    // After this step the component has tried to load: the failure leaves no database, asks the
    // application to quit and logs the path.
    world.step(0.02f);
    EXPECT_FALSE(ItemDataManager::itemDataBase);
    EXPECT_TRUE(engine::Application::quitRequested());
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines[0].text.find("DataBase/Items/ItemData.json"), std::string::npos)
        << errors.lines[0].text;
}

TEST_F(ContentRoot, BrokenDataBaseNamesTheFileAndEntry) {
    json j = validDataBase();
    j["artifactes"][0]["bonusValue"] = true;
    contentWith(j.dump(2));
    std::string error;
    EXPECT_FALSE(ItemDataManager::Load(&error));
    EXPECT_FALSE(ItemDataManager::itemDataBase);
    EXPECT_NE(error.find("DataBase/Items/ItemData.json:6:21: artifactes[0].bonusValue: expected a "
                         "whole number, found true"),
              std::string::npos)
        << error;

    // The text is 14 characters long and stops inside the array, so the error is placed at column
    // 15, just past its end.
    contentWith("{ \"swords\": [ ");
    EXPECT_FALSE(ItemDataManager::Load(&error));
    EXPECT_NE(error.find("DataBase/Items/ItemData.json:1:15: syntax error"), std::string::npos)
        << error;

    // 1e999 is valid JSON syntax but too large for a double; it begins at column 14 of the second
    // line.
    contentWith("{ \"swords\": [\n  { \"price\": 1e999 } ] }");
    EXPECT_FALSE(ItemDataManager::Load(&error));
    EXPECT_NE(error.find("DataBase/Items/ItemData.json:2:14: number overflow"), std::string::npos)
        << error;
}

TEST_F(ContentRoot, LoadsOnceAndKeepsTheRecords) {
    contentWith(validDataBase().dump());
    ASSERT_TRUE(ItemDataManager::Load());
    auto first = ItemDataManager::itemDataBase;
    // The mark exists only in memory. If the second Load read the file again, the flag would
    // return to false.
    first->swords[1]->avialable = true;
    ASSERT_TRUE(ItemDataManager::Load());
    EXPECT_EQ(ItemDataManager::itemDataBase, first);
    EXPECT_TRUE(ItemDataManager::itemDataBase->swords[1]->avialable);
}

// The game's own database: loads, and holds what play needs.
TEST_F(ContentRoot, GameDataBaseSuitsThePlay) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(ItemDataManager::Load(&error)) << error;
    const ItemDataBase& db = *ItemDataManager::itemDataBase;
    // A new hero's sword, then one for each of the five swords the NPC pays over a full game and
    // a spare or two; artifact rewards draw from a wide pool.
    ASSERT_GE(db.swords.size(), 8u);
    ASSERT_GE(db.artifactes.size(), 20u);
    // A new hero is at level 1, so the first sword may not need more.
    EXPECT_LE(db.swords[0]->requierLevel, 1);
    EXPECT_EQ(db.swords[0]->swordMageType, TypeDamageMage::none);

    // Starts at 1 because each sword is compared with the one before it; equal values pass.
    for (std::size_t i = 1; i < db.swords.size(); ++i) {
        SCOPED_TRACE(db.swords[i]->Name(1));
        EXPECT_GE(db.swords[i]->damageMax, db.swords[i - 1]->damageMax) << "swords get better";
        EXPECT_GE(db.swords[i]->requierLevel, db.swords[i - 1]->requierLevel);
    }
    // A set keeps each kind once, so a size of 12 means twelve different kinds occur, however many
    // artifacts share one.
    std::set<Bonus> raised;
    for (const auto& a : db.artifactes) {
        SCOPED_TRACE(a->Name(1));
        EXPECT_EQ(a->itemType, ItemType::ARTIFACTE);
        // UpdateAbilitys sets isUp only for a positive sum, so an artifact with a zero or negative
        // bonus would not show as a gain on its own.
        EXPECT_GT(a->bonusValue, 0);
        EXPECT_GT(a->price, 0);
        raised.insert(a->bonus);
    }
    EXPECT_EQ(raised.size(), 12u) << "every characteristic has an artifact";
    for (const auto* list : {&db.swords, &db.artifactes, &db.relic})
        for (const auto& item : *list) {
            EXPECT_FALSE(item->icon.empty());
            EXPECT_FALSE(item->Name(0).empty());
            EXPECT_FALSE(item->Name(1).empty());
            EXPECT_NE(item->Name(0), item->Name(1)) << "the Russian name is translated";
        }
}
