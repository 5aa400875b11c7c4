#pragma once
// A label of the scene that comes in the game's two menu languages: on its first frame the
// component writes the text of the menu language into the label on its object (the first for
// Russian, the second for the other language). Titles and captions that no text file carries
// use it, so the loading screen greets the player in the language the menus will speak.

#include "platform/core/Component.h"

#include <string>

class LanguageText : public engine::Component {
public:
    // Authored on the scene: the Russian text and the second language's.
    std::string russian;
    std::string second;

    void start() override;
};
