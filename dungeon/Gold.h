#pragma once
// Loose gold lying in the dungeon: each time the hero walks into it, it pays him 50 to 59 gold
// (doubled from a miner value of 100 on) and shows the amount on a floating label. The heap stays
// where it is, so every later visit pays again.

#include "platform/core/Component.h"
#include "platform/scene/PrefabRef.h"

#include <cstdint>

class CharactersClass;

class Gold : public engine::Component {
public:
    // Authored: the template of the floating label ("Dungeon/GoldLabel").
    engine::PrefabRef goldLable;
    // The last amount paid.
    std::int32_t goldInformation = 0;

    Gold();
    void onTriggerEnter(engine::Collider& other) override;

    // Sets goldInformation.
    void GoldInformation(std::int32_t value);

    // What a pickup pays for a draw of 50 to 59.
    static std::int32_t Pickup(const CharactersClass& hero, std::int32_t draw);

private:
    void ShowLabel(std::int32_t amount);
};
