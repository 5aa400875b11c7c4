#include "dialogue/DialogueContentRules.h"

#include "dialogue/SetMenuParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";

void menuCaptions(engine::World& world, engine::ContentReport& report) {
    for (const auto& root : world.roots())
        for (SetMenuParts* parts : root->getComponentsInChildren<SetMenuParts>(true)) {
            const engine::GameObject& menu = parts->gameObject();
            // Each caption lands on the first child of an entry; a page panel with captions
            // of its own holds them the same way.
            for (std::size_t i = 0; i < menu.childCount() && i < parts->menuParts.size(); ++i) {
                const engine::GameObject& entry = *menu.child(i);
                if (entry.childCount() == 0 || !entry.child(0)->getComponent<engine::Text>())
                    report.add(engine::pathOf(entry), "takes caption " + std::to_string(i) +
                                                          " but its first child has no text");
            }
        }
}

} // namespace

void addDialogueContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "menu captions", menuCaptions});
}
