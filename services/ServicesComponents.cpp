/*
 * Ties the names used in scene files to the component classes of the services, and names the
 * members a scene may set. The strings are the link to the content: renaming a class here without
 * the scenes breaks that link.
 */
#include "services/ServicesComponents.h"

#include "items/UpdateCharacteristicsInfo.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "services/AdsInfo.h"
#include "services/AdsManager.h"
#include "services/GetScore.h"
#include "services/IniSocial.h"
#include "services/PlayGames.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"

void registerServicesComponents(engine::ComponentRegistry& registry) {
    // The current offer, gameController and bonusAbility are not listed, because they are filled
    // at run time rather than authored.
    registry.add<AdsManager>("AdsManager")
        .field<&AdsManager::adsInfo>(
            "Path of the offer panel: 1 picture holder, 2 accept, 3 amount group, 4 close, 5 "
            "title, 6 characteristic group; hidden when the manager is created.")
        .field<&AdsManager::infoPanel>("Path of the menu's page panel (its InfoPanel).")
        .field<&AdsManager::artifactesInfo>(
            "Path of the menu's artifact list, told \"SetArtifactes\" when an artifact is paid.")
        .field<&AdsManager::menuUI>("Path of the menu, shown when gold or an artifact is paid.")
        .field<&AdsManager::treasure>("Sprite of a gold treasure.")
        .field<&AdsManager::abilityObject>(
            "Path of the upgrade panel, whose characteristic icons the artifact offer shows.");
    registry.add<AdsInfo>("AdsInfo");

    // leaderboardID is left out, as the constructor takes it from the social settings.
    registry.add<PlayGames>("PlayGames")
        .field<&PlayGames::playerScore>(
            "Path of the label whose text is the score AddScoreToLeaderboard reports.");
    registry.add<GetScore>("GetScore");
    registry.add<IniSocial>("IniSocial");
}
