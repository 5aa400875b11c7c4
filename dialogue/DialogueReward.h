#pragma once
// One payment of the NPC: a kind and, for gold and experience, an amount.

#include <cstdint>

struct DialogueReward {
    enum class Reward : std::int32_t {
        SWORD = 0, // the next sword of the sword list
        ART = 1,   // a random artifact
        GOLD = 2,  // valueReward gold
        EXP = 3,   // valueReward experience
    };

    Reward reward = Reward::SWORD;
    std::int32_t valueReward = 0;

    DialogueReward() = default;
    explicit DialogueReward(Reward kind) : reward(kind) {}
    DialogueReward(Reward kind, std::int32_t value) : reward(kind), valueReward(value) {}
};
