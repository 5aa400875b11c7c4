#include "dungeon/DungeonContentRules.h"

#include "combat/EnemyManager.h"
#include "dungeon/Chest.h"
#include "dungeon/ChestModel.h"
#include "dungeon/Door.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Teleporter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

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

// A chest finds its three models and its heap of coins by child position, plays "open",
// "close" and "Shake" on the model of its type, and hears its reward moment through that model.
void chestLayout(engine::World& world, engine::ContentReport& report) {
    constexpr std::size_t kModels = 3;
    constexpr std::size_t kGoldPlane = 6;
    for (Chest* chest : world.findComponents<Chest>(true)) {
        const engine::GameObject& object = chest->gameObject();
        const std::string where = engine::pathOf(object);
        if (object.childCount() <= kGoldPlane) {
            report.add(where, "has " + std::to_string(object.childCount()) +
                                  " children; a chest has its models at 0-2 and its coins at 6");
            continue;
        }
        for (std::size_t i = 0; i < kModels; ++i) {
            const engine::GameObject& model = *object.child(i);
            const engine::Animator* animator = model.getComponent<engine::Animator>();
            const engine::AnimatorController* controller =
                animator ? animator->controllerData() : nullptr;
            if (!controller) {
                report.add(engine::pathOf(model), "a chest model needs an animation controller");
                continue;
            }
            for (const char* state : {"open", "close", "Shake"})
                if (controller->findState(state) < 0)
                    report.add(engine::pathOf(model),
                               std::string("its controller has no state \"") + state + "\"");
            if (!model.getComponent<ChestModel>())
                report.add(engine::pathOf(model),
                           "has no ChestModel to pass the opening's CheckBonus to the chest");
        }
        if (chest->chestType == Chest::ChestType::ChestWood && !chest->bat)
            report.add(where + "/Chest", "bat is not set: a wooden chest's bad draw releases it");
    }
}

// Doors play "open" and "close" on their first child and write their mark into the indicator's
// 3D text; teleporters need somewhere to send the hero; the arena panel's words go to child 0 of
// child 0.
void passages(engine::World& world, engine::ContentReport& report) {
    for (Door* door : world.findComponents<Door>(true)) {
        const engine::GameObject& object = door->gameObject();
        const engine::GameObject* model = object.child(0);
        const engine::Animator* animator =
            model ? model->getComponent<engine::Animator>() : nullptr;
        const engine::AnimatorController* controller =
            animator ? animator->controllerData() : nullptr;
        if (!controller) {
            report.add(engine::pathOf(object),
                       "a door's first child needs an animation controller");
        } else {
            for (const char* state : {"open", "close"})
                if (controller->findState(state) < 0)
                    report.add(engine::pathOf(*model),
                               std::string("its controller has no state \"") + state + "\"");
        }
        const engine::GameObject* mark = door->indicator.get();
        if (!mark || !mark->getComponent<engine::TextMesh>())
            report.add(engine::pathOf(object) + "/Door",
                       "indicator needs a 3D text to show \"!\" on");
    }
    for (Teleporter* teleporter : world.findComponents<Teleporter>(true)) {
        const std::string where = engine::pathOf(teleporter->gameObject()) + "/Teleporter";
        if (teleporter->targetTeleport.empty() || !teleporter->targetTeleport[0])
            report.add(where, "targetTeleport has no arrival point");
        if (!teleporter->player) report.add(where, "player is not set");
    }
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    const auto* state = manager ? manager->getComponent<GamePlayManager>() : nullptr;
    if (!state) return;
    for (std::size_t i = 0; i < state->teleports.size(); ++i) {
        const engine::GameObject* t = state->teleports[i].get();
        if (!t || !t->getComponent<Teleporter>())
            report.add("GameManager/GamePlayManager",
                       "teleports[" + std::to_string(i) + "] is not a teleporter");
    }
    const engine::GameObject* panel = state->arenaInfo.get();
    const engine::GameObject* frame = panel ? panel->child(0) : nullptr;
    const engine::GameObject* line = frame ? frame->child(0) : nullptr;
    if (!line || !line->getComponent<engine::Text>())
        report.add("GameManager/GamePlayManager",
                   "arenaInfo needs a text label at child 0 of its child 0");
}

// What an enemy drops must be a chest that waits hidden and vanishes again: a steampunk or skull
// chest. A wooden one would stay in the room for good; anything else shows nothing to open.
void droppedChests(engine::World& world, engine::ContentReport& report) {
    for (const EnemyManager* group : world.findComponents<EnemyManager>(true))
        for (std::size_t i = 0; i < group->chestBoss.size(); ++i) {
            const engine::GameObject* object = group->chestBoss[i].get();
            const Chest* chest = object ? object->getComponent<Chest>() : nullptr;
            const std::string where = engine::pathOf(group->gameObject()) +
                                      "/EnemyManager: chestBoss[" + std::to_string(i) + "]";
            if (!chest)
                report.add(where, "is not a chest");
            else if (chest->chestType == Chest::ChestType::ChestWood)
                report.add(where, "is a wooden chest; an enemy drops a steampunk or skull chest");
        }
}

} // namespace

void addDungeonContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "dungeon state and NPC", dungeonState});
    rules.push_back({kGameScene, "secret room gate", secretRoomGate});
    rules.push_back({kGameScene, "chest layout", chestLayout});
    rules.push_back({kGameScene, "doors, teleporters and the arena panel", passages});
    rules.push_back({kGameScene, "dropped chests", droppedChests});
}
