#pragma once
// What the game scene must hold for the menu's texts and the NPC's conversation: every menu entry
// a caption goes to has the label it is written into; the dialogue window, its reply buttons and
// the reward panel stand where the dialogue finds them; the NPC carries its script and its trigger.

#include "platform/scene/ContentRules.h"

#include <vector>

void addDialogueContentRules(std::vector<engine::SceneRule>& rules);
