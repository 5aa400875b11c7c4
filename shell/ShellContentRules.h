#pragma once
// What the game scene must hold for the shell's components: the objects they find by name, the
// menu's six pages and the entries its captions go to.

#include "platform/scene/ContentRules.h"

#include <vector>

void addShellContentRules(std::vector<engine::SceneRule>& rules);
