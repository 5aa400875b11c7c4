// The NPC's conversation in the real game scene: the hero walking into the NPC's talk zone opens
// the dialogue window with the greeting of the dialogue language, the reply buttons lead through
// the script, and leaving brings back the pause control and the reward panel.

#include "app/GameApp.h"
#include "dialogue/GetButtonIndex.h"
#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string labelOf(const engine::GameObject* o) {
    const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label>";
}

class DialogueInTheGameScene : public ::testing::Test {
protected:
    void start(const char* language) {
        app::Options o;
        o.headless = true;
        o.frames = 150; // past the opening
        o.scene = "GameScene";
        o.dataDir = data.path().string();
        o.logLevel = "warning";
        o.language = language;
        game = std::make_unique<app::GameApp>(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game->run(), 0);
    }
    engine::World& world() { return game->world(); }
    // A part of the dialogue interface, shown or not.
    engine::GameObject* part(std::string_view path) {
        engine::GameObject* ui = world().find("Dialogue");
        return ui ? ui->findChild(path) : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::current().beginFrame(1.0f / 60.0f);
            world().step(1.0f / 60.0f);
        }
    }
    // One frame in which `key` goes down, and one in which it comes up.
    void press(engine::KeyCode key) {
        engine::Input::current().feed(engine::InputEvent::keyPressed(key));
        frames(1);
        engine::Input::current().feed(engine::InputEvent::keyReleased(key));
        frames(1);
    }
    engine::GameObject* window() { return part("Window"); }
    std::string npcLine() { return labelOf(part("Window/NpcLine/Text")); }
    std::vector<std::string> replies() {
        std::vector<std::string> out;
        engine::GameObject* list = part("Window/Replies");
        for (std::size_t k = 0; list && k < list->childCount(); ++k)
            if (list->child(k)->activeSelf()) out.push_back(labelOf(list->child(k)->child(0)));
        return out;
    }
    void click(int slot) {
        engine::GameObject* b = part("Window/Replies")->child(slot);
        ASSERT_TRUE(b->activeInHierarchy());
        b->getComponent<engine::Button>()->click();
    }
    void walkTo(engine::Vec3 at) {
        world().find("player")->transform().setPosition(at);
        frames(5);
    }
    // A step short of the NPC, inside the zone where he speaks.
    void walkUpToTheNpc() {
        walkTo(world().find("Npc")->transform().position() + engine::Vec3{1, 0, -1});
    }

    testsupport::TempDir data{"dialogue-scene"};
    std::unique_ptr<app::GameApp> game;
};

} // namespace

TEST_F(DialogueInTheGameScene, TheHeroMeetsTheNpcAndIsGreetedInTheDialogueLanguage) {
    start("English");
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->activeSelf()) << "no conversation before the hero comes near";
    EXPECT_EQ(engine::StoredSettings::current().getInt("QUEST_COUNT"), 0);

    walkUpToTheNpc();
    ASSERT_TRUE(window()->activeSelf());
    EXPECT_FALSE(world().findIncludingInactive("Pause")->activeSelf());
    EXPECT_EQ(npcLine().rfind("Stop, traveller!", 0), 0u) << npcLine();
    EXPECT_EQ(replies(), (std::vector<std::string>{"Who are you?", "I have no time for talk."}));
    EXPECT_EQ(engine::StoredSettings::current().getInt("QUEST_COUNT"), 1);

    // Through the greeting to the sword, then out.
    const std::size_t swords = HeroInformation::player->inventorySword.size();
    for (int slot : {0, 0, 0, 0, 0, 0, 0})
        click(slot);
    EXPECT_EQ(npcLine().rfind("Take this sword.", 0), 0u) << npcLine();
    EXPECT_EQ(HeroInformation::player->inventorySword.size(), swords + 1);
    click(0); // "Then I'm off."
    EXPECT_FALSE(window()->activeSelf());
    EXPECT_TRUE(world().findIncludingInactive("Pause")->activeSelf());
    engine::GameObject* panel = part("RewardInfo");
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(labelOf(panel), "ﺓﺎﻓﺎﻜﻤﻟﺍ ");
    EXPECT_FALSE(labelOf(panel->child(0)).empty()) << "the sword's name";
    frames(70);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DialogueInTheGameScene, AKoreanPlayerHearsTheKoreanFile) {
    start("Korean");
    walkUpToTheNpc();
    ASSERT_TRUE(window()->activeSelf());
    EXPECT_EQ(npcLine().rfind("멈추게, 나그네여!", 0), 0u) << npcLine();
}

TEST_F(DialogueInTheGameScene, TheRepliesAreWorkedWithTheKeyboard) {
    start("English");
    walkUpToTheNpc();
    ASSERT_TRUE(part("Window")->activeSelf());
    press(engine::KeyCode::enter); // shows the focus on the first reply
    press(engine::KeyCode::enter); // "Who are you?"
    EXPECT_EQ(npcLine().rfind("I am Orsin", 0), 0u) << npcLine();
    press(engine::KeyCode::down);
    press(engine::KeyCode::enter); // "I'm not interested in old stories."
    EXPECT_EQ(npcLine().rfind("As you wish.", 0), 0u) << npcLine();
    // The one reply left takes the focus, so a single press leaves.
    press(engine::KeyCode::enter);
    EXPECT_FALSE(part("Window")->activeSelf());
}
