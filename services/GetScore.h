#pragma once
// A control's way to the service's leaderboard screen, opened whether or not the local user has
// signed in (the screen itself says when there is nothing to show).

#include "platform/core/Component.h"

class GetScore : public engine::Component {
public:
    GetScore();

    void Leaderboard();
};
