/*
 * Switches the menu language by storing a new pair of menu and dialogue indexes and loading the
 * scene again. The running localizationIndex is not touched here, so the label keeps the old name
 * until then. The order matters: scene manager found, both settings stored, hero saved, scene
 * loaded.
 */
#include "shell/LanguageSwitch.h"

#include "dialogue/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

namespace {
constexpr int kChoiceSound = 0;

// The dialogue language that goes with a menu language: Russian with Russian; with the second
// language the one the player already had, else the device's, else English.
int dialogueFor(int menuIndex, int storedDialogue) {
    if (menuIndex == 0) return 0;
    // A stored 2 stays 2. Turning to Russian stores 0, so on the way back the device's language
    // decides, and a device answer of 0 becomes 1.
    if (storedDialogue != 0) return storedDialogue;
    const int device = LocalizationManager::LocalizationSetDialogue();
    return device != 0 ? device : 1;
}

bool store(std::string_view key, int value) {
    engine::WriteResult written = engine::StoredSettings::current().setInt(key, value);
    if (!written)
        engine::Log::warning("language: \"", key, "\" = ", value, " is not stored (",
                             written.reason, ")");
    return static_cast<bool>(written);
}
} // namespace

LanguageSwitch::LanguageSwitch() {
    onMessage("SwitchLanguage", &LanguageSwitch::SwitchLanguage);
}

std::string_view LanguageSwitch::languageName(std::int32_t menuIndex) {
    return menuIndex == 0 ? "Русский" : "English";
}

void LanguageSwitch::start() {
    if (label) label->text = std::string(languageName(LocalizationManager::localizationIndex));
}

void LanguageSwitch::SwitchLanguage() {
    if (leaving_) return;
    // Looked up before anything is written, so a failure here leaves the stored language
    // unchanged.
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        engine::Log::error("language: no scene manager to open \"", scene, "\" again");
        return;
    }
    if (engine::GameObject* manager = world().find("GameManager"))
        if (auto* sounds = manager->getComponent<AudioManager>()) sounds->MenuAudio(kChoiceSound);
    engine::StoredSettings& settings = engine::StoredSettings::current();
    // A two-way switch: 0 becomes 1, and any other index becomes 0.
    const int menu = LocalizationManager::localizationIndex == 0 ? 1 : 0;
    const int dialogue =
        dialogueFor(menu, settings.getInt(LocalizationManager::LOCALIZATION_DIALOGUE, 0));
    // A store that refuses the choice would bring the old language back with the scene.
    if (!store(LocalizationManager::LOCALIZATION_MENU, menu) ||
        !store(LocalizationManager::LOCALIZATION_DIALOGUE, dialogue))
        return;
    GameController::PlayerSave();
    // Set only once both writes have succeeded, so after a refused one the player can press again.
    leaving_ = true;
    scenes->loadScene(scene);
}
