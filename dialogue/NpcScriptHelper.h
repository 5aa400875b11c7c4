#pragma once
// The verbs an NPC's conversation is written in: load the dialogue file of the player's dialogue
// language, show an NPC line, offer a reply leading to a node, close the set of replies, leave.
// A node shows its line, then its replies in slot order, then calls end() so that the next node's
// replies start again at slot 0.

#include "platform/core/Component.h"

class NpcScriptHelper : public engine::Component {
public:
    // Reads "Dialogues/Npc_" + the code of the dialogue language stored under
    // "LOCALIZATION_DIALOGUE" (0 when absent; a stored value outside the ten languages reads
    // the English file and is logged, rather than indexing past the table).
    void begin();
    // The reply slots start again at 0.
    void end();
    // Leaves the dialogue: raises DialogueEventManager::dialogueDisable.
    void exit();
    // Shows NPC line i.
    void npc(int i);
    // Offers reply line i, leading to node ii.
    void player(int i, int ii);
};
