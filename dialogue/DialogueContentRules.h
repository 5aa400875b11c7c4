#pragma once
// What the game scene must hold for the menu's texts: every menu entry a caption goes to has the
// label it is written into.

#include "platform/scene/ContentRules.h"

#include <vector>

void addDialogueContentRules(std::vector<engine::SceneRule>& rules);
