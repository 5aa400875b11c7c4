#include "dialogue/DialogueManager.h"
#include "dialogue/LocalizationManager.h"
#include "platform/resources/Resources.h"
#include "tests/dialogue/DialogueSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every dialogue language's file, as the game ships it: it reads without a fault and holds a
// text for every line the NPC script shows.
TEST(DialogueFiles, EveryLanguageHoldsEveryLineTheScriptShows) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    for (std::string_view code : LocalizationManager::dialogues) {
        SCOPED_TRACE(std::string(code));
        const std::string path = std::string(DialogueManager::kFilePrefix) + std::string(code);
        const std::optional<std::string> text = engine::Resources::loadText(path);
        ASSERT_TRUE(text) << path;
        std::vector<DialogueManager::Fault> faults;
        const DialogueManager::Lines lines = DialogueManager::Parse(*text, faults);
        for (const auto& f : faults)
            ADD_FAILURE() << path << ":" << f.line << ": " << f.what;
        for (int n : dialoguetest::scriptLines()) {
            const auto at = lines.find(n);
            ASSERT_NE(at, lines.end()) << path << " has no line " << n;
            EXPECT_GT(at->second.size(), 1u) << path << " line " << n << " is empty";
        }
    }
}
