#pragma once
// A reply button of the dialogue window. Its click (bound to GetNextDialogueNode in the scene)
// hides every reply and hands the node its slot leads to to the NPC script, through the message
// "DialogueNodes" to the NPC (GamePlayManager::staticNpcObject). The slot is the button's
// position among its siblings.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GetButtonIndex : public engine::Component {
public:
    using HideReplys = engine::Event<>;
    // Raised first on every click: all reply buttons disappear.
    static HideReplys HideReplysEvent;

    GetButtonIndex();

    void GetNextDialogueNode();

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};
