/*
 * Turns the dialogue manager's events into what the window shows. It listens between onEnable and
 * onDisable, so lines raised while it is disabled do not reach it.
 * DialogueManager::playerReplyCount is shared state: CreatePlayerReply takes it as the next free
 * slot and advances it, while HideReplys leaves it alone, so a new set of replies starts at slot 0
 * only once the counter is 0 again.
 */
#include "dialogue/DialogueHelper.h"

#include "dialogue/DialogueManager.h"
#include "dialogue/GetButtonIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

std::array<std::int32_t, 4> DialogueHelper::nextNodeArray{};

namespace {
const engine::StaticReset helperStatics{"DialogueHelper", engine::StaticScope::program,
                                        &DialogueHelper::ResetStatics};

// A missing object, child or text component all give null, which callers treat as "nothing to
// write".
engine::Text* labelOf(engine::GameObject* o, std::size_t child) {
    engine::GameObject* c = o ? o->child(child) : nullptr;
    return c ? c->getComponent<engine::Text>() : nullptr;
}
} // namespace

void DialogueHelper::onCreate() {
    HideReplys();
}

void DialogueHelper::onEnable() {
    DialogueManager::NpcReplyEvent.subscribe(this, &DialogueHelper::NpcReply);
    DialogueManager::PlayerReplyEvent.subscribe(this, &DialogueHelper::CreatePlayerReply);
    GetButtonIndex::HideReplysEvent.subscribe(this, &DialogueHelper::HideReplys);
}

void DialogueHelper::onDisable() {
    DialogueManager::NpcReplyEvent.unsubscribe(this, &DialogueHelper::NpcReply);
    DialogueManager::PlayerReplyEvent.unsubscribe(this, &DialogueHelper::CreatePlayerReply);
    GetButtonIndex::HideReplysEvent.unsubscribe(this, &DialogueHelper::HideReplys);
    // Hidden here so that the next opening does not start with the replies of the last
    // conversation.
    HideReplys();
}

void DialogueHelper::NpcReply(std::string s, int /*i*/) {
    if (engine::Text* label = labelOf(npcReply.get(), 1)) label->text = std::move(s);
}

void DialogueHelper::CreatePlayerReply(std::string s, int i) {
    const std::int32_t slot = DialogueManager::playerReplyCount;
    engine::GameObject* replies = playerReply.get();
    const std::size_t buttons = replies ? replies->childCount() : 0;
    // Both limits count: with four slots but three buttons, slot 3 is dropped.
    if (slot < 0 || static_cast<std::size_t>(slot) >= nextNodeArray.size() ||
        static_cast<std::size_t>(slot) >= buttons) {
        engine::Log::warning("dialogue: no reply slot ", slot, " for \"", s, "\" (", buttons,
                             " buttons); the reply is dropped");
        return;
    }
    engine::GameObject* button = replies->child(static_cast<std::size_t>(slot));
    button->setActive(true);
    if (engine::Text* label = labelOf(button, 0)) label->text = std::move(s);
    // With the counter at 1 and i = 12, button 1 is shown, nextNodeArray[1] becomes 12 and the
    // counter goes to 2. A dropped reply returns earlier and uses up no slot.
    nextNodeArray[static_cast<std::size_t>(slot)] = i;
    ++DialogueManager::playerReplyCount;
}

void DialogueHelper::HideReplys() {
    if (engine::GameObject* replies = playerReply.get())
        for (std::size_t k = 0; k < replies->childCount(); ++k)
            replies->child(k)->setActive(false);
}

void DialogueHelper::ResetStatics() {
    nextNodeArray.fill(0);
}
