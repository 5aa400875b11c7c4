#pragma once
// What the game scene must hold for the reward offers, the welcome and the leaderboard: the offer
// panel's parts by child position, the welcome panel's text label, the social object with its
// score label, and social settings that name a leaderboard and the ten achievements.

#include "platform/scene/ContentRules.h"

#include <vector>

void addServicesContentRules(std::vector<engine::SceneRule>& rules);
