/*
 * Writes the death text of the current menu language into its label, on each enable and on request
 * by message.
 */
#include "shell/DeadInfo.h"

#include "dialogue/LocalizationManager.h"
#include "platform/ui/Text.h"

DeadInfo::DeadInfo() {
    onMessage("OnEnableDead", &DeadInfo::OnEnableDead);
}

void DeadInfo::onEnable() {
    OnEnableDead();
}

void DeadInfo::OnEnableDead() {
    if (engine::Text* label = info.get())
        label->text = LocalizationManager::localizationIndex != 0 ? e : r;
}
