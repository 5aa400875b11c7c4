/*
 * Checks the hero record: its starting values, the experience needed at each level, and how worn
 * artifacts change the characteristics. The plain tests build a PlayerClass and read it straight
 * away. The UpdateAbilitysTest cases put a new hero into the shared HeroInformation::player, push
 * artifact positions into currentArtifactes, call UpdateAbilitys and then read value and isUp.
 * That call works out value from bonus plus the worn artifacts, so bonus keeps the hero's own
 * figure.
 */
#include "hero/PlayerClass.h"

#include "HeroTestSupport.h"

#include <limits>

using herotest::HeroTest;

namespace {

struct Expected {
    const char* name;
    // Pointer to member, so one loop can reach each named characteristic through p.*field and
    // compare it with the list entry at the same index.
    CharacteristicRef CharactersClass::*field;
    int value, maxValue, k;
    bool plus, percent;
};

// The starting characteristics, in characterList order.
const Expected kStart[] = {
    {"fire", &CharactersClass::fire, 0, 99, 1, false, false},
    {"ice", &CharactersClass::ice, 0, 99, 1, false, false},
    {"electricity", &CharactersClass::electricity, 0, 99, 1, false, false},
    {"death", &CharactersClass::death, 0, 99, 1, false, false},
    {"attack", &CharactersClass::attack, 1, 99, 1, true, false},
    {"helth", &CharactersClass::helth, 100, 999, 10, false, false},
    {"armor", &CharactersClass::armor, 1, 99, 1, false, false},
    {"accurcy", &CharactersClass::accurcy, 45, 80, 1, false, true},
    {"miner", &CharactersClass::miner, 0, 99, 1, true, false},
    {"jesus", &CharactersClass::jesus, 25, 55, 1, false, true},
    {"medal", &CharactersClass::medal, 0, 999, 50, true, true},
    {"lucky", &CharactersClass::lucky, 1, 25, 1, false, false},
};

} // namespace

TEST(PlayerClass, NewHeroStartsAtLevelOne) {
    PlayerClass p("Player");
    EXPECT_EQ(p.name, "Player");
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.playerLevel, 1);
    EXPECT_EQ(p.experience, 1150);
    EXPECT_EQ(p.cellArtifactes, 0);
    EXPECT_EQ(p.experiencePoint, 0);
    EXPECT_EQ(p.experiencePointBonus, 5);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.keys, 0);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.currentExperience, 0);
    EXPECT_EQ(p.indicatorSwordList, 1);
    EXPECT_EQ(p.currentSwordIndex, 0);
    EXPECT_EQ(p.gameLevel, 1);
    EXPECT_EQ(p.dungeonLevel, 0);
    EXPECT_EQ(p.carma, CharactersClass::Carma::neutral);
    EXPECT_EQ(p.statePlayerForDialogue, CharactersClass::StatePlayerForDialogue::FirstMeet);
    EXPECT_EQ(p.settings, Settings(false, 0.5f, 0.5f, 1.0f, true));
    EXPECT_TRUE(p.inventorySword.empty());
    EXPECT_TRUE(p.inventoryArtifacte.empty());
    EXPECT_TRUE(p.currentArtifactes.empty());
    ASSERT_TRUE(p.sword);
    EXPECT_EQ(p.sword->itemLocalizations.size(), 2u);

    // Ends the test here if the size differs, since the loop below indexes twelve entries.
    ASSERT_EQ(p.characterList.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const Expected& e = kStart[i];
        SCOPED_TRACE(e.name);
        const CharacteristicRef& named = p.*e.field;
        EXPECT_EQ(p.characterList[i], named) << "list entry is not the named object";
        EXPECT_EQ(*named, Characteristic(e.value, e.maxValue, e.k, e.plus, e.percent));
        EXPECT_FALSE(named->isUp);
    }
}

TEST(PlayerClass, ListAndNamedFieldAreOneObject) {
    PlayerClass p("Player");
    // Entry 5 is helth, whose bonus starts equal to its value of 100, so adding 10 gives 110.
    p.characterList[5]->bonus += 10;
    EXPECT_EQ(p.helth->bonus, 110);
    p.attack->value = 7;
    EXPECT_EQ(p.characterList[4]->value, 7);
}

TEST(Characteristic, EnemyConstructorSetsValueOutOfHundred) {
    Characteristic c(70);
    EXPECT_EQ(c.value, 70);
    EXPECT_EQ(c.maxValue, 100);
    // Unlike the hero's helth, whose bonus starts at 100 along with its value, this constructor
    // leaves bonus at 0.
    EXPECT_EQ(c.bonus, 0);
    EXPECT_EQ(c.k, 0);
    EXPECT_FALSE(c.plus || c.percent || c.isUp);
}

TEST(PlayerClass, LevelTable) {
    struct Row {
        int level, experience, cells;
    };
    // Experience needed to leave each level is 575 L (L + 1); cells open at 2, 4, 6, 10, 15.
    const Row rows[] = {{1, 1150, 0},    {2, 3450, 1},    {3, 6900, 1},    {4, 11500, 2},
                        {5, 17250, 2},   {6, 24150, 3},   {7, 32200, 3},   {8, 41400, 3},
                        {9, 51750, 3},   {10, 63250, 4},  {11, 75900, 4},  {12, 89700, 4},
                        {13, 104650, 4}, {14, 120750, 4}, {15, 138000, 5}, {16, 156400, 5}};
    PlayerClass p("Player");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        // The row is checked before SetExperience, so the first pass sees an untouched hero and
        // each call then moves one level up. From level 1 to 2 the need grows by 2 * 1150, from
        // 1150 to 3450.
        EXPECT_EQ(p.playerLevel, r.level);
        EXPECT_EQ(p.experience, r.experience);
        EXPECT_EQ(p.cellArtifactes, r.cells);
        p.SetExperience();
    }
    // Beyond 16 no more cells, and the step keeps growing by 1150 per level.
    EXPECT_EQ(p.playerLevel, 17);
    // 156400 + 19550 = 175950, which is still 575 * 17 * 18.
    EXPECT_EQ(p.experience, 156400 + 17 * 1150);
    EXPECT_EQ(p.cellArtifactes, 5);
}

class UpdateAbilitysTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // The live hero is static and outlasts a test, so each test gets a new one and no worn
        // artifact or changed bonus carries over.
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
    }
    PlayerClass& hero() { return *HeroInformation::player; }
};

TEST_F(UpdateAbilitysTest, ArtifactsRaiseValueCappedAtMax) {
    hero().currentArtifactes.push_back(0); // lucky +20
    hero().currentArtifactes.push_back(1); // lucky +20
    hero().currentArtifactes.push_back(2); // accurcy +5
    hero().UpdateAbilitys();
    EXPECT_EQ(hero().lucky->value, 25) << "1 + 40 is capped at maxValue 25";
    // The artifacts go into value alone, so bonus stays at 1 and a later call can start from it
    // again.
    EXPECT_EQ(hero().lucky->bonus, 1);
    EXPECT_TRUE(hero().lucky->isUp);
    EXPECT_EQ(hero().accurcy->value, 50);
    EXPECT_TRUE(hero().accurcy->isUp);
    EXPECT_FALSE(hero().attack->isUp);
    EXPECT_EQ(hero().attack->value, 1);
}

TEST_F(UpdateAbilitysTest, SameArtifactTwiceCountsTwice) {
    hero().currentArtifactes.push_back(5);
    hero().currentArtifactes.push_back(5);
    hero().UpdateAbilitys();
    // Each list entry adds its own +50 to the base of 100; the positions are not treated as a set.
    EXPECT_EQ(hero().helth->value, 200);
}

TEST_F(UpdateAbilitysTest, ZeroOrNegativeBonusLeavesIsUpFalse) {
    hero().currentArtifactes.push_back(3); // attack +0
    hero().currentArtifactes.push_back(4); // armor -3
    hero().UpdateAbilitys();
    EXPECT_FALSE(hero().attack->isUp);
    EXPECT_FALSE(hero().armor->isUp);
    // 1 - 3 = -2: the result has an upper cap but is not raised to zero.
    EXPECT_EQ(hero().armor->value, -2);
}

TEST_F(UpdateAbilitysTest, IsUpFollowsTheSumNotASingleArtifact) {
    struct Case {
        std::vector<std::int32_t> worn;
        int armorValue;
        bool isUp;
    };
    // armor starts at 1; artifact 4 takes 3 off, artifact 6 adds 3.
    const Case cases[] = {
        {{6, 6, 4}, 4, true},
        {{6, 4}, 1, false},
        {{4, 6, 4}, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.worn));
        // Only the worn list is emptied; value keeps the last case's result. The next
        // UpdateAbilitys must therefore start from bonus: after 4 in the first case, {6, 4} gives
        // 1 + 3 - 3 = 1, not 4.
        hero().currentArtifactes.clear();
        for (std::int32_t a : c.worn)
            hero().currentArtifactes.push_back(a);
        hero().UpdateAbilitys();
        EXPECT_EQ(hero().armor->value, c.armorValue);
        EXPECT_EQ(hero().armor->isUp, c.isUp);
    }
}

TEST_F(UpdateAbilitysTest, HugeNumbersWrapAsThirtyTwoBitArithmetic) {
    // A hand-edited record may carry any bonus; the sum wraps like the rest of the game's numbers
    // instead of being undefined.
    hero().helth->bonus = std::numeric_limits<std::int32_t>::max();
    hero().helth->maxValue = std::numeric_limits<std::int32_t>::max();
    hero().currentArtifactes.push_back(5); // helth +50
    hero().UpdateAbilitys();
    EXPECT_EQ(hero().helth->value, std::numeric_limits<std::int32_t>::min() + 49);
    // isUp follows the artifact sum of +50, so it is true even though the wrapped value is far
    // below bonus.
    EXPECT_TRUE(hero().helth->isUp);
}

TEST_F(UpdateAbilitysTest, RemovingLastArtifactRestoresBonus) {
    hero().lucky->bonus = 30; // bought past the cap
    hero().currentArtifactes.push_back(0);
    hero().UpdateAbilitys();
    hero().currentArtifactes.removeAt(0);
    hero().UpdateAbilitys();
    EXPECT_FALSE(hero().lucky->isUp);
    // Both calls meet the cap: 30 + 20 = 50 and then 30 alone are each cut to 25, so isUp is what
    // tells the two states apart.
    EXPECT_EQ(hero().lucky->value, 25) << "the cap applies to value only";
    EXPECT_EQ(hero().lucky->bonus, 30);
}

TEST_F(UpdateAbilitysTest, PositionsOutsideTheDatabaseAddNothing) {
    hero().currentArtifactes.push_back(99);
    hero().currentArtifactes.push_back(-1);
    hero().UpdateAbilitys();
    // The database has no entry at 99 or -1, so with only these worn the sum is zero for every
    // characteristic.
    for (const auto& c : hero().characterList)
        EXPECT_FALSE(c->isUp);
}

TEST_F(UpdateAbilitysTest, ReadsTheLiveHerosArtifacts) {
    // A record that is not the live hero still takes the live hero's artifacts.
    PlayerClass other("Other");
    other.currentArtifactes.push_back(2);
    hero().currentArtifactes.push_back(0);
    other.UpdateAbilitys();
    EXPECT_EQ(other.lucky->value, 21);
    // Its own artifact 2 would have made accurcy 50; 45 shows that its own list was not read.
    EXPECT_EQ(other.accurcy->value, 45);
}
