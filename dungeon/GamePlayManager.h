#pragma once
// The dungeon manager on "GameManager". Its statics hold what the rest of the game needs to know
// about the room the hero is in (the current room's descriptor, how many enemies of each kind are
// alive, how far an arena wave has come); the component owns the progress slider of the game
// screen (boss or demon health, arena wave progress) and the NPC's quest indicator.
//
// The statics live for the whole run and are shared by every scene; nothing but Ini and the
// rooms, doors, enemies and teleporters that own a value changes them.

#include "dungeon/Level.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Slider;
class Text;
} // namespace engine

class GameController;
class StartGame;

class GamePlayManager : public engine::Component {
public:
    // The progress slider the timed sequences of UpdateValue move.
    static engine::Ref<engine::Slider> sliderStatic;
    // The current room.
    static Level level;
    // Enemies of each special kind alive in the current room.
    static std::int32_t archers;
    static std::int32_t monsteres;
    static std::int32_t lich;
    static std::int32_t boss;
    static std::int32_t demon;
    // Kills still needed to clear the current room.
    static std::int32_t leftEnemiesForDoor;
    // Kills in the current arena wave.
    static std::int32_t leftEnemiesArena;
    // The arena wave under way (the first is 0; -1 before it).
    static std::int32_t waveOfArena;
    // Enemies placed in the current arena wave.
    static std::int32_t checkAreneEnemys;
    // Enemies the current arena wave has.
    static std::int32_t enemysOfWave;
    // A room has been entered since the last Ini.
    static bool isLevel;
    // The hero stands inside a room's volume.
    static bool inside;
    // The sure resurrection may still be offered.
    static bool canResurection;
    // A teleport is under way (until a second after arrival).
    static bool inTeleport;
    // The NPC's quest indicator.
    static engine::Ref<engine::GameObject> npcIndicator;
    // The NPC, for the dialogue's reply buttons.
    static engine::Ref<engine::GameObject> staticNpcObject;
    // Kept with the dungeon state; nothing uses them.
    static std::int32_t countDoor;
    static bool isDoorOpen;
    static bool isBerserk;

    // Authored on the scene.
    // The progress slider; its value runs from 0 to 1.
    engine::Ref<engine::Slider> slider;
    // The image beside the slider.
    engine::Ref<engine::Image> sliderIcon;
    // Sprite resources for the slider's icon: 0 arena, 1 boss, 2 demon.
    std::vector<std::string> sliderIcons;
    // A text label; no operation uses it.
    engine::Ref<engine::Text> textCurrentLevel;
    // The doors of the dungeon; no operation uses them.
    std::vector<engine::Ref<engine::GameObject>> doors;
    // 0: the teleporter shown when a boss room is cleared; 1: the one shown when the demon dies.
    std::vector<engine::Ref<engine::GameObject>> teleports;
    // The NPC's transform; its child at position 4 is the quest indicator.
    engine::Ref<engine::GameObject> npc;
    // The NPC.
    engine::Ref<engine::GameObject> npcObject;
    // The hero and the camera rig.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> cameras;
    // The arena wave panel.
    engine::Ref<engine::GameObject> arenaInfo;

    // Found on the same object when the manager is created.
    engine::Ref<GameController> gameController;
    engine::Ref<StartGame> startGame;

    GamePlayManager();
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Resets the dungeon state for a fresh start: the first room entered afterwards finds
    // isLevel false and sets everything else.
    static void Ini();
    // Shows the NPC's quest indicator while no quest has been taken, or while the current quest
    // ("QUEST_<n>" for n = "QUEST_COUNT") stands at 2; hides it otherwise.
    static void SetNpcIndicator();
    // A timed sequence that eases the progress slider to `value` over half a second of game time;
    // the caller starts it on itself. Sequences are never cancelled: when several run at once the
    // one that finishes last leaves its value.
    static engine::Routine UpdateValue(float value);
    // Shows the slider with icon `i` and fills it, or (on false) hides it and empties it.
    void SetBossSlider(bool on, int i);

    // Arena waves. Starts the next wave: its kills and placements start from 0, its size grows
    // by two per wave, and its enemy table is the wave's.
    static void Arenalevel();

    // Teleporters and the arena waves.
    // The hero's start point, where leaving the arena puts him.
    static constexpr engine::Vec3 kStartPoint{2, 0, 10};
    // Switches teleporter `i` on (0 when a boss room is won, 1 when the demon dies) and lights it.
    void ActivateTeleport(int i);
    // An arena wave is destroyed: the game stops on the arena panel, which offers the next wave
    // (ContinueArena) or the way out (ExitArena).
    void EndOfArenaWave();
    // The panel's "next wave": the enemies of the new wave come in.
    void ContinueArena();
    // The panel's way out: the hero goes back to the start point and the dungeon starts afresh.
    void ExitArena();
    // Eases the slider to the share of the current wave still alive.
    void UpdateArenaSlider();

    // Puts every static back to its start value; registered with engine::StaticState.
    static void ResetStatics();
};
