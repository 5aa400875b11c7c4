/*
 * Holds the three static conversation channels and forwards each call to the subscribers of its
 * channel, so sender and receiver need no reference to each other.
 */
#include "dialogue/DialogueEventManager.h"

#include "platform/core/StaticState.h"

DialogueEventManager::DialogueEvent DialogueEventManager::dialogueEnable;
DialogueEventManager::DialogueEvent DialogueEventManager::dialogueDisable;
DialogueEventManager::RewardEvent DialogueEventManager::dialogueReward;

namespace {
const engine::StaticReset dialogueEventStatics{"DialogueEventManager", engine::StaticScope::program,
                                               &DialogueEventManager::ResetStatics};
} // namespace

void DialogueEventManager::DialogueEnable() {
    dialogueEnable.raise();
}

void DialogueEventManager::DialogueDisable() {
    dialogueDisable.raise();
}

void DialogueEventManager::DialogueReward(::DialogueReward reward) {
    dialogueReward.raise(reward);
}

// Subscribers are dropped as well, so a component that outlives the reset has to subscribe again
// to hear anything.
void DialogueEventManager::ResetStatics() {
    dialogueEnable.clear();
    dialogueDisable.clear();
    dialogueReward.clear();
}
