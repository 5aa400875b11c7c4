#pragma once
// The game controller on "GameManager": the resume step (Pause), leaving the game (Quit), the
// save of the live hero, and the channels the shield effect and the skill buttons listen on.
//
// The pause flag is true exactly while the menu ("MenuUi") is shown: it is set when the menu
// opens and cleared when it closes (see PauseFlag). The menu closes through CloseMenu, which calls
// Pause, so the game time always comes back to 1 when the player leaves the menu. On the desktop
// the menu key (Esc, the gamepad's Start) opens and closes the menu and Cancel (Esc, the
// gamepad's B) closes it; a request to close the window leaves through Quit, so the hero is saved.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class AdsManager;
class AudioManager;
class PlayerResurection;

namespace engine {
class AudioSource;
} // namespace engine

class GameController : public engine::Component {
public:
    using SkillButton1 = engine::Event<>;

    // True while the game stands paused in the menu.
    static bool pause;
    // The sound source of the main camera, found on the first frame.
    static engine::Ref<engine::AudioSource> audioListener;
    // Raised by nothing in the game; the skill buttons listen.
    static SkillButton1 ContinueUpdateSkillButton;
    // Raised by Pause; the shield effect listens.
    static SkillButton1 PauseShieldFX;
    // Raised by nothing in the game; the shield effect listens.
    static SkillButton1 ContinueShieldFX;
    // Raised by StopShieldFX.
    static SkillButton1 StopFX;

    // The sound banks on the same object, found on the first frame.
    engine::Ref<AudioManager> audioManager;
    // The reward-offer manager on the same object, found on the first frame.
    engine::Ref<AdsManager> ads;
    // Authored: the hero's resurrection component.
    engine::Ref<PlayerResurection> playerResurection;

    GameController();

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // The resume step: normal game speed, the pause sound, the hero saved, the shield effect
    // held, the enemies told to wait.
    void Pause();
    // Leaves the game: the menu sound, the hero saved, the application asked to quit.
    void Quit();
    // Stores the live hero under "GameSave"; a refused write shows the player a notice.
    static void PlayerSave();
    // Raises StopFX.
    static void StopShieldFX();

    // Shows the menu ("MenuUi") and hides the pause control ("Pause").
    void OpenMenu();
    // Hides the menu, shows the pause control again and resumes the game (Pause), with the
    // enemies of the hero's room back on him (ResumeRoomFight).
    void CloseMenu();
    // The resume step told every enemy to wait. When a panel over the game closes while the hero
    // still stands in his room, its enemies take up the fight again, as they do when he walks back
    // in; without this they would stand idle until he left the room and returned.
    static void ResumeRoomFight();

    // --- the end panel's decisions ---------------------------------------------------------------
    // The chance of resurrection, no roll while the shield is up: the hero's jesus and lucky,
    // at most 55 in 100. A failed roll saves, clears the boss bar of a boss, demon or arena
    // room, gives back one dungeon level on a demon level, and restarts from the entrance.
    static constexpr int kMostResurrectionChance = 55;
    // b true: the chance (above); b false: the sure resurrection, once until the dungeon state
    // is next initialised.
    void Exit(bool b);
    // Starts again from the entrance, without resurrection.
    void Repeat();
    // Closes the end panel; the hero comes back on the spot when b is true, else at the
    // entrance. Also the reward offer's resurrection.
    void Resurection(bool b);

    // Clears the statics; registered with engine::StaticState, so a fresh start (a test) does.
    static void ResetStatics();

private:
    AudioManager* sounds();
    void quitRequested();
    engine::GameObject* sceneObject(std::string_view name) const;
    bool pauseControlShown() const;
};
