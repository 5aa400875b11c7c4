#pragma once
// The end panel, the scene object "EndGame": shown when the hero dies, it shows the run's score,
// the hero's resurrection chance, and (while the dungeon allows it once more and a network is
// there) the offer of a sure resurrection. Its controls call the game controller's Exit and
// Repeat.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string_view>

namespace engine {
class Text;
}

class GameController;

class EndGame : public engine::Component {
public:
    // The chance caption in Russian; the second language's is the label's authored text.
    static constexpr std::string_view kChanceCaption = "Вероятность воскрешения";
    // The score is written as the Greek culture writes "0,0": two digits at least, thousands
    // parted by dots.
    static constexpr std::string_view kScoreCulture = "el-GR";
    static constexpr std::string_view kScorePattern = "0,0";

    // Authored on the panel.
    engine::Ref<engine::Text> medalPlayer;
    engine::Ref<engine::Text> resurectionPercent;
    engine::Ref<engine::GameObject> resurection100;
    engine::Ref<engine::Text> text;
    engine::Ref<GameController> gameController;

    EndGame();

    // Fills the panel: the offers, the hero's resurrection chance and the score.
    void ResurectionMenu();
    // The chance caption (Russian) or, in the second language, the sure-resurrection offer.
    void CheckButtons();
};
