/*
 * Turns the steps of an NPC script into calls on the static dialogue managers and keeps no state
 * of its own. begin() chooses the dialogue by the stored language index, and end() resets the
 * shared reply counter.
 */
#include "dialogue/NpcScriptHelper.h"

#include "dialogue/DialogueEventManager.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"

void NpcScriptHelper::begin() {
    int language =
        engine::StoredSettings::current().getInt(LocalizationManager::LOCALIZATION_DIALOGUE, 0);
    // Checked before the value is used as an index: with ten entries, 0 to 9 pass, while -1 or 10
    // falls back to entry 1.
    if (language < 0 ||
        static_cast<std::size_t>(language) >= LocalizationManager::dialogues.size()) {
        engine::Log::warning("dialogue: stored dialogue language ", language,
                             " is not one of the ten; the NPC speaks English");
        language = 1;
    }
    DialogueManager::CreateDialogue(
        LocalizationManager::dialogues[static_cast<std::size_t>(language)]);
}

void NpcScriptHelper::end() {
    DialogueManager::playerReplyCount = 0;
}

void NpcScriptHelper::exit() {
    DialogueEventManager::DialogueDisable();
}

void NpcScriptHelper::npc(int i) {
    DialogueManager::NpcReply(i);
}

void NpcScriptHelper::player(int i, int ii) {
    DialogueManager::PlayerReply(i, ii);
}
