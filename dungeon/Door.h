#pragma once
// A door between rooms, on the door's trigger volume. An ordinary door stays shut while the
// current room is uncleared and shows "!" to whoever walks into it; once the room is cleared it
// opens on contact. An arena door opens whatever the room holds. A hero holding keys opens a shut
// door by standing in it, one key spent. Every door closes when a new room becomes current
// (EnemyEvent::CloseDoor).
//
// The door model, with the "open" and "close" states, is the first child. A NavMeshGate on the
// door's object shuts the doorway for walkers while the door is shut and would not open at the
// hero's touch (its room not cleared, and not the arena's door): enemies and planned paths keep
// out of it then, and a route through a door that opens as the hero walks in stays open.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Animator;
class Collider;
class NavMeshGate;
class TextMesh;
} // namespace engine

class AudioManager;
class GameController;

class Door : public engine::Component {
public:
    // Shown on a door that stays shut because the room is not cleared yet.
    static constexpr const char* kShutMark = "!";

    // The controller of the door model (child 0), found when the door is created.
    engine::Ref<engine::Animator> animator;
    // Authored: the door opens without the room being cleared.
    bool isArenaDoor = false;
    bool open = false;
    // Authored: carries the 3D text shown on the door.
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::TextMesh> textMesh;
    // Found on "GameManager" when the door is created.
    engine::Ref<GameController> gameController;
    engine::Ref<AudioManager> audioManager;

    Door();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Plays the opening; callers test `open` first.
    void Open();
    // Closes an open door; a shut one stays as it is, silent.
    void Close();
    // Closes the door unless it leads into the arena.
    void CloseOldDoor();
    // Opens the door unless it is open already.
    void CheckDoor();

private:
    // The room lets this door open: it is cleared, or the door is the arena's.
    bool mayOpen() const;
    // Shuts or opens the doorway for walkers as the door and its room stand.
    void UpdateGate();
    void SetText(std::string text);

    engine::Ref<engine::NavMeshGate> gate_;
};
