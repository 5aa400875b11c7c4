// Chests, loose gold, bats and hidden objects, on the real prefabs: what a chest tells the hero,
// the reward decision of an opening (its odds, the gold it pays, the bat), how wooden and dropped
// chests close and hide, the pickup of loose gold with its label, the bat's flight.

#include "dungeon/Chest.h"

#include "combat/EnemyManager.h"
#include "dungeon/Bat.h"
#include "dungeon/DungeonContentRules.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Gold.h"
#include "dungeon/GoldLabel.h"
#include "dungeon/HiddenObject.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ContentRules.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "shell/GameController.h"
#include "tests/dungeon/ChestFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Type = Chest::ChestType;
using dungeontest::ChestFixture;

// Writes down what a chest tells the hero.
class HeroEars : public engine::Component {
public:
    std::vector<std::string> heard;

    // The message names must match the ones a chest sends, since delivery goes by name and not by
    // type.
    HeroEars() {
        onMessage("Chest", &HeroEars::Chest);
        onMessage("ChestObject", &HeroEars::ChestObject);
        onMessage("CheckChest", &HeroEars::CheckChest);
    }
    void Chest(bool at) { heard.push_back(at ? "Chest true" : "Chest false"); }
    // An empty reference is written down as "none", so a chest that sends no object shows up in
    // the comparison instead of crashing the test.
    void ChestObject(engine::Ref<engine::GameObject> chest) {
        heard.push_back("ChestObject " + (chest ? chest->name() : std::string("none")));
    }
    void CheckChest(std::int32_t type) { heard.push_back("CheckChest " + std::to_string(type)); }
};

// A hero whose numbers the chest formulas read.
struct HeroNumbers {
    // The tables below fill these by position, so the order of the fields matters: {2, 3, 0, 1, 2}
    // means luck 2, player level 3, miner 0, game level 1, dungeon level 2.
    std::int32_t lucky = 0, playerLevel = 0, miner = 0, gameLevel = 1, dungeonLevel = 0;

    void applyTo(CharactersClass& hero) const {
        hero.lucky->value = lucky;
        hero.playerLevel = playerLevel;
        hero.miner->value = miner;
        hero.gameLevel = gameLevel;
        hero.dungeonLevel = dungeonLevel;
    }
};

class ChestTest : public ChestFixture {
protected:
    // Seconds from the kick to the reward decision: the "open" animation's event.
    static constexpr float kToDecision = 0.3f;

    void SetUp() override {
        ChestFixture::SetUp();
        // A new record starts at level 1; these chests begin with a hero of no luck or level.
        HeroNumbers{}.applyTo(hero());
    }

    // A chest of `type`, placed as a scene places it, after its first frame.
    Chest& chestOf(Type type, bool firstLevel = false, engine::Vec3 at = {0, 0, 0}) {
        world.beginBatch();
        engine::GameObject& object = place("Dungeon/Chest", at);
        Chest& chest = *object.getComponent<Chest>();
        // Type and firstLevel are set inside the batch, before the chest's first frame, because
        // its start depends on them: a steampunk or skull chest hides itself and a wooden one
        // stays visible.
        chest.chestType = type;
        chest.firstLevel = firstLevel;
        world.endBatch();
        run(kFrame);
        return chest;
    }
    // What an enemy's drop does: the hidden chest is shown at the enemy's feet.
    static void drop(Chest& chest, engine::Vec3 at = {0, 0, 0}) {
        chest.gameObject().setActive(true);
        chest.transform().setPosition(at);
    }
    // Goes through the message, as a kick in the game does, so the handler's registration is
    // tested along with the opening.
    static void kick(Chest& chest) { chest.gameObject().sendMessage("Open"); }
    static std::string state(const Chest& chest) {
        return chest.animator ? chest.animator->currentStateName() : std::string("no animator");
    }
};

TEST(ChestOdds, BonusAndArtifactThresholdsByTypeLuckAndDungeonLevel) {
    struct Case {
        const char* what;
        Type type;
        HeroNumbers hero;
        // A draw strictly below the number counts. Outside the fixed first-level wooden odds, both
        // start from luck plus player level plus the type's addition. Skull with luck 30 and level
        // 5 gives 45, which is cut to 25 for the bonus and 40 for the artifact. Wooden with 28 + 2
        // = 30 is cut to 25 for the bonus, but keeps 30 for the artifact.
        std::int32_t bonusBelow, artifactBelow;
    };
    const Case cases[] = {
        {"first level, no luck: wooden odds are fixed", Type::ChestWood, {0, 0, 0, 1, 0}, 25, 40},
        {"first level, great luck: still fixed", Type::ChestWood, {60, 10, 0, 1, 0}, 25, 40},
        {"deeper: wooden odds follow luck and level", Type::ChestWood, {3, 2, 0, 1, 1}, 5, 5},
        {"deeper, lucky: the bonus caps at 25", Type::ChestWood, {28, 2, 0, 1, 2}, 25, 30},
        {"steampunk adds 5, first level or not", Type::ChestSteampunk, {3, 2, 0, 1, 0}, 10, 10},
        {"skull adds 10", Type::ChestSkull, {3, 2, 0, 1, 0}, 15, 15},
        {"skull, lucky: both caps", Type::ChestSkull, {30, 5, 0, 2, 3}, 25, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerClass hero("hero");
        c.hero.applyTo(hero);
        EXPECT_EQ(Chest::BonusBelow(c.type, hero), c.bonusBelow);
        EXPECT_EQ(Chest::ArtifactBelow(c.type, hero), c.artifactBelow);
    }
}

TEST(ChestOdds, GoldPaidAndGoldOffered) {
    struct Case {
        const char* what;
        Type type;
        HeroNumbers hero;
        std::int32_t draw, room, paid;
    };
    // The first three rows share one hero and one draw, so their ratios show the rules: room 9
    // pays five times room 4 (950 to 190), and steampunk pays half of skull (95 to 190). In the
    // fourth row all bonuses are zero and the draw of 10 is paid as it is.
    const Case cases[] = {
        {"skull example", Type::ChestSkull, {2, 3, 0, 1, 2}, 12, 4, 190},
        {"skull example in room 9", Type::ChestSkull, {2, 3, 0, 1, 2}, 12, 9, 950},
        {"steampunk, same hero", Type::ChestSteampunk, {2, 3, 0, 1, 2}, 12, 4, 95},
        {"wooden, first level", Type::ChestWood, {0, 0, 0, 1, 0}, 10, 1, 10},
        {"wooden, miner and cycles", Type::ChestWood, {5, 4, 30, 2, 3}, 15, 1, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerClass hero("hero");
        c.hero.applyTo(hero);
        EXPECT_EQ(Chest::PaidGold(c.type, hero, c.draw, c.room), c.paid);
    }

    // Luck 7 and level 3 are set on purpose: without miner they add nothing, and the offer stays
    // at 300 + 9. With miner 20 the same two numbers count.
    PlayerClass poor("poor");
    HeroNumbers{7, 3, 0, 1, 1}.applyTo(poor);
    EXPECT_EQ(Chest::OfferedGold(poor, 9), 309) << "no miner: 300 and the draw";
    PlayerClass miner("miner");
    HeroNumbers{7, 3, 20, 1, 1}.applyTo(miner);
    EXPECT_EQ(Chest::OfferedGold(miner, 0), 600) << "300 + 10 x (20 + 3 + 7)";
}

TEST_F(ChestTest, AChestTellsOnlyTheHeroThatHeStandsAtItAndNotWhileItIsOpen) {
    HeroEars& ears = player->addComponent<HeroEars>();
    Chest& chest = chestOf(Type::ChestSkull);
    // A skull chest starts hidden, and it has to be shown before the hero can touch it.
    drop(chest, {0, 0, 0});
    run(kFrame);

    walkTo({0, 0, 0});
    walkTo({20, 0, 0});
    // Arriving sends three messages, the last with the type as a number (2 for skull). Leaving
    // sends two, and the type is not repeated.
    EXPECT_EQ(ears.heard,
              (std::vector<std::string>{"Chest true", "ChestObject Chest", "CheckChest 2",
                                        "Chest false", "ChestObject Chest"}));

    // A blow of the sword reaching the chest changes nothing (and asks for no roll).
    chest.gameObject().sendMessage("Damage", 120);
    EXPECT_FALSE(chest.open);
    EXPECT_EQ(state(chest), "close");

    // Someone else walking in is not told anything.
    auto& skeleton = world.createObject("skeleton");
    // The skeleton has the same ears and the same collider as the hero and stands at the origin,
    // on the chest. What it lacks is the "Player" tag, so silence here means that the chest tells
    // them apart.
    auto& skeletonEars = skeleton.addComponent<HeroEars>();
    skeleton.addComponent<engine::SphereCollider>().radius = 0.4f;
    run(2 * kFrame);
    EXPECT_TRUE(skeletonEars.heard.empty());

    // While it stands open the hero is not told of it.
    ears.heard.clear();
    force({100, 12}); // the reward decision pays gold: no bat roll for a dropped chest
    kick(chest);
    // The walk in and out takes four frames, 0.08 s, so it ends before the reward decision at 0.3
    // s and well within the time the chest is open.
    walkTo({0, 0, 0});
    walkTo({20, 0, 0});
    EXPECT_TRUE(ears.heard.empty());
    // Lets the decision and the gold draw happen. Without this the two planned rolls would still
    // be queued, and TearDown would fail the test.
    run(1);
}

TEST_F(ChestTest, AWoodenChestInTheFirstDungeonLevelPaysOnTwentyFiveAndUpOrReleasesItsBat) {
    struct Case {
        const char* what;
        std::int32_t lucky, decision, batRoll;
        bool bat;
    };
    // Decision 25 is the lowest that misses the bonus on the first dungeon level. With no luck a
    // bat roll of 60 still pays and 61 releases the bat, while luck 40 pays even on 100.
    const Case cases[] = {
        {"no luck, bat roll 60: gold", 0, 25, 60, false},
        {"no luck, bat roll 61: the bat", 0, 100, 61, true},
        {"lucky 40 never meets the bat", 40, 25, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one hero record, so the numbers that the odds and the gold depend on are
        // set again in each round.
        hero().lucky->value = c.lucky;
        hero().playerLevel = 0;
        hero().miner->value = 0;
        hero().dungeonLevel = 0;
        hero().gold = 0;
        Chest& chest = chestOf(Type::ChestWood);
        // A released bat means that no gold is drawn. A third roll planned for that case would
        // stay in the queue and fail the test in TearDown.
        if (c.bat)
            force({c.decision, c.batRoll});
        else
            force({c.decision, c.batRoll, 13});
        kick(chest);
        EXPECT_TRUE(chest.open);
        EXPECT_EQ(state(chest), "open");
        // Covers the time to the decision and from there to the payment. The extra 0.05 s absorbs
        // the rounding to whole frames.
        run(kToDecision + Chest::kGoldSeconds + 0.05f);

        engine::GameObject& bat = *chest.bat;
        engine::GameObject& coins = *chest.goldPlane;
        EXPECT_EQ(bat.activeSelf(), c.bat);
        EXPECT_EQ(coins.activeSelf(), !c.bat);
        // With luck, level, miner and dungeon level adding nothing, the hero gets exactly the draw
        // of 13.
        EXPECT_EQ(hero().gold, c.bat ? 0 : 13);
        EXPECT_EQ(chest.goldParticle->isPlaying(), !c.bat);
        run(Chest::kCoinsSeconds);
        EXPECT_FALSE(coins.activeSelf()) << "the coins go after 1.4 s";
        EXPECT_FALSE(chest.goldParticle->isPlaying());
        EXPECT_TRUE(chest.open) << "a wooden chest stays open";
        EXPECT_TRUE(chest.gameObject().activeSelf());
        // The bat gets time to finish its flight before the chest that holds it is destroyed.
        run(Bat::kFlightSeconds);
        // The next case places its chest on the same spot, so this one has to go first. The frame
        // after it lets the removal take effect.
        world.destroy(chest.gameObject());
        run(kFrame);
    }
}

TEST_F(ChestTest, AnOpeningBelowTheBonusThresholdOffersAnArtifactOrATreasureOfGold) {
    struct Case {
        const char* what;
        Type type;
        HeroNumbers hero;
        std::vector<int> rolls; // decision, kind, then the artifact or the gold draw
        AdsManager::Earned offered;
        std::int32_t amount;
    };
    using Earned = AdsManager::Earned;
    // The second roll decides the kind: below the artifact threshold it is an artifact, otherwise
    // gold. For the skull row both thresholds are 5 + 5 + 10 = 20, so 19 is a bonus and 20 is
    // gold: 300 + 10 x (20 + 5 + 5) + 29 = 629. No bat roll is planned, because a bonus opening
    // does not ask for one.
    const Case cases[] = {
        {"first level, 24: a bonus; 39: an artifact",
         Type::ChestWood,
         {},
         {24, 39, 0},
         Earned::artifacte,
         1},
        {"first level, 1 whatever the luck; 40: gold",
         Type::ChestWood,
         {60, 9, 0, 1, 0},
         {1, 40, 9},
         Earned::gold,
         309},
        {"skull, miner 20: 300 + 10 x 30 and the draw",
         Type::ChestSkull,
         {5, 5, 20, 1, 2},
         {19, 20, 29},
         Earned::gold,
         629},
    };
    GamePlayManager::level.isSweep = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hero.applyTo(hero());
        hero().gold = 0;
        // The offer manager lives through all the cases, so the amount of the previous one must
        // not be able to satisfy this check.
        offers->amountEarned = 0;
        Chest& chest = chestOf(c.type);
        if (c.type != Type::ChestWood) drop(chest);
        for (int r : c.rolls)
            force({r});
        kick(chest);
        run(kToDecision + Chest::kGoldSeconds + 0.05f);
        EXPECT_EQ(offers->idEarned, c.offered);
        EXPECT_EQ(offers->amountEarned, c.amount);
        EXPECT_EQ(hero().gold, 0) << "an offer pays only when accepted";
        EXPECT_FALSE(chest.goldPlane->activeSelf());
        EXPECT_FALSE(chest.bat->activeSelf());
        controller->Pause(); // the offer stops the game; the player answers it
        world.destroy(chest.gameObject());
        run(kFrame);
    }
}

TEST_F(ChestTest, ADroppedChestPaysItsMultipleOnceThenClosesAndVanishes) {
    struct Case {
        const char* what;
        Type type;
        std::int32_t room, paid;
    };
    // playerLevel 3, lucky 2, miner 0, gameLevel 1, dungeonLevel 2, gold draw 12.
    const Case cases[] = {
        {"skull", Type::ChestSkull, 4, 190},
        {"skull in room 9", Type::ChestSkull, 9, 950},
        {"steampunk", Type::ChestSteampunk, 4, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroNumbers{2, 3, 0, 1, 2}.applyTo(hero());
        hero().gold = 0;
        // The room index is read when the gold is worked out: index 9 turns the 190 of the skull
        // chest into 950.
        GamePlayManager::level.index = c.room;
        GamePlayManager::level.isSweep = true;
        Chest& chest = chestOf(c.type);
        EXPECT_FALSE(chest.gameObject().activeSelf()) << "a dropped chest waits hidden";
        drop(chest, {1, 0, 1});
        run(kFrame);
        EXPECT_TRUE(chest.spark->isPlaying());

        // A draw at the bonus threshold or above pays at once.
        const std::int32_t threshold = Chest::BonusBelow(c.type, hero());
        force({threshold, 12});
        kick(chest);
        // The script holds two rolls, which the first kick uses up. If the second kick started
        // another decision, it would ask for an unplanned roll and fail.
        kick(chest); // a second kick while it opens pays nothing more
        run(kToDecision + Chest::kGoldSeconds + 0.05f);
        EXPECT_EQ(hero().gold, c.paid);

        // The run above already covered kToDecision + kGoldSeconds + 0.05 s. Subtracting the first
        // two lands 0.05 s after the moment of closing, early enough to catch the shaking and the
        // smoke.
        run(Chest::kOpenSeconds + Chest::kDroppedOpenSeconds - kToDecision - Chest::kGoldSeconds);
        EXPECT_FALSE(chest.open);
        EXPECT_EQ(state(chest), "Shake");
        EXPECT_TRUE(chest.smoke->isPlaying());
        run(0.02f);
        // Shut and still, the model looks along z, so a sideways part in its forward axis means
        // that it is turning. The absolute value accepts a swing to either side.
        EXPECT_GT(std::abs(chest.chest->transform().forward().x), 0.01f) << "the model wobbles";
        EXPECT_TRUE(chest.gameObject().activeSelf());
        // Counted from the closing, 0.1 s more than kVanishSeconds has passed by now, so the chest
        // must be gone.
        run(Chest::kVanishSeconds + 0.03f);
        EXPECT_FALSE(chest.gameObject().activeSelf());
        EXPECT_FALSE(chest.spark->isPlaying());
        world.destroy(chest.gameObject());
        run(kFrame);
    }
}

TEST_F(ChestTest, ADroppedChestLeftUnopenedIsHiddenByTheRoomsRemovalAndDoesNotComeBack) {
    HeroEars& ears = player->addComponent<HeroEars>();
    Chest& dropped = chestOf(Type::ChestSteampunk);
    // Placed away from the spot where the hero will stand, so none of the messages he hears can
    // come from this chest.
    Chest& wooden = chestOf(Type::ChestWood, false, {5, 0, 0});
    drop(dropped, {2, 0, 2});
    run(kFrame);
    ASSERT_TRUE(dropped.gameObject().activeSelf());
    walkTo({2, 0, 2});
    ears.heard.clear();

    // No frame runs between this call and the checks, so the chest must tell the hero and hide
    // within the event itself.
    EnemyEvent::EnemyEventSystem(3);
    // The hero standing at it is told it is gone, so his next attack is a blow and not a kick.
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"Chest false", "ChestObject Chest"}));
    EXPECT_FALSE(dropped.gameObject().activeSelf());
    EXPECT_FALSE(dropped.open);
    EXPECT_TRUE(wooden.gameObject().activeSelf()) << "a room chest is not removed with enemies";
    // A long wait, to show that no timer started earlier switches the chest on again.
    run(10);
    EXPECT_FALSE(dropped.gameObject().activeSelf());

    // Hidden chests do not listen: the next removal reaches only what is shown.
    EXPECT_EQ(EnemyEvent::DisableEvent.count(), 0u);
    drop(dropped, {3, 0, 3});
    // Showing the chest subscribes it at once, before any frame has run. The wooden chest is
    // active too, yet the count is 1, so it does not listen to this event.
    EXPECT_EQ(EnemyEvent::DisableEvent.count(), 1u);
}

TEST_F(ChestTest, AnOpenWoodenChestClosesOnTrueOrAlwaysWhenItIsAFirstLevelChest) {
    struct Case {
        const char* what;
        bool firstLevel, raise;
        bool closes;
    };
    // A plain chest follows the flag it is given, while a first-level chest ignores it. The third
    // row is the one that tells the two apart.
    const Case cases[] = {
        {"true closes it", false, true, true},
        {"false leaves it open", false, false, false},
        {"a first-level chest closes on false too", true, false, true},
    };
    hero().dungeonLevel = 1; // no luck, no level: every decision pays gold
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chest& chest = chestOf(Type::ChestWood, c.firstLevel);
        // Decision, bat roll and gold draw. With luck and level at 0 on dungeon level 1 the bonus
        // threshold is 0, so a decision of 1 pays, and a bat roll of 1 keeps the bat in.
        force({1, 1, 10});
        kick(chest);
        run(kToDecision + Chest::kGoldSeconds + 0.05f);
        ASSERT_TRUE(chest.open);
        // The coins must still be playing here, otherwise the check after the event could not show
        // that closing is what stops them.
        ASSERT_TRUE(chest.goldParticle->isPlaying());

        EnemyEvent::ChestClose(c.raise);
        EXPECT_EQ(chest.open, !c.closes);
        EXPECT_EQ(state(chest), c.closes ? "close" : "open");
        EXPECT_EQ(chest.goldParticle->isPlaying(), !c.closes);
        world.destroy(chest.gameObject());
        run(Chest::kCoinsSeconds);
    }
}

TEST_F(ChestTest, TheLidOfTheChosenModelRisesWhileTheChestIsOpen) {
    hero().dungeonLevel = 1;
    Chest& chest = chestOf(Type::ChestSteampunk);
    GamePlayManager::level.isSweep = true;
    drop(chest);
    run(kFrame);
    engine::GameObject& models = chest.gameObject();
    // Children 0 to 2 are the models, one for each chest type, and the steampunk chest shows the
    // one at index 1.
    EXPECT_FALSE(models.child(0)->activeSelf());
    EXPECT_TRUE(models.child(1)->activeSelf());
    EXPECT_FALSE(models.child(2)->activeSelf());

    engine::Transform& lid = models.child(1)->findChild("Lid")->transform();
    force({5, 10}); // steampunk: 5 and up pays gold
    kick(chest);
    // The lid's front edge points along its forward axis: up when open, level when shut.
    EXPECT_NEAR(lid.forward().y, 0.0f, 1e-4f);
    run(0.5f);
    // A vertical part above 0.95 puts the lid within about 18 degrees of straight up. The margin
    // leaves the exact end pose to the animation.
    EXPECT_GT(lid.forward().y, 0.95f);
    run(Chest::kDroppedOpenSeconds);
    EXPECT_NEAR(lid.forward().y, 0.0f, 1e-4f);
}

TEST_F(ChestTest, TheContentCheckFindsWhatAnEnemyCouldNotDropAndAChestWithoutItsParts) {
    chestOf(Type::ChestSteampunk);
    engine::GameObject& wooden = chestOf(Type::ChestWood, false, {4, 0, 0}).gameObject();
    engine::GameObject& skull = chestOf(Type::ChestSkull, false, {8, 0, 0}).gameObject();
    auto& group = world.createObject("EnemyPlace0");
    auto& banks = group.addComponent<EnemyManager>();
    auto& torch = world.createObject("Torch");
    // One bad and one good chest with a plain object between them: index 0 has the wrong type,
    // index 1 has no Chest component, and index 2 is right and must not be reported.
    banks.chestBoss = {&wooden, &torch, &skull};
    auto& bare = world.createObject("BareChest");
    bare.addComponent<Chest>();

    std::vector<engine::SceneRule> rules;
    addDungeonContentRules(rules);
    engine::ContentReport report;
    // Running just these two rules keeps the exact list below independent of what other rules
    // think of this sparse world. If a rule were renamed, its problems would be missing and the
    // comparison would fail.
    for (const engine::SceneRule& rule : rules)
        if (rule.name == "dropped chests" || rule.name == "chest layout") rule.check(world, report);
    std::vector<std::string> found;
    for (const engine::ContentProblem& p : report.problems())
        found.push_back(p.where + ": " + p.what);
    // The comparison is exact and ordered. The complete chests placed above are absent from it,
    // which shows that the layout rule accepts the real prefab.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "BareChest: has 0 children; a chest has its models at 0-2 and its coins at 6",
                  "EnemyPlace0/EnemyManager: chestBoss[0]: is a wooden chest; an enemy drops a "
                  "steampunk or skull chest",
                  "EnemyPlace0/EnemyManager: chestBoss[1]: is not a chest"}));
}

TEST(LooseGold, PickupDoublesFromMinerOneHundred) {
    struct Case {
        std::int32_t miner, draw, paid;
    };
    // The draw is multiplied by 1 plus the full hundreds of miner: 99 still gives 59 x 1, 199
    // gives 59 x 2 = 118, and 200 gives 55 x 3 = 165.
    const Case cases[] = {{0, 50, 50},    {99, 59, 59},   {100, 50, 100},
                          {150, 55, 110}, {199, 59, 118}, {200, 55, 165}};
    for (const Case& c : cases) {
        SCOPED_TRACE("miner " + std::to_string(c.miner) + ", draw " + std::to_string(c.draw));
        PlayerClass hero("hero");
        hero.miner->value = c.miner;
        EXPECT_EQ(Gold::Pickup(hero, c.draw), c.paid);
    }
}

TEST_F(ChestTest, LooseGoldPaysTheHeroOnEveryEntryAndShowsTheAmountOnALabel) {
    hero().miner->value = 150;
    hero().gold = 5;
    engine::GameObject& heap = place("Models/GoldPile", {0, 0, 0});
    Gold& gold = *heap.getComponent<Gold>();
    run(kFrame);

    // One roll for one entry: if the heap paid again on the hero's second frame inside it, it
    // would ask for a roll that is not planned. Miner 150 doubles the 55, so 5 + 110 = 115.
    force({55});
    walkTo({0, 0, 0});
    EXPECT_EQ(hero().gold, 115);
    EXPECT_EQ(gold.goldInformation, 110);
    std::vector<GoldLabel*> labels = world.findComponents<GoldLabel>();
    ASSERT_EQ(labels.size(), 1u);
    engine::Text* text = labels[0]->gameObject().getComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+110");
    EXPECT_TRUE(heap.activeSelf()) << "the heap stays";

    // Someone who is not the hero pays nothing and asks for no roll.
    auto& skeleton = world.createObject("skeleton");
    skeleton.addComponent<engine::SphereCollider>().radius = 0.4f;
    run(2 * kFrame);

    // The hero has to leave first, because payment comes with entering. The second visit adds 50 x
    // 2 = 100 to the 115.
    walkTo({20, 0, 0});
    force({50});
    walkTo({0, 0, 0});
    EXPECT_EQ(hero().gold, 215);
    EXPECT_EQ(gold.goldInformation, 100);

    run(2);
    EXPECT_TRUE(world.findComponents<GoldLabel>().empty()) << "labels go after their lifetime";
}

TEST_F(ChestTest, ABatFliesUpItsOwnAxisForThreeSecondsThenReturnsAndSwitchesOff) {
    struct Case {
        const char* what;
        engine::Quat rotation;
        engine::Vec3 direction;
    };
    // Turning 90 degrees about z carries the up axis (0, 1, 0) to (-1, 0, 0), so a bat that flew
    // along the world's up would fail the second case.
    const Case cases[] = {
        {"upright: straight up", engine::Quat{}, {0, 1, 0}},
        {"on its side: along its own up", engine::Quat::euler(0, 0, 90), {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec3 start{1, 0.5f, 2};
        auto placed = prefabs->instantiate("Models/Bat", nullptr, start, c.rotation);
        ASSERT_TRUE(placed);
        engine::GameObject& bat = *placed.value();
        run(1);
        const engine::Vec3 moved = bat.transform().position() - start;
        EXPECT_NEAR(engine::dot(moved, c.direction), Bat::kSpeed * 1, 0.1f);
        // What remains after taking away the part along the expected direction is sideways drift,
        // and it must be zero.
        EXPECT_NEAR((moved - c.direction * engine::dot(moved, c.direction)).length(), 0, 1e-3f);
        // One second has already been flown, so this goes one frame beyond the end of the flight,
        // when the bat must be off and back at its start.
        run(Bat::kFlightSeconds - 1 + kFrame);
        EXPECT_FALSE(bat.activeSelf());
        EXPECT_NEAR((bat.transform().position() - start).length(), 0, 1e-4f);
        world.destroy(bat);
        run(kFrame);
    }
}

TEST_F(ChestTest, AHiddenObjectKeepsItsChildrenInPlaceWithTheirCollidersButUnseen) {
    auto& wall = world.createObject("SecretWall");
    auto& brick = world.createObject("Brick", &wall);
    brick.addComponent<engine::MeshRenderer>();
    auto& solid = brick.addComponent<engine::BoxCollider>();
    auto& mark = world.createObject("Mark", &wall);
    // Two renderers on one object catch an implementation that switches off just the first one it
    // finds.
    mark.addComponent<engine::MeshRenderer>();
    mark.addComponent<engine::MeshRenderer>();
    wall.addComponent<HiddenObject>();
    run(kFrame);

    for (engine::GameObject* part : {&brick, &mark})
        for (engine::MeshRenderer* shape : part->getComponents<engine::MeshRenderer>())
            EXPECT_FALSE(shape->enabled()) << part->name();
    // Together with the check on the brick itself, this shows that hiding works on the renderers.
    // Deactivating the child objects would hide them too, but would take their colliders away.
    EXPECT_TRUE(solid.isActiveAndEnabled());
    EXPECT_TRUE(brick.activeSelf());
}

} // namespace
