#pragma once
// The game controller on "GameManager". For now it carries the save of the live hero and the
// pause flag, which the other parts of the game read.

#include "platform/core/Component.h"

class GameController : public engine::Component {
public:
    // True while the game stands paused in the menu.
    static bool pause;

    // Stores the live hero under "GameSave".
    static void PlayerSave();

    // Clears the statics; registered with engine::StaticState, so a fresh start (a test) does.
    static void ResetStatics();
};
