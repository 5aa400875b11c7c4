#pragma once
// The welcome of a new hero: it can highlight the two on-screen sticks with their hint pictures,
// show the welcome panel with a starting gold bonus, and turn that bonus into a larger reward
// offer. Whether the welcome has run is the hero's `firstStart` setting, so it runs once per hero.
//
// On its first frame the component also plays the opening: the game resumes and the pause
// control stays hidden for 2 s. With `greetOnStart` set it starts the welcome with the sticks
// (StartTrain) at the same time, so a new hero is greeted as the game scene opens.
//
// The welcome panel (`bonusObject`) carries the welcome text on its fourth child. Its take
// control pays the bonus and closes the panel (GetBonusGold, CloseBonus), so the bonus is paid
// once per press of a shown panel and never again from a panel the player has left. Its second
// control turns the bonus into the larger offer (GetDublleBonus); `adButton` is that control's
// reward badge, which the welcome hides.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Image;
}

class GameController;

class Traning : public engine::Component {
public:
    // How long the opening and the welcome wait, in seconds of game time.
    static constexpr float kWaitSeconds = 2;
    static constexpr std::int32_t kBonusGold = 1000;
    static constexpr std::int32_t kDoubleBonusGold = 10000;
    // The welcome panel's child that carries the welcome text.
    static constexpr std::size_t kWelcomeLabel = 3;
    static constexpr std::string_view kWelcomeRussian =
        "Подземелье приветсвует тебя! Самое главное - золото! Ищи, собирай и меняй золото на "
        "кристаллы для улучшения персонажа!";
    static constexpr std::string_view kWelcomeSecond = "ﻚﻠﺗﺎﻘﻣ ﺮﻳﻮﻄﺘﻟ ﺐﻫﺬﻟﺍ ﻊﻤﺟﺍ ﻭ ﺚﺤﺑﺃ";

    // Authored on the scene.
    engine::Ref<engine::Image> leftStick;
    engine::Ref<engine::Image> rightStick;
    engine::Ref<engine::GameObject> leftImage;
    engine::Ref<engine::GameObject> rightImage;
    engine::Ref<engine::GameObject> bonusObject;
    engine::Ref<engine::GameObject> adButton;
    engine::Ref<GameController> gameController;
    engine::Ref<engine::GameObject> pauseObject;
    // Starts StartTrain on the first frame.
    bool greetOnStart = false;

    Traning();

    void start() override;

    // Highlights the sticks and shows their hints (true), or returns them to normal (false).
    void SetExpert(bool b);
    // Pays the starting bonus: 1000 gold.
    void GetBonusGold();
    // Turns the starting bonus into a reward offer of 10000 gold.
    void GetDublleBonus();
    // Closes the welcome panel.
    void CloseBonus();

    // The two welcomes: the panel alone, or the panel after 2 s of highlighted sticks.
    engine::Routine Training();
    engine::Routine StartTrain();
    engine::Routine Opening();

private:
    void runTraining();
    void runStartTrain();
    void resume();
    void showPauseControl(bool shown);
    void showWelcome();
    bool firstStart() const;
    void markStarted();
};
