#pragma once
// The row of stars that shows how far the hero has come in the dungeon: one star per dungeon
// level reached, filled with the sprite of the dungeon cycle (gameLevel) he is in.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class SetStars : public engine::Component {
public:
    // The row, whose children are the star images in order.
    static engine::Ref<engine::GameObject> thisTransform;
    // 0: the empty star; 1, 2, 3: the stars of dungeon cycles 1, 2 and 3 and later.
    static std::vector<std::string> stars;

    // Authored on the scene; copied into `stars` when the row is created.
    std::vector<std::string> starsSprite;

    void onCreate() override;
    void start() override;

    // Redraws the row: the first dungeonLevel stars filled, the rest empty.
    static void Set();

    static void ResetStatics();
};
