#pragma once
// The NPC's conversation. Something entering the NPC's talk zone opens the dialogue window and
// node 0 decides, from the quest keys in the stored settings, what the NPC says: the greeting on
// the first meeting (which hands out quest 1 and pays a sword, an artifact and experience), a
// reminder while the current quest is open, the report and reward when its goal is reached, and
// a farewell line once all five are done. A reply button leads to the node its slot remembers.
//
// Quest keys: "QUEST_COUNT" is the current quest (0 before the first meeting, 6 when all five
// have been reported); "QUEST_1" to "QUEST_5" hold 2 once the dungeon says that quest's goal is
// reached. The script writes only "QUEST_COUNT".

#include "dialogue/NpcScriptHelper.h"

#include <string_view>

namespace engine {
class Collider;
}

class NpcScript : public NpcScriptHelper {
public:
    static constexpr std::string_view kQuestCount = "QUEST_COUNT";
    // The node every reply line 1 and 2 leads to: the conversation ends.
    static constexpr int kLeave = 1000;

    NpcScript();

    // Opens the window first, so the first line has somewhere to show. While a conversation
    // runs (until its leave node), a further enter starts nothing: the hero stepping out and back
    // in, or a second collider of his, would otherwise run the report node again and pay its
    // reward twice.
    void onTriggerEnter(engine::Collider& other) override;

    // Runs node `node`; a number the conversation does not have does nothing.
    void DialogueNodes(int node);

private:
    bool talking_ = false;

    static int quest();
    static void setQuest(int q);
    // The three rewards the hero chooses from after quests 1 to 3, each with one of four texts.
    void rewardChoice();
    void greeting(int node);
    void questOneReport(int node);
};
