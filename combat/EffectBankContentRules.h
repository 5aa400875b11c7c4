#pragma once
// What --check-content checks of the effect banks in the game scene: every room's enemy group and
// the hero hold an effect at each position the combat code plays, so no blow, skill or death
// goes without its burst.

#include "platform/scene/ContentRules.h"

#include <vector>

void addEffectBankContentRules(std::vector<engine::SceneRule>& rules);
