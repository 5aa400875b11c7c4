/*
 * Fills the end panel in answer to two messages. ResurectionMenu writes the resurrection
 * percentage and the score from the live hero, and leaves both labels as they were when there is
 * none. CheckButtons branches on the menu language: index 0 sets the caption, any other shows or
 * hides the offer.
 */
#include "shell/EndGame.h"

#include "dialogue/LocalizationManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/NumberFormat.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"

#include <string>

EndGame::EndGame() {
    onMessage("ResurectionMenu", &EndGame::ResurectionMenu);
    onMessage("CheckButtons", &EndGame::CheckButtons);
}

void EndGame::ResurectionMenu() {
    CheckButtons();
    const PlayerClass* hero = HeroInformation::player.get();
    if (hero)
        if (engine::Text* percent = resurectionPercent.get())
            percent->text = std::to_string(hero->jesus->value) + "%";
    CheckButtons();
    if (hero)
        if (engine::Text* score = medalPlayer.get()) {
            // Built on the first use and kept; without the Greek culture the invariant one serves.
            // A score of 5 reads 05, and 1234567 reads 1.234.567.
            static const engine::NumberFormat format =
                engine::NumberFormat::forCulture(kScoreCulture)
                    .value_or(engine::NumberFormat::invariant());
            score->text = format.format(hero->score, kScorePattern);
        }
}

void EndGame::CheckButtons() {
    if (LocalizationManager::localizationIndex == 0) {
        // The Russian panel keeps the offer as it stands: only its caption changes.
        if (engine::Text* caption = text.get()) caption->text = kChanceCaption;
        return;
    }
    engine::GameObject* offer = resurection100.get();
    if (!offer) return;
    // GameController::Exit clears canResurection when the offer is taken, so the next check hides
    // it.
    if (GamePlayManager::canResurection && engine::networkReachable()) {
        offer->setActive(true);
        if (engine::GameObject* first = offer->child(0))
            if (engine::GameObject* badge = first->child(1)) badge->setActive(true);
    } else {
        offer->setActive(false);
    }
}
