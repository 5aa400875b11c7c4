#pragma once
// A teleporter, on its trigger volume. In a cleared room it carries whoever steps in to the next
// part of the dungeon after `timeDelay` seconds: the room's enemies, doors and chests are put
// away, the dungeon state starts afresh, the hero's dungeon and game levels move on, quest steps
// are completed and the hero is saved. In a room not yet cleared it is a trap: each entry deals
// a 4000 fire blow to the hero.
//
// The dungeon manager switches a teleporter on when its room is won (ActivateTeleport); it then
// glows and hums (EnableTeleport).

#include "combat/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class ParticleEffect;
} // namespace engine

class AudioManager;
class PlayerManager;

class Teleporter : public engine::Component {
public:
    // The blow a teleporter deals in a room that is not cleared.
    static constexpr Damage kTrapBlow{4000, 1, 4000, 0, false, false, 0};
    // Seconds the hero stays "in teleport" after arriving.
    static constexpr float kArrivalSeconds = 1;
    // Game-level cycles beyond the first wrap their dungeon level here.
    static constexpr std::int32_t kDungeonLevels = 4;
    // The quest count at which the second arrival point is used.
    static constexpr std::int32_t kSecondArrivalQuest = 5;

    // Authored.
    // Seconds from stepping in to arriving.
    float timeDelay = 0;
    // The last teleporter of a game level: it starts the next game level.
    bool last = false;
    // Arrival points: 0 the usual one, 1 the one used while the quest count is 5.
    std::vector<engine::Ref<engine::GameObject>> targetTeleport;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> cameraSystem;
    // The teleporter's glow.
    engine::Ref<engine::ParticleEffect> teleFX;

    // Found on the first frame: the hero's hub and the sound banks on "GameManager".
    engine::Ref<PlayerManager> playerManager;
    engine::Ref<AudioManager> audioManager;

    Teleporter();

    void start() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Switches the glow on and sets the teleporter's hum looping on the sound banks' source.
    void EnableTeleport();
    // The teleport, a timed sequence in game time; one per collider that steps in.
    engine::Routine Teleport();

private:
    void findParts();
    // The hero's dungeon level, game level and quest keys after the move; returns the arrival.
    engine::GameObject* advanceLevels();
    // Puts the hero on `target`, facing its way, and the camera rig with him.
    void moveHeroTo(const engine::GameObject& target);

    bool glowing_ = false;
    // Teleports between their start and their end; the hero is "in teleport" while any runs.
    int underWay_ = 0;
};
