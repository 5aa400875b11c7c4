#pragma once
// The channels between the NPC script and the dialogue window: a conversation opens, closes, or
// pays the hero.

#include "dialogue/DialogueReward.h"
#include "platform/core/Event.h"

class DialogueEventManager {
public:
    using DialogueEvent = engine::Event<>;
    using RewardEvent = engine::Event<::DialogueReward>;

    // Something entered the NPC's talk zone: the window opens.
    static DialogueEvent dialogueEnable;
    // The conversation reached its leave node: the window closes.
    static DialogueEvent dialogueDisable;
    // A node of the script pays the hero.
    static RewardEvent dialogueReward;

    static void DialogueEnable();
    static void DialogueDisable();
    static void DialogueReward(::DialogueReward reward);

    // Empties the channels; registered with engine::StaticState.
    static void ResetStatics();
};
