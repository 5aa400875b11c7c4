#include "dungeon/DungeonContentRules.h"

#include "dungeon/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <functional>
#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";
// The NPC's child that shows a quest to take or to hand in.
constexpr std::size_t kQuestIndicatorChild = 4;

void dungeonState(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    auto* state = manager ? manager->getComponent<GamePlayManager>() : nullptr;
    if (!state) {
        report.add(kGameScene, "\"GameManager\" has no GamePlayManager");
        return;
    }
    engine::GameObject* npc = state->npc.get();
    if (!npc) {
        report.add("GameManager/GamePlayManager", "npc is not set");
        return;
    }
    if (npc->childCount() <= kQuestIndicatorChild)
        report.add(engine::pathOf(*npc), "has " + std::to_string(npc->childCount()) +
                                             " children; the quest indicator is child " +
                                             std::to_string(kQuestIndicatorChild));
}

bool anyTagged(const engine::GameObject& o, std::string_view tag) {
    if (o.compareTag(tag)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (anyTagged(*o.child(i), tag)) return true;
    return false;
}

void secretRoomGate(engine::World& world, engine::ContentReport& report) {
    for (const auto& root : world.roots())
        if (anyTagged(*root, "ondrak")) return;
    report.add(kGameScene, "has no object tagged \"ondrak\": the secret room cannot be reached");
}

} // namespace

void addDungeonContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "dungeon state and NPC", dungeonState});
    rules.push_back({kGameScene, "secret room gate", secretRoomGate});
}
