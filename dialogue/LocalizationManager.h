#pragma once
// The game's two language choices. The menu language (Russian or the second language) picks the
// text folder, every item's name and every pair of built-in texts; the dialogue language picks
// which of the ten dialogue files the NPC speaks from. Both are derived from the device language
// on the very first start and stored; from then on the stored values rule, so a player who
// changes the device language later keeps the game as they first met it.
//
// The component only decides, when it is created; what it decides is static state. The scene
// creates it before any text component reads a file.

#include "platform/core/Component.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class ComponentRegistry;
}

class LocalizationManager : public engine::Component {
public:
    // Stored-settings key of the menu language index.
    static constexpr std::string_view LOCALIZATION_MENU = "LOCALIZATION_MENU";
    // Stored-settings key of the dialogue language index.
    static constexpr std::string_view LOCALIZATION_DIALOGUE = "LOCALIZATION_DIALOGUE";

    // Menu language index: 0 Russian, 1 the second language. 0 until the component is created.
    static std::int32_t localizationIndex;

    // Dialogue language codes by dialogue language index ("Dialogues/Npc_" + code). Italian's
    // code is the single letter "T": the dialogue files already carry that name.
    static constexpr std::array<std::string_view, 10> dialogues = {"RU", "EN", "DE", "SP", "POR",
                                                                   "T",  "PL", "FR", "ID", "KO"};
    // The device language each dialogue language index stands for, as engine::systemLanguage()
    // names it.
    static constexpr std::array<std::string_view, 10> systemLanguages = {
        "Russian", "English", "German", "Spanish",    "Portuguese",
        "Italian", "Polish",  "French", "Indonesian", "Korean"};

    // 0 when the device speaks Russian, Ukrainian or Belarusian; 1 otherwise.
    static int LocalizationSetMenu();
    // 0 for Ukrainian and Belarusian (they read the Russian dialogue); otherwise the device
    // language's position in systemLanguages, and 1 (English) for a language not in it.
    static int LocalizationSetDialogue();

    // Stores whichever index has no stored value yet, then takes the menu index from the store
    // and gives it to the social service's screens.
    void onCreate() override;

    // Back to index 0; registered with engine::StaticState.
    static void ResetStatics();
};
