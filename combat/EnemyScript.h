#pragma once
// An enemy's behaviour. For now it carries only the channel on which a slain boss or demon calls
// for its victory tune; the sound banks listen to it.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class EnemyScript : public engine::Component {
public:
    // Raised with the victory tune's index in the sound banks' winAudio bank.
    static engine::Event<int> WinAudioEvent;

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};
