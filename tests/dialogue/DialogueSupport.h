/*
 * Builds the fixture that plays a dialogue from the hero entering the talk zone to the reward
 * panel closing. SetUp writes a content file in which each script line reads as its own number,
 * wires the scene objects by hand and runs one frame. A test then calls meet, clicks reply slots
 * and reads the labels, the stored quest keys and the hero's state. Payments arrive through the
 * static dialogueReward event and collect in a static list. Game time moves only when the world is
 * stepped, so the panel's timing depends on the frames a test asks for.
 */
#pragma once
// A small game scene for the dialogue suites: the dialogue user interface as the game scene has
// it (window with the NPC line and four reply buttons, reward panel), the NPC with its script,
// the hub and the hero's experience bar, an in-memory store and a small item database. The test
// environment starts every test with clean statics.

#include "dialogue/DialogueEventManager.h"
#include "dialogue/DialogueHelper.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialogueManagerHelper.h"
#include "dialogue/GetButtonIndex.h"
#include "dialogue/NpcScript.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "items/ItemDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dialoguetest {

// Every line the NPC script shows, NPC lines and reply lines.
inline std::vector<int> scriptLines() {
    // The order is not sorted, because the loops below append whole runs; the callers only walk
    // the list. A line left out here gets no text in the scene's file and is not looked for in the
    // shipped files either.
    std::vector<int> lines = {3,   10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 111, 112,
                              130, 140, 145, 150, 160, 170, 175, 180, 190, 200, 210, 406, 600, 601,
                              602, 1,   2,   5,   11,  12,  21,  22,  31,  32,  41,  42,  51,  61,
                              71,  81,  82,  91,  92,  131, 132, 141, 146, 151, 201};
    // Node 300 draws its NPC line from this run.
    for (int n = 300; n <= 307; ++n)
        lines.push_back(n);
    // The closing line after a chosen reward is drawn from this run.
    for (int n = 400; n <= 403; ++n)
        lines.push_back(n);
    // One line for each quest still open: quest 1 reads 700 and quest 5 reads 704.
    for (int n = 700; n <= 704; ++n)
        lines.push_back(n);
    // Reply texts for node 300, four to a slot: 308 to 311, 312 to 315 and 316 to 319.
    for (int n = 308; n <= 319; ++n)
        lines.push_back(n);
    return lines;
}

// Fills both menu languages with different names, so a test can tell which one was read: sword 1
// is "Sword 1" at index 0 and "Sword 1 (en)" at index 1.
inline ItemRef namedItem(ItemType type, int index, const std::string& name) {
    auto item = std::make_shared<Item>();
    item->itemType = type;
    item->index = index;
    item->itemLocalizations.resize(2);
    item->itemLocalizations[0].name = name;
    item->itemLocalizations[1].name = name + " (en)";
    return item;
}

// The raw pointers below point into the world and own nothing. Members are destroyed in reverse
// order, so the world goes before the content folder and the store.
class DialogueScene : public ::testing::Test {
protected:
    // Twenty steps make one second of game time.
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        // A member initializer opens the store, so a failed open is noticed only here, before the
        // pointer is used.
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Resources::setRoot(content.path());
        // Line n reads "L<n>", so a test sees which line is shown.
        std::string file;
        for (int n : scriptLines())
            file += std::to_string(n) + "<L" + std::to_string(n) + ">\n";
        content.write("Dialogues/Npc_EN.txt", file);
        // Index 1 is EN in the dialogue list, which selects the file written above.
        store->setInt("LOCALIZATION_DIALOGUE", 1);

        // Tests rely on these sizes: with three swords, list position 3 is the first past the end,
        // and with four artifacts the highest draw is 3.
        auto db = std::make_shared<ItemDataBase>();
        for (int i = 0; i < 3; ++i)
            db->swords.push_back(namedItem(ItemType::SWORD, i, "Sword " + std::to_string(i)));
        for (int i = 0; i < 4; ++i)
            db->artifactes.push_back(
                namedItem(ItemType::ARTIFACTE, i, "Amulet " + std::to_string(i)));
        ItemDataManager::itemDataBase = db;

        world.beginBatch();
        auto& gm = world.createObject("GameManager");
        hub = &gm.addComponent<HeroInformation>();
        controller = &gm.addComponent<GameController>();
        bar = &world.createObject("player").addComponent<PlayerBar>();
        pause = &world.createObject("Pause");

        auto& ui = world.createObject("Dialogue");
        window = &world.createObject("Window", &ui);
        // The window starts hidden; tests take its active flag as the sign that the NPC is
        // speaking.
        window->setActive(false);
        auto& line = world.createObject("NpcLine", window);
        // The portrait takes child 0, which makes the NPC's label child 1 of its line. In a reply
        // button the label is child 0.
        world.createObject("Portrait", &line);
        npcLabel = &world.createObject("Text", &line).addComponent<engine::Text>();
        auto& replies = world.createObject("Replies", window);
        // The order of creation is the slot order that reply and click count by.
        for (int k = 0; k < 4; ++k) {
            auto& button = world.createObject("Reply" + std::to_string(k), &replies);
            button.addComponent<GetButtonIndex>();
            world.createObject("Text", &button).addComponent<engine::Text>();
        }
        helper = &window->addComponent<DialogueHelper>();
        helper->npcReply = &line;
        helper->playerReply = &replies;
        panel = &world.createObject("RewardInfo", &ui);
        panel->addComponent<engine::Text>();
        panel->setActive(false);
        // The panel's own text holds the heading and this first child the reward's name, which
        // rewardLine reads.
        world.createObject("Line", panel).addComponent<engine::Text>();
        manager = &ui.addComponent<DialogueManagerHelper>();
        manager->pauseObject = pause;
        manager->gameController = controller;
        manager->playerBar = bar;
        manager->heroInformation = hub;

        npc = &world.createObject("TalkZone");
        script = &npc->addComponent<NpcScript>();
        visitor = &world.createObject("HeroBody").addComponent<engine::SphereCollider>();
        world.endBatch();
        GamePlayManager::staticNpcObject = npc;
        frames(1);
        // Every payment the script makes, in order, as the dialogue window's manager hears it.
        DialogueEventManager::dialogueReward.subscribe(&recordReward);
        paid().clear();
    }
    // Withdraws the pointer before the fixture destroys the store behind it.
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    // Static because the subscribed handler is a static function with no scene to write to. It
    // holds payments until cleared, so a test that plays several conversations empties it between
    // them.
    static std::vector<DialogueReward>& paid() {
        static std::vector<DialogueReward> rewards;
        return rewards;
    }
    static void recordReward(DialogueReward r) { paid().push_back(r); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one: 0.9
    // s gives 18 frames and 0.1 s gives 2, together a full second.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The hero walks into the talk zone.
    void meet() { script->onTriggerEnter(*visitor); }
    engine::GameObject& reply(int slot) const {
        return *helper->playerReply->child(static_cast<std::size_t>(slot));
    }
    // The texts of the reply buttons shown, slot order.
    std::vector<std::string> replies() const {
        // Hidden slots are skipped, so a position in the result equals the slot number only while
        // no hidden slot comes before it.
        std::vector<std::string> out;
        for (int k = 0; k < 4; ++k)
            if (reply(k).activeSelf())
                out.push_back(reply(k).child(0)->getComponent<engine::Text>()->text);
        return out;
    }
    std::string npcLine() const { return npcLabel->text; }
    // The assert returns from this function only; after a failed click the calling test goes on.
    void click(int slot) {
        ASSERT_TRUE(reply(slot).activeSelf()) << "reply slot " << slot << " is not shown";
        reply(slot).getComponent<GetButtonIndex>()->GetNextDialogueNode();
    }
    // QUEST_COUNT holds the number of the current quest and QUEST_<n> the state of quest n, where
    // 2 makes the NPC accept the report.
    int quest(const std::string& key = "QUEST_COUNT") const { return store->getInt(key); }
    PlayerClass& hero() const { return *HeroInformation::player; }
    std::string rewardLine() const { return panel->child(0)->getComponent<engine::Text>()->text; }

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    testsupport::TempDir content{"dialogue"};
    engine::World world;
    HeroInformation* hub = nullptr;
    GameController* controller = nullptr;
    PlayerBar* bar = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* window = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* npcLabel = nullptr;
    DialogueHelper* helper = nullptr;
    DialogueManagerHelper* manager = nullptr;
    engine::GameObject* npc = nullptr;
    NpcScript* script = nullptr;
    engine::Collider* visitor = nullptr;
};

} // namespace dialoguetest
