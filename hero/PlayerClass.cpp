/*
 * Builds a new hero's record and holds the level-up step that the constructor and every later
 * level-up share.
 */
#include "hero/PlayerClass.h"

#include <cstdint>

PlayerClass::PlayerClass(std::string n) {
    name = std::move(n);
    experiencePointBonus = 5;
    playerLevel = 0;
    gold = 0;
    keys = 0;
    score = 0;
    experience = 0;
    experiencePoint = 0;
    currentExperience = 0;
    level = 1;
    settings.mute = false;
    settings.music = 0.5f;
    settings.sound = 0.5f;
    settings.joystick = 1.0f;
    settings.firstStart = true;
    CreateCharacteristicList();
    // Runs an ordinary level-up from level 0 with 0 needed, so those two fields must be zero
    // beforehand.
    SetExperience();
}

// The amount needed builds on the previous one: 1150 at level 1, 3450 at level 2, 6900 at level 3.
void PlayerClass::SetExperience() {
    std::int32_t l = playerLevel;
    playerLevel = l + 1;
    std::int32_t reached = l + 1;
    if (reached == 2 || reached == 4 || reached == 6 || reached == 10 || reached == 15)
        ++cellArtifactes;
    // Wrapping 32-bit arithmetic, as the rest of the game's numbers.
    experience = static_cast<std::int32_t>(static_cast<std::uint32_t>(experience) +
                                           static_cast<std::uint32_t>(reached) * 1150u);
}
