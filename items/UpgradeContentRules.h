#pragma once
// What --check-content checks of the upgrade page, the gem shop and the end panel in the game
// scene: the layouts their components address by child position, and offer rows that sell at the
// price their page colours them by.

#include "platform/scene/ContentRules.h"

#include <vector>

void addUpgradeContentRules(std::vector<engine::SceneRule>& rules);
