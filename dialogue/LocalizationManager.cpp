#include "dialogue/LocalizationManager.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/social/SocialService.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <string>

std::int32_t LocalizationManager::localizationIndex = 0;

namespace {
// The menu language is chosen once and kept for the whole run, across scenes.
const engine::StaticReset localizationStatics{"LocalizationManager", engine::StaticScope::program,
                                              &LocalizationManager::ResetStatics};

bool readsRussian(const std::string& language) {
    return language == "Ukrainian" || language == "Belarusian";
}

void store(std::string_view key, int value) {
    if (engine::WriteResult written = engine::StoredSettings::current().setInt(key, value);
        !written)
        engine::Log::warning("localization: the language choice \"", key, "\" = ", value,
                             " is not stored (", written.reason, "); it holds for this run");
}
} // namespace

int LocalizationManager::LocalizationSetMenu() {
    const std::string language = engine::systemLanguage();
    return language == "Russian" || readsRussian(language) ? 0 : 1;
}

int LocalizationManager::LocalizationSetDialogue() {
    const std::string language = engine::systemLanguage();
    if (readsRussian(language)) return 0;
    const auto* at = std::find(systemLanguages.begin(), systemLanguages.end(), language);
    return at == systemLanguages.end() ? 1 : static_cast<int>(at - systemLanguages.begin());
}

void LocalizationManager::onCreate() {
    engine::StoredSettings& settings = engine::StoredSettings::current();
    if (!settings.hasKey(LOCALIZATION_DIALOGUE))
        store(LOCALIZATION_DIALOGUE, LocalizationSetDialogue());
    if (!settings.hasKey(LOCALIZATION_MENU)) {
        localizationIndex = LocalizationSetMenu();
        store(LOCALIZATION_MENU, localizationIndex);
    } else {
        const int stored = settings.getInt(LOCALIZATION_MENU, 0);
        // Item names are looked up by this index, so a stored value the game never writes (a
        // hand-edited store) is read as the second language rather than as a position past the
        // two names every item has.
        if (stored != 0 && stored != 1)
            engine::Log::warning("localization: stored menu language ", stored,
                                 " is neither 0 nor 1; the second language is shown");
        localizationIndex = stored == 0 ? 0 : 1;
    }
    // The leaderboard and achievement screens speak the menu's language, not the device's.
    engine::SocialService::current().setScreenLanguage(localizationIndex);
}

void LocalizationManager::ResetStatics() {
    localizationIndex = 0;
}
