#pragma once
// An enemy's behaviour. For now it carries the enemy kinds and the channel on which a slain boss
// or demon calls for its victory tune; the sound banks listen to it.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"

#include <array>
#include <cstdint>
#include <string_view>

class EnemyScript : public engine::Component {
public:
    // The kind of an enemy: picks its base statistics (EnemyClass) and its ways of fighting and
    // dying.
    enum class EnemyType : std::int32_t {
        skelet = 0,
        archer = 1,
        monster = 2,
        lich = 3,
        boss = 4,
        demon = 5,
    };

    // Raised with the victory tune's index in the sound banks' winAudio bank.
    static engine::Event<int> WinAudioEvent;

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};

template <>
struct engine::EnumNames<EnemyScript::EnemyType> {
    static constexpr std::array<std::string_view, 6> names = {"skelet", "archer", "monster",
                                                              "lich",   "boss",   "demon"};
};
