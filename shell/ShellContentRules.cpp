#include "shell/ShellContentRules.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"

#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";

void namedObjects(engine::World& world, engine::ContentReport& report) {
    // The components reach these by name, so a renamed one fails silently in play.
    for (const char* name : {"GameManager", "player", "EndGame", "GameUI", "MenuUi", "Pause"})
        if (!engine::findRoot(world, name))
            report.add(kGameScene, std::string("has no object named \"") + name + "\"");
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    if (manager && !manager->getComponent<GameController>())
        report.add(kGameScene, "\"GameManager\" has no GameController");
}

void menuPages(engine::World& world, engine::ContentReport& report) {
    std::vector<InfoPanel*> panels;
    for (const auto& root : world.roots())
        for (InfoPanel* p : root->getComponentsInChildren<InfoPanel>(true))
            panels.push_back(p);
    if (panels.empty()) report.add(kGameScene, "has no menu page panel (InfoPanel)");
    for (InfoPanel* panel : panels)
        if (panel->gameObject().childCount() != static_cast<std::size_t>(InfoPanel::kPages))
            report.add(engine::pathOf(panel->gameObject()),
                       "has " + std::to_string(panel->gameObject().childCount()) +
                           " pages; the menu switches " + std::to_string(InfoPanel::kPages));
}

} // namespace

void addShellContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "objects found by name", namedObjects});
    rules.push_back({kGameScene, "menu pages", menuPages});
}
