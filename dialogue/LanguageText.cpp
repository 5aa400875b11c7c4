/*
 * Chooses between two authored strings once, at start; a later change of localizationIndex leaves
 * the label alone.
 */
#include "dialogue/LanguageText.h"

#include "dialogue/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void LanguageText::start() {
    if (auto* label = gameObject().getComponent<engine::Text>())
        label->text = LocalizationManager::localizationIndex == 0 ? russian : second;
}
