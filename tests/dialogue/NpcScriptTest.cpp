/*
 * Plays whole conversations with the NPC script and checks what each one shows, stores and pays. A
 * test stores the quest number and its state, calls meet, clicks reply slots, then compares the
 * NPC line, the replies, the payments heard and the hero's own figures. Tests whose outcome hangs
 * on a random draw pin it to one edge of its range. The reward panel opens after the leave reply,
 * so it is followed by stepping game time from there.
 */
#include "dialogue/LocalizationManager.h"
#include "platform/core/Random.h"
#include "tests/dialogue/DialogueSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using dialoguetest::DialogueScene;
using Reward = DialogueReward::Reward;

namespace {

// Answers every roll with the lowest or the highest value of its range.
class EdgeRandom final : public engine::RandomSource {
public:
    explicit EdgeRandom(bool high) : high_(high) {}
    // Both ends belong to the range: a draw from 300 to 307 answers 300 or 307.
    int rangeInclusive(int lo, int hi) override { return high_ ? hi : lo; }
    float range(float lo, float hi) override { return high_ ? hi : lo; }

private:
    bool high_;
};

// Compares kind and amount pair by pair, so the order of payments counts. The size check keeps the
// index into b in range.
bool same(const std::vector<DialogueReward>& a, const std::vector<DialogueReward>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].reward != b[i].reward || a[i].valueReward != b[i].valueReward) return false;
    return true;
}

// Text for a failed comparison: each payment as the number of its kind, a colon and its amount.
std::string show(const std::vector<DialogueReward>& rewards) {
    std::string s;
    for (const auto& r : rewards)
        s += std::to_string(static_cast<int>(r.reward)) + ":" + std::to_string(r.valueReward) + " ";
    return s;
}

// Turns "L130" into 130. Text without the leading L, or with nothing after it, gives -1, which
// matches no script line.
int lineNumber(const std::string& text) {
    return text.size() > 1 && text[0] == 'L' ? std::stoi(text.substr(1)) : -1;
}

} // namespace

TEST_F(DialogueScene, ANewGameTakesQuestOneWithTheFirstLineAndLeavingEarlyKeepsIt) {
    meet();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(pause->activeSelf()) << "the pause control hides while the NPC speaks";
    EXPECT_EQ(quest(), 1) << "stored before any reply";
    EXPECT_EQ(npcLine(), "L10");
    EXPECT_EQ(replies(), (std::vector<std::string>{"L11", "L12"}));

    click(1); // reply 12
    EXPECT_EQ(npcLine(), "L112");
    EXPECT_EQ(replies(), (std::vector<std::string>{"L1"}));
    click(0);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(quest(), 1);
    EXPECT_TRUE(paid().empty());
    // Gives the panel frames in which it could open, so that finding it hidden means something.
    frames(2);
    EXPECT_FALSE(panel->activeSelf()) << "a conversation that paid nothing shows no panel";
}

TEST_F(DialogueScene, TheWholeGreetingPaysASwordAnArtifactAndExperienceAndThePanelNamesThem) {
    engine::Random::setSource(std::make_shared<EdgeRandom>(true)); // the last artifact
    const std::int32_t experience = hero().currentExperience;
    meet();
    const int path[] = {0, 0, 0, 0, 0, 0, 0, 1, 1}; // 10 20 30 40 50 60 70 80 -> 90 -> 100
    for (int slot : path)
        click(slot);
    EXPECT_EQ(npcLine(), "L100");
    EXPECT_TRUE(same(paid(), {DialogueReward(Reward::SWORD), DialogueReward(Reward::ART),
                              DialogueReward(Reward::EXP, 500)}))
        << show(paid());
    EXPECT_EQ(hero().inventorySword.items().back(), 1) << "the next sword of the list";
    // The indicator is the list position of the next sword to pay, so paying sword 1 leaves it at
    // 2.
    EXPECT_EQ(hero().indicatorSwordList, 2);
    EXPECT_EQ(hero().inventoryArtifacte.items().back(), 3);
    EXPECT_GE(hero().currentExperience - experience, 500) << "paid through the experience bar";
    EXPECT_FALSE(panel->activeSelf()) << "the panel waits for the end of the conversation";

    click(0); // reply 1: leave
    EXPECT_FALSE(window->activeSelf());
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<engine::Text>()->text, "Получено: ");
    // Each name stands for one second of game time, then the next replaces it.
    const char* names[] = {"Sword 1", "Amulet 3", "500 опыт"};
    // After 18 frames the name must still stand; two more complete its second and bring the next
    // name or, after the third, close the panel.
    for (const char* name : names) {
        EXPECT_EQ(rewardLine(), name);
        seconds(0.9f);
        EXPECT_EQ(rewardLine(), name);
        EXPECT_TRUE(panel->activeSelf());
        seconds(0.1f);
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(manager->rewardList.empty());
}

TEST_F(DialogueScene, ThePanelSpeaksTheSecondMenuLanguage) {
    // Set directly, because this scene has no LocalizationManager component to choose it.
    LocalizationManager::localizationIndex = 1;
    store->setInt("QUEST_COUNT", 3);
    store->setInt("QUEST_3", 2);
    meet();   // 3000 experience, line 601
    click(0); // node 300
    click(2); // gold
    click(0); // leave
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<engine::Text>()->text, "ﺓﺎﻓﺎﻜﻤﻟﺍ ");
    EXPECT_EQ(rewardLine(), "3000 exp");
    seconds(1.0f);
    EXPECT_EQ(rewardLine(), "8000 gold");
}

TEST_F(DialogueScene, EachReportedQuestPaysAndAdvancesAsTheStoryGoes) {
    // npcLines has one entry more than clicks, since the line shown on meeting comes first.
    struct Case {
        const char* name;
        int q;
        std::vector<int> clicks; // reply slots, in order
        std::vector<int> npcLines;
        std::vector<DialogueReward> rewards;
        int questAfter;
    };
    // The experience is paid when the hero walks in, the other reward on a later click. Where a
    // choice is offered, slot 0 is the sword, slot 1 the artifact and slot 2 the gold. Gold is
    // 4000 after quest 1 and 8000 after quest 3. Quest 4 pays its sword without a choice, and
    // quest 5 pays experience alone.
    const Case cases[] = {
        {"quest 1, the long story, gold",
         1,
         {0, 0, 0, 0, 0, 2},
         {130, 140, 145, 150, 160, 175, 400},
         {DialogueReward(Reward::EXP, 5000), DialogueReward(Reward::GOLD, 4000)},
         2},
        {"quest 1, the short story, artifact",
         1,
         {1, 0, 1},
         {130, 170, 175, 400},
         {DialogueReward(Reward::EXP, 5000), DialogueReward(Reward::ART)},
         2},
        {"quest 2, sword",
         2,
         {0, 0},
         {600, 300, 400},
         {DialogueReward(Reward::EXP, 2000), DialogueReward(Reward::SWORD)},
         3},
        {"quest 3, gold",
         3,
         {0, 2},
         {601, 300, 400},
         {DialogueReward(Reward::EXP, 3000), DialogueReward(Reward::GOLD, 8000)},
         4},
        {"quest 4, the fixed sword",
         4,
         {0},
         {180, 190},
         {DialogueReward(Reward::EXP, 15000), DialogueReward(Reward::SWORD)},
         5},
        {"quest 5, the end of the quest line",
         5,
         {0},
         {200, 210},
         {DialogueReward(Reward::EXP, 25000)},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The low edge fixes the drawn lines at 300 and 400 in every row; the high edge would give
        // 307 and 403.
        engine::Random::setSource(std::make_shared<EdgeRandom>(false));
        store->setInt("QUEST_COUNT", c.q);
        store->setInt("QUEST_" + std::to_string(c.q), 2);
        // Emptied before the meeting, because walking in already pays.
        paid().clear();
        std::vector<int> shown;
        meet();
        shown.push_back(lineNumber(npcLine()));
        for (int slot : c.clicks) {
            click(slot);
            shown.push_back(lineNumber(npcLine()));
        }
        EXPECT_EQ(shown, c.npcLines);
        EXPECT_TRUE(same(paid(), c.rewards)) << show(paid());
        EXPECT_EQ(quest(), c.questAfter);
        ASSERT_EQ(replies().size(), 1u) << "the last line offers only the way out";
        click(0);
        EXPECT_FALSE(window->activeSelf());
        // A row pays at most two rewards, each shown for one second, so three seconds let the
        // panel run out before the next row.
        seconds(3.0f);
    }
}

TEST_F(DialogueScene, TheReportLinesAndTheRewardTextsAreDrawnFromTheirWholeRanges) {
    // Both edges are tried, because a range that is one too short or too long shows only at its
    // ends.
    for (bool high : {false, true}) {
        engine::Random::setSource(std::make_shared<EdgeRandom>(high));
        // The first pass moved the story on to quest 3, so quest 2 is set up again for the second.
        store->setInt("QUEST_COUNT", 2);
        store->setInt("QUEST_2", 2);
        meet();
        EXPECT_EQ(npcLine(), "L600");
        click(0);
        EXPECT_EQ(npcLine(), high ? "L307" : "L300");
        EXPECT_EQ(replies(), high ? (std::vector<std::string>{"L311", "L315", "L319"})
                                  : (std::vector<std::string>{"L308", "L312", "L316"}));
        // Any of the three rewards leads to the closing line; this one is the artifact.
        click(1);
        EXPECT_EQ(npcLine(), high ? "L403" : "L400");
        click(0);
    }
}

TEST_F(DialogueScene, AnOpenQuestOrAFinishedStoryOnlyLetsTheHeroLeave) {
    struct Case {
        int q;
        int key;
        const char* line;
        const char* reply;
    };
    const Case cases[] = {{1, 0, "L700", "L1"},
                          {3, 0, "L702", "L1"},
                          {5, 1, "L704", "L1"},
                          {6, 2, "L3", "L2"},
                          {6, 0, "L3", "L2"}};
    for (const Case& c : cases) {
        store->setInt("QUEST_COUNT", c.q);
        store->setInt("QUEST_" + std::to_string(c.q), c.key);
        paid().clear();
        meet();
        EXPECT_EQ(npcLine(), c.line) << c.q;
        EXPECT_EQ(replies(), (std::vector<std::string>{c.reply})) << c.q;
        click(0);
        EXPECT_FALSE(window->activeSelf()) << c.q;
        EXPECT_EQ(quest(), c.q);
        EXPECT_TRUE(paid().empty());
    }
}

TEST_F(DialogueScene, LeavingRefreshesTheQuestIndicator) {
    auto& indicator = world.createObject("Indicator");
    GamePlayManager::npcIndicator = &indicator;
    store->setInt("QUEST_COUNT", 4);
    store->setInt("QUEST_4", 2);
    // The report makes quest 5 current, and no state is stored for it. The indicator still stays
    // lit during the conversation and goes dark only with the leave reply.
    meet();
    click(0); // 190: quest 5 is current and open
    EXPECT_TRUE(indicator.activeSelf());
    click(0);
    EXPECT_FALSE(indicator.activeSelf());
}

// Only the sword drops out: node 190 is still reached, the quest count still moves to 5 and the
// experience is still paid and named.
TEST_F(DialogueScene, ASwordRewardPastTheEndOfTheListPaysNothingAndReadsNothingPastIt) {
    hero().indicatorSwordList = 3; // the list holds three swords
    const std::size_t swords = hero().inventorySword.size();
    store->setInt("QUEST_COUNT", 4);
    store->setInt("QUEST_4", 2);
    testsupport::LogCapture log;
    meet();
    click(0); // 190: the fixed sword
    EXPECT_EQ(hero().inventorySword.size(), swords);
    EXPECT_EQ(hero().indicatorSwordList, 3);
    EXPECT_NE(log.find("every sword"), nullptr);
    EXPECT_EQ(quest(), 5) << "the story goes on";
    click(0);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(rewardLine(), "15000 опыт");
    // One second is the time of a single name, so a second entry would keep the panel open here.
    seconds(1.0f);
    EXPECT_FALSE(panel->activeSelf()) << "only the experience was paid, so only it is named";
}

TEST_F(DialogueScene, GoldIsPaidThroughTheHub) {
    // Reads the hero's own gold, since the recorded payments show only that the script asked for
    // one.
    const std::int32_t gold = hero().gold;
    store->setInt("QUEST_COUNT", 1);
    store->setInt("QUEST_1", 2);
    meet();
    click(1); // 170
    click(0); // 175
    click(2); // gold, with quest 2 current: 4000
    EXPECT_EQ(hero().gold - gold, 4000);
}

TEST_F(DialogueScene, NodesTheConversationDoesNotHaveDoNothing) {
    meet();
    const std::string line = npcLine();
    const std::vector<std::string> shown = replies();
    // 1, 2, 5 and 11 are script lines but not nodes, and 301 is a line that node 300 may draw, not
    // a node of its own.
    for (int node : {-1, 1, 2, 5, 11, 99, 301, 999, 1001})
        script->DialogueNodes(node);
    EXPECT_EQ(npcLine(), line);
    EXPECT_EQ(replies(), shown);
    EXPECT_TRUE(window->activeSelf());
}

TEST_F(DialogueScene, EnteringAgainWhileTheNpcSpeaksNeitherRestartsNorPaysTwice) {
    store->setInt("QUEST_COUNT", 1);
    store->setInt("QUEST_1", 2);
    meet();
    click(0); // 140
    meet();   // the hero steps out and back in, or a second collider of his enters
    meet();
    EXPECT_EQ(npcLine(), "L140");
    // Walking in pays the 5000, so a repeated entry that restarted the talk would list it again.
    EXPECT_TRUE(same(paid(), {DialogueReward(Reward::EXP, 5000)})) << show(paid());
    for (int slot : {0, 0, 0, 0, 1, 0}) // to 175, an artifact, then leave
        click(slot);
    EXPECT_FALSE(window->activeSelf());
    // After the leave node a new meeting starts as usual.
    meet();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(npcLine(), "L701");
}
