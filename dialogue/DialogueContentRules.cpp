/*
 * Checks that the game scene holds the objects and bindings which the menu captions and the NPC's
 * conversation look up by position, and reports those out of place. addDialogueContentRules
 * appends three independent checks to the caller's list, each tied to the scene's name. A check
 * walks the objects under the world's roots, reads them without changing them and mostly goes on
 * after a finding, so one pass can list several faults. The child positions tested here repeat
 * those used by DialogueHelper and DialogueManagerHelper at run time, so both sides have to change
 * together.
 */
#include "dialogue/DialogueContentRules.h"

#include "dialogue/DialogueHelper.h"
#include "dialogue/DialogueManagerHelper.h"
#include "dialogue/GetButtonIndex.h"
#include "dialogue/NpcScript.h"
#include "dialogue/SetMenuParts.h"
#include "dungeon/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";

// Pairs child i of the menu with caption i and stops at the shorter of the two. With five children
// and three captions, children 0 to 2 are checked; the other two need no label, and surplus
// captions are not reported either.
void menuCaptions(engine::World& world, engine::ContentReport& report) {
    for (const auto& root : world.roots())
        for (SetMenuParts* parts : root->getComponentsInChildren<SetMenuParts>(true)) {
            const engine::GameObject& menu = parts->gameObject();
            // Each caption lands on the first child of an entry; a page panel with captions
            // of its own holds them the same way.
            for (std::size_t i = 0; i < menu.childCount() && i < parts->menuParts.size(); ++i) {
                const engine::GameObject& entry = *menu.child(i);
                // The count is tested first because child(0) is dereferenced right after it.
                if (entry.childCount() == 0 || !entry.child(0)->getComponent<engine::Text>())
                    report.add(engine::pathOf(entry), "takes caption " + std::to_string(i) +
                                                          " but its first child has no text");
            }
        }
}

// Takes null as "no label", so callers can pass the result of a child lookup straight in.
bool hasLabel(const engine::GameObject* o) {
    return o && o->getComponent<engine::Text>();
}

// Collects the components root by root. The pointers do not own anything, so use the list at once
// and do not keep it beyond the check.
template <class C>
std::vector<C*> everywhere(engine::World& world) {
    std::vector<C*> found;
    for (const auto& root : world.roots())
        for (C* c : root->getComponentsInChildren<C>(true))
            found.push_back(c);
    return found;
}

// The reply buttons: each at its slot, with its label, its click bound to its own
// GetNextDialogueNode; never more buttons than reply slots.
void replyButtons(const DialogueHelper& helper, engine::ContentReport& report) {
    const std::string window = engine::pathOf(helper.gameObject());
    const engine::GameObject* line = helper.npcReply.get();
    if (!line)
        report.add(window, "npcReply is not set");
    else if (!hasLabel(line->child(1)))
        report.add(engine::pathOf(*line), "shows the NPC's line on its child 1, which has no text");
    const engine::GameObject* replies = helper.playerReply.get();
    // Without the parent there are no buttons to walk, so this check ends here; a missing npcReply
    // above does not stop it.
    if (!replies) return report.add(window, "playerReply is not set");
    // The limit is taken from the array that stores the target nodes, so resizing that array moves
    // this rule with it.
    const std::size_t slots = DialogueHelper::nextNodeArray.size();
    if (replies->childCount() == 0 || replies->childCount() > slots)
        report.add(engine::pathOf(*replies), "holds " + std::to_string(replies->childCount()) +
                                                 " reply buttons; the dialogue has 1 to " +
                                                 std::to_string(slots) + " slots");
    // Runs over every button, even those beyond the slot limit, so a surplus button also gets its
    // own faults listed.
    for (std::size_t k = 0; k < replies->childCount(); ++k) {
        const engine::GameObject& button = *replies->child(k);
        const std::string at = engine::pathOf(button);
        if (!hasLabel(button.child(0))) report.add(at, "its child 0 has no text for the reply");
        if (!button.getComponent<GetButtonIndex>()) report.add(at, "has no GetButtonIndex");
        const auto* click = button.getComponent<engine::Button>();
        // One matching binding is enough, and others may stand beside it. The target must be this
        // very button: if button 2 is a copy whose click still points at button 0, it is reported
        // although the operation's name is right.
        const bool bound =
            click && std::any_of(click->onClick.begin(), click->onClick.end(), [&](const auto& b) {
                return b.target.get() == &button && b.operation == "GetNextDialogueNode";
            });
        if (!bound) report.add(at, "its click is not bound to its own GetNextDialogueNode");
    }
}

void dialogueWindow(engine::World& world, engine::ContentReport& report) {
    const auto managers = everywhere<DialogueManagerHelper>(world);
    // No return is needed: the loop below does nothing on an empty list, and the windows are still
    // checked after it.
    if (managers.empty()) report.add("GameScene", "has no DialogueManagerHelper; the NPC is mute");
    for (const DialogueManagerHelper* m : managers) {
        const engine::GameObject& ui = m->gameObject();
        const std::string at = engine::pathOf(ui);
        const engine::GameObject* window = ui.child(0);
        if (!window || !window->getComponent<DialogueHelper>())
            report.add(at, "its child 0 is not the dialogue window (a DialogueHelper)");
        const engine::GameObject* panel = ui.child(1);
        // The first test also guards the second, which would otherwise go through a null panel.
        if (!hasLabel(panel) || !hasLabel(panel->child(0)))
            report.add(at, "its child 1 is not the reward panel (a caption, and a label on its "
                           "child 0)");
        if (!m->pauseObject) report.add(at, "pauseObject is not set");
        if (!m->gameController) report.add(at, "gameController is not set");
        if (!m->playerBar) report.add(at, "playerBar is not set");
        if (!m->heroInformation) report.add(at, "heroInformation is not set");
    }
    // Windows are found by their component and not through a manager, so one that stands at the
    // wrong child position still has its buttons checked.
    for (const DialogueHelper* h : everywhere<DialogueHelper>(world))
        replyButtons(*h, report);
}

// The reply buttons send "DialogueNodes" to the dungeon manager's npcObject: the script and the
// trigger volume it listens on must be there.
void npcScript(engine::World& world, engine::ContentReport& report) {
    for (const GamePlayManager* gpm : everywhere<GamePlayManager>(world)) {
        const engine::GameObject* npc = gpm->npcObject.get();
        if (!npc) {
            report.add(engine::pathOf(gpm->gameObject()), "npcObject is not set");
            // The remaining tests read the NPC object, so this manager is left and the next one is
            // looked at.
            continue;
        }
        if (!npc->getComponent<NpcScript>())
            report.add(engine::pathOf(*npc), "is the dungeon manager's npcObject, which the reply "
                                             "buttons speak to, but has no NpcScript");
        const auto colliders = npc->getComponents<engine::Collider>();
        // none_of is true for an empty list, so an NPC with no collider at all is reported just
        // like one whose colliders are all solid.
        if (std::none_of(colliders.begin(), colliders.end(),
                         [](const engine::Collider* c) { return c->isTrigger; }))
            report.add(engine::pathOf(*npc), "has no trigger volume to open the conversation");
    }
}

} // namespace

void addDialogueContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "menu captions", menuCaptions});
    rules.push_back({kGameScene, "dialogue window", dialogueWindow});
    rules.push_back({kGameScene, "NPC script", npcScript});
}
