/*
 * Checks dialogue from the text of a file to the reply a player clicks. The first tests hand text
 * straight to the parser and compare the lines and faults it returns. The others run a scene in
 * which the NPC script asks for lines by number, the manager looks them up and sends the text out
 * on its channels, and the window shows it. The table of lines and the reply count are static, so
 * a reply's slot depends on the calls since the last `end()`, which must close each node.
 */
#include "dialogue/DialogueManager.h"
#include "tests/dialogue/DialogueSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

using dialoguetest::DialogueScene;
using Lines = DialogueManager::Lines;

namespace {

// Records what a channel of (text, value) carries.
struct Heard {
    // A static list, because the channels take a plain function with no object behind it. It lives
    // as long as the program, so a test must clear it before use.
    static std::vector<std::pair<std::string, int>>& all() {
        static std::vector<std::pair<std::string, int>> heard;
        return heard;
    }
    static void record(std::string s, int i) { all().emplace_back(std::move(s), i); }
};

// Stands in for the NPC script on the NPC: remembers the nodes the reply buttons deliver.
class NodeRecorder : public engine::Component {
public:
    // Answers to the same message name a reply click sends, so it hears each delivered node.
    NodeRecorder() { onMessage("DialogueNodes", &NodeRecorder::DialogueNodes); }
    void DialogueNodes(int node) { nodes.push_back(node); }
    std::vector<int> nodes;
};

} // namespace

// A text runs from the first '<' after its number to the next '>', so 3 keeps "a < b << c" whole.
// A sign belongs to the number, making +5 the same as 5.
TEST(DialogueFile, EntriesAreReadByTheFormatRules) {
    struct Case {
        const char* name;
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"the example", "10<Hello>11<Who are you?>", {{10, "Hello"}, {11, "Who are you?"}}},
        {"white space and line breaks between entries",
         "  10<Hello>\r\n\n\t 11 <Who are you?>\n\n",
         {{10, "Hello"}, {11, "Who are you?"}}},
        {"texts are kept exactly: ends, line breaks, further '<'",
         "1<  two spaces  >2<first\r\nsecond\n>3<a < b << c>",
         {{1, "  two spaces  "}, {2, "first\r\nsecond\n"}, {3, "a < b << c"}}},
        {"signs and an empty text", "-4<minus>+5<plus>6<>", {{-4, "minus"}, {5, "plus"}, {6, ""}}},
        {"pieces without '<' are ignored", "stray words>7<kept> trailing", {{7, "kept"}}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<DialogueManager::Fault> faults;
        EXPECT_EQ(DialogueManager::Parse(c.text, faults), c.lines) << c.name;
        EXPECT_TRUE(faults.empty()) << c.name;
    }
}

TEST(DialogueFile, AnEntryThatBreaksTheRulesIsReportedAtItsLineAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* text;
        Lines lines;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"text before the number", "1<a>\nhello 2<b>\n3<c>", {{1, "a"}, {3, "c"}}, 2, "hello 2"},
        {"no number at all", "1<a>\n\n  <b>", {{1, "a"}}, 3, "without a line number"},
        {"a number that is not an integer", "1<a>\n2.5<b>", {{1, "a"}}, 2, "\"2.5\""},
        {"two signs", "+-3<b>", {}, 1, "\"+-3\""},
        {"a number past 32 bits", "\n\n4294967297<b>", {}, 3, "out of range"},
        {"a number used twice keeps the first",
         "5<first>\n6<x\ny>\n5<second>",
         {{5, "first"}, {6, "x\ny"}},
         4,
         "5 is used again"},
    };
    for (const Case& c : cases) {
        std::vector<DialogueManager::Fault> faults;
        EXPECT_EQ(DialogueManager::Parse(c.text, faults), c.lines) << c.name;
        ASSERT_EQ(faults.size(), 1u) << c.name;
        EXPECT_EQ(faults[0].line, c.line) << c.name;
        EXPECT_NE(faults[0].what.find(c.says), std::string::npos)
            << c.name << ": " << faults[0].what;
    }
}

TEST_F(DialogueScene, ABrokenFileIsLoggedWithFileAndLineAndTheNpcStillSpeaks) {
    content.write("Dialogues/Npc_EN.txt", "10<Hello>\n11<Bye>\nten<oops>\n10<again>\n");
    testsupport::LogCapture log;
    meet();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(npcLine(), "Hello");
    EXPECT_EQ(replies(), (std::vector<std::string>{"Bye", ""})) << "a missing line shows empty";
    EXPECT_NE(log.find("[Dialogues/Npc_EN.txt:3]"), nullptr);
    EXPECT_NE(log.find("[Dialogues/Npc_EN.txt:4]"), nullptr);
}

TEST_F(DialogueScene, TheFileIsChosenByTheStoredDialogueLanguage) {
    content.write("Dialogues/Npc_KO.txt", "10<안녕하세요>");
    content.write("Dialogues/Npc_RU.txt", "10<Привет>");
    const std::pair<int, const char*> cases[] = {{9, "안녕하세요"}, {0, "Привет"}, {1, "L10"}};
    // Leaving and setting the quest count back to 0 makes the next meeting a first one, so the
    // file is chosen again under the language now stored.
    auto meetAfresh = [&] {
        script->DialogueNodes(NpcScript::kLeave);
        store->setInt("QUEST_COUNT", 0);
        meet();
    };
    for (auto [language, line] : cases) {
        store->setInt("LOCALIZATION_DIALOGUE", language);
        meetAfresh();
        EXPECT_EQ(npcLine(), line) << language;
    }
    store->deleteKey("LOCALIZATION_DIALOGUE");
    // New text in the same file, so the answer cannot be left over from the index 0 case above.
    content.write("Dialogues/Npc_RU.txt", "10<Без ключа>");
    meetAfresh();
    EXPECT_EQ(npcLine(), "Без ключа") << "no key reads index 0";
    store->setInt("LOCALIZATION_DIALOGUE", 42);
    meetAfresh();
    EXPECT_EQ(npcLine(), "L10") << "a language past the table reads English";
}

// One recorder listens on both channels, so the list also shows the order of sending. An NPC line
// carries 0 as its value; a reply carries the node it leads to, and keeps it even when its text is
// missing.
TEST_F(DialogueScene, LinesTravelOnTheirChannelsAndAMissingLineIsEmpty) {
    DialogueManager::dialogue = {{7, " seven \n"}};
    Heard::all().clear();
    DialogueManager::NpcReplyEvent.subscribe(&Heard::record);
    DialogueManager::PlayerReplyEvent.subscribe(&Heard::record);
    DialogueManager::NpcReply(7);
    DialogueManager::NpcReply(8);
    DialogueManager::PlayerReply(7, 130);
    DialogueManager::PlayerReply(9, 1000);
    EXPECT_EQ(Heard::all(), (std::vector<std::pair<std::string, int>>{
                                {" seven \n", 0}, {"", 0}, {" seven \n", 130}, {"", 1000}}));
}

// `player(line, node)` fills the next free slot, and the count tells which one that is. The nodes
// are kept in step with the slots, so clicking slot 1 delivers 22.
TEST_F(DialogueScene, RepliesFillTheSlotsInOrderAndAClickDeliversTheSlotsNode) {
    auto& recorder = npc->addComponent<NodeRecorder>();
    window->setActive(true);
    DialogueManager::dialogue = {{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}, {9, "npc"}};
    script->npc(9);
    script->player(1, 11);
    script->player(2, 22);
    script->player(3, 33);
    EXPECT_EQ(DialogueManager::playerReplyCount, 3);
    script->player(4, 44);
    EXPECT_EQ(DialogueManager::playerReplyCount, 4) << "the fourth reply goes into slot 3";
    EXPECT_TRUE(reply(3).activeSelf());
    {
        testsupport::LogCapture log;
        // The slots are 0 to 3, so this reply is logged and dropped; the checks below find the
        // four texts and nodes unchanged.
        script->player(1, 55);
        EXPECT_NE(log.find("no reply slot 4"), nullptr) << "a fifth reply has no button";
    }
    // Sets the count back to 0 and leaves the replies on show; without it the next node's replies
    // would start past the last slot.
    script->end();
    EXPECT_EQ(DialogueManager::playerReplyCount, 0);
    EXPECT_EQ(npcLine(), "npc");
    EXPECT_EQ(replies(), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(DialogueHelper::nextNodeArray, (std::array<std::int32_t, 4>{11, 22, 33, 44}));

    click(1);
    EXPECT_TRUE(replies().empty()) << "a click hides every reply";
    EXPECT_EQ(npcLine(), "npc") << "the NPC line stays until replaced";
    EXPECT_EQ(recorder.nodes, (std::vector<int>{22}));

    // The next node's replies start again at slot 0; slot 0 now leads elsewhere.
    script->player(2, 77);
    script->end();
    // Slot 0 held 11 before; delivering 77 shows that the new node replaced it.
    click(0);
    EXPECT_EQ(recorder.nodes, (std::vector<int>{22, 77}));
}

// The same three calls are made with the window hidden and then shown, and only the second set
// leaves any text. Lines sent to a hidden window are not kept for later.
TEST_F(DialogueScene, TheWindowListensOnlyWhileEnabledAndHidesItsRepliesWhenSwitchedOff) {
    DialogueManager::dialogue = {{1, "one"}, {9, "npc"}};
    script->npc(9);
    script->player(1, 5);
    script->end();
    EXPECT_EQ(npcLine(), "") << "a hidden window hears nothing";
    EXPECT_TRUE(replies().empty());

    window->setActive(true);
    script->npc(9);
    script->player(1, 5);
    script->end();
    EXPECT_EQ(replies().size(), 1u);
    window->setActive(false);
    // Reads the reply's own flag, not whether it can be seen, so an old reply would not return
    // with the window.
    EXPECT_FALSE(reply(0).activeSelf());
}
