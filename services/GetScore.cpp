/*
 * Answers the "Leaderboard" message by calling the current social service directly, keeping no
 * state.
 */
#include "services/GetScore.h"

#include "platform/social/SocialService.h"

GetScore::GetScore() {
    onMessage("Leaderboard", &GetScore::Leaderboard);
}

void GetScore::Leaderboard() {
    engine::SocialService::current().showLeaderboard();
}
