#pragma once
// What the game scene must hold for the dungeon's components: the dungeon state on the game
// manager, the NPC with its quest indicator where the code looks for it, and the gate to the
// secret room.

#include "platform/scene/ContentRules.h"

#include <vector>

void addDungeonContentRules(std::vector<engine::SceneRule>& rules);
