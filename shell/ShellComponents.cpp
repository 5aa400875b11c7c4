/*
 * Tells the scene loader which shell components exist, the name each goes by and the members a
 * scene can fill in. Each add call ties a class to a string, and the field calls chained to it tie
 * members to descriptions of what to author. No component is created here. References that a
 * component finds for itself, such as Menu::audioManager, are not offered as fields. The
 * AudioManager descriptions number the clips that the sound bank rule in
 * shell/ShellContentRules.cpp also counts on, so a change to a bank's indices touches both places.
 */
#include "shell/ShellComponents.h"

#include "combat/MainInput.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchPad.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/AudioManager.h"
#include "shell/ChangeMusicVolume.h"
#include "shell/ChangeSensJoyctic.h"
#include "shell/DeadInfo.h"
#include "shell/EndGame.h"
#include "shell/First.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"
#include "shell/LanguageSwitch.h"
#include "shell/Menu.h"
#include "shell/PauseFlag.h"
#include "shell/PlayerResurection.h"
#include "shell/ReturnGate.h"
#include "shell/StartGame.h"
#include "shell/Traning.h"

// Members are named as template arguments, so renaming one without changing it here stops the
// build. The quoted component names and the descriptions are free text: they stay as they are when
// a class, a constant or a behaviour changes, and have to be kept in step by hand.
void registerShellComponents(engine::ComponentRegistry& registry) {
    registry.add<LanguageSwitch>("LanguageSwitch")
        .field<&LanguageSwitch::label>("Path of the label that names the menu language in use.")
        .field<&LanguageSwitch::scene>("Scene opened again in the new language.");
    // The member starts as ReturnGate::kGameScene, so the gate has a destination before an
    // authored value replaces it. ReturnGate passes the string to loadScene without checking it.
    registry.add<ReturnGate>("ReturnGate")
        .field<&ReturnGate::scene>("Scene the secret room's way out loads.");
    registry.add<First>("First")
        .field<&First::first>("Sound played once when the first-launch intro begins.")
        .field<&First::slider>("Path of the loading bar; follows the game scene's load, 0 to 1.")
        .field<&First::Splash>("Path of the splash, shown when the first-launch intro begins.")
        .field<&First::IntroVideo>("Path of the intro, shown with the splash.");
    // The 2 s in the description repeats StartGame::kOpeningSeconds and must follow it. StartGame
    // tests both references before use, so a scene without a pause control still gets both calls
    // of Pause.
    registry.add<StartGame>("StartGame")
        .field<&StartGame::gameController>("Path of the object with the game controller.")
        .field<&StartGame::pauseObject>("Path of the pause control, hidden for the first 2 s.");
    // The two sticks are references to Image components, because SetExpert changes their colour,
    // while the two hints are whole objects that it shows and hides. The fourth child in the
    // bonusObject text is Traning::kWelcomeLabel, index 3 counted from zero. Empty references are
    // skipped one by one, so a scene can leave out a hint or a stick and keep the rest of the
    // welcome. The pause control is hidden by the opening as well, whatever greetOnStart says;
    // that flag is false unless authored.
    registry.add<Traning>("Traning")
        .field<&Traning::leftStick>("Path of the movement stick's image, tinted while highlighted.")
        .field<&Traning::rightStick>("Path of the camera stick's image, tinted while highlighted.")
        .field<&Traning::leftImage>("Path of the movement stick's hint, shown while highlighted.")
        .field<&Traning::rightImage>("Path of the camera stick's hint, shown while highlighted.")
        .field<&Traning::bonusObject>(
            "Path of the welcome panel; its fourth child carries the welcome text.")
        .field<&Traning::adButton>("Path of the control that offers the larger bonus.")
        .field<&Traning::gameController>("Path of the object with the game controller.")
        .field<&Traning::pauseObject>("Path of the pause control, hidden during the welcome.")
        .field<&Traning::greetOnStart>("Starts the welcome with the sticks on the first frame.");
    registry.add<GameController>("GameController")
        .field<&GameController::playerResurection>(
            "Path of the hero (its PlayerResurection), brought back by the end panel.");
    // The end panel "EndGame" and the hero's ways back from it.
    registry.add<EndGame>("EndGame")
        .field<&EndGame::medalPlayer>("Path of the label showing the run's score.")
        .field<&EndGame::resurectionPercent>("Path of the label showing the resurrection chance.")
        .field<&EndGame::resurection100>(
            "Path of the sure-resurrection group; the second child of its first child is shown "
            "with it.")
        .field<&EndGame::text>(
            "Path of the chance caption; its authored text is the second language's.")
        .field<&EndGame::gameController>("Path of the object with the game controller.");
    registry.add<DeadInfo>("DeadInfo")
        .field<&DeadInfo::r>("The death text in Russian.")
        .field<&DeadInfo::e>("The death text in the second menu language.")
        .field<&DeadInfo::info>("Path of the label the death text goes into.");
    // The camera rig is the one reference to author. PlayerResurection takes its PlayerManager
    // from its own object when created, so the two components belong on the same object. With no
    // rig given, a restart moves the hero alone.
    registry.add<PlayerResurection>("PlayerResurection")
        .field<&PlayerResurection::cameras>(
            "Path of the camera rig, put back at the entrance with the hero.");
    // The order of stateMenu matters: StateButtons(2) shows the third entry and hides the others,
    // and an index outside the list hides them all. An empty entry is skipped but still takes up
    // its index. The order of menuButtons does not matter, since Menu::start shows every one of
    // them.
    registry.add<Menu>("Menu")
        .field<&Menu::menuButtons>("Paths of the menu's buttons, shown on its first frame.")
        .field<&Menu::stateMenu>("Paths of the menu's states; StateButtons shows one of them.");
    // Has no fields to author. Its pages are the direct children of its object, and the menu page
    // rule compares their number with InfoPanel::kPages.
    registry.add<InfoPanel>("InfoPanel");
    // On "MenuUi"; the menu adds it when the scene does not.
    registry.add<PauseFlag>("PauseFlag");

    // The sound banks on "GameManager": arrays of sound paths, played as one-shots on the
    // object's AudioSource.
    registry.add<AudioManager>("AudioManager")
        .field<&AudioManager::commonSceneAudio>("0: teleporter arrival.")
        .field<&AudioManager::commonEnemySound>("0: gold from a killed enemy; 2: a ranged shot.")
        .field<&AudioManager::swordMagicDamage>(
            "By the blow's element: fire, ice, electricity, death.")
        .field<&AudioManager::simpleDamage>("Any entry, at random: an enemy is hit.")
        .field<&AudioManager::doorAudio>("0: a door opens; 1: a door closes.")
        .field<&AudioManager::itemAudio>("0: a chest opens; 1: a bat flies out; 2: gold pours out.")
        .field<&AudioManager::menuAudio>(
            "0: a menu choice; 1: a purchase or sale; 2: pause; 3: a sword equipped.")
        .field<&AudioManager::winAudio>(
            "0: level-up; 1: a boss slain, an artifact offered or paid; 2: the demon slain; 3: the "
            "hero dies.")
        .field<&AudioManager::playerSkills>("By the skill's number, 0 to 4.")
        .field<&AudioManager::playerSlash>(
            "0: a plain slash; 1 to 4: fire, ice, electricity, death.")
        .field<&AudioManager::playerHits>("Any entry, at random: the hero is hit.")
        .field<&AudioManager::playerCommonAudio>(
            "1: death; 2: resurrection; 3: a skill starts; 4: a swing; 5: a blow avoided; 6: a "
            "crystal picked up.")
        .field<&AudioManager::playerSteps>("Any entry, at random: a footstep.");

    // The audio settings panel; its parent (the settings page) is hidden when it is created.
    registry.add<ChangeMusicVolume>("ChangeMusicVolume")
        .field<&ChangeMusicVolume::audioSourceMusic>("Path of the music's sound source.")
        .field<&ChangeMusicVolume::audioSourceSound>("Path of the effects' sound source.")
        .field<&ChangeMusicVolume::sliderMusic>(
            "Path of the music volume slider (0 to 1); its fourth child is the value label.")
        .field<&ChangeMusicVolume::sliderSound>(
            "Path of the effects volume slider (0 to 1); its fourth child is the value label.")
        .field<&ChangeMusicVolume::sliderPad>(
            "Path of the pad sensitivity slider, also the hero's turning speed; its fourth child "
            "is the value label.")
        .field<&ChangeMusicVolume::toggleMute>("Path of the mute toggle.")
        .field<&ChangeMusicVolume::bloom>("Path of the bloom toggle.")
        .field<&ChangeMusicVolume::mainInput>("Path of the hero (its MainInput).")
        .field<&ChangeMusicVolume::camerA>("Path of the camera carrying the Bloom effect.")
        .field<&ChangeMusicVolume::pad>("Path of the camera touch pad; not used by this panel.");

    // The control settings panel: the camera pad's sensitivity.
    registry.add<ChangeSensJoyctic>("ChangeSensJoyctic")
        .field<&ChangeSensJoyctic::pad>("Path of the camera touch pad.")
        .field<&ChangeSensJoyctic::slider>(
            "Path of the sensitivity slider; its fourth child is the value label.");
}
