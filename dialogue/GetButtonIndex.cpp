/*
 * Turns a click on a reply button into the next node number: the hide event goes out, the button's
 * sibling position picks an entry of DialogueHelper::nextNodeArray, and that entry is sent to the
 * NPC as a message.
 */
#include "dialogue/GetButtonIndex.h"

#include "dialogue/DialogueHelper.h"
#include "dungeon/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

GetButtonIndex::HideReplys GetButtonIndex::HideReplysEvent;

namespace {
const engine::StaticReset buttonStatics{"GetButtonIndex", engine::StaticScope::program,
                                        &GetButtonIndex::ResetStatics};
} // namespace

GetButtonIndex::GetButtonIndex() {
    onMessage("GetNextDialogueNode", &GetButtonIndex::GetNextDialogueNode);
}

void GetButtonIndex::GetNextDialogueNode() {
    HideReplysEvent.raise();
    const int slot = gameObject().siblingIndex();
    // Sibling positions come from the scene and may not match the array, so both ends are checked
    // before indexing; with four slots, position 4 is rejected.
    if (slot < 0 || slot >= static_cast<int>(DialogueHelper::nextNodeArray.size())) {
        engine::Log::warning("dialogue: reply button \"", gameObject().name(), "\" stands at ",
                             slot, "; there are only ", DialogueHelper::nextNodeArray.size(),
                             " reply slots");
        return;
    }
    const int node = DialogueHelper::nextNodeArray[static_cast<std::size_t>(slot)];
    if (engine::GameObject* npc = GamePlayManager::staticNpcObject.get())
        npc->sendMessage("DialogueNodes", node);
}

void GetButtonIndex::ResetStatics() {
    HideReplysEvent.clear();
}
