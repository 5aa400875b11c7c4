/*
 * Runs the conversation on the scene's side: opens and closes the window, pays rewards and
 * afterwards shows them one at a time. While enabled it is driven by the channels of
 * DialogueEventManager. GetReward stores a reward and SwitchReward pays it; what was paid goes
 * into rewardList, which ExitDialogue has the RewardInfo routine display. panelRunning_ keeps a
 * second routine from starting over the same list. Methods that need the window, the panel or the
 * item database call findParts first, because an event can arrive before start.
 */
#include "dialogue/DialogueManagerHelper.h"

#include "dialogue/DialogueEventManager.h"
#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "items/ItemDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"

#include <string>

namespace {
// The caption of the reward panel, in the game's two menu languages.
constexpr std::string_view kCaptionRussian = "Получено: ";
constexpr std::string_view kCaptionSecond = "ﺓﺎﻓﺎﻜﻤﻟﺍ ";
} // namespace

void DialogueManagerHelper::start() {
    findParts();
}

// Fills just the references that are still empty, so it can be called repeatedly. A database that
// was not available the first time is picked up by a later call.
void DialogueManagerHelper::findParts() {
    engine::GameObject& self = gameObject();
    if (!dialogueWindows) dialogueWindows = self.child(0);
    if (!rewardInfo) rewardInfo = self.child(1);
    if (!rewardString)
        if (engine::GameObject* panel = rewardInfo.get())
            if (engine::GameObject* line = panel->child(0))
                rewardString = line->getComponent<engine::Text>();
    if (!itemDataBase) itemDataBase = ItemDataManager::itemDataBase;
}

void DialogueManagerHelper::onEnable() {
    DialogueEventManager::dialogueEnable.subscribe(this, &DialogueManagerHelper::StartDialogue);
    DialogueEventManager::dialogueDisable.subscribe(this, &DialogueManagerHelper::ExitDialogue);
    DialogueEventManager::dialogueReward.subscribe(this, &DialogueManagerHelper::GetReward);
}

void DialogueManagerHelper::onDisable() {
    // If the flag stayed set after a panel was cut short, ExitDialogue would not start another one
    // once the object is enabled again.
    panelRunning_ = false; // the panel's sequence ends with the object
    DialogueEventManager::dialogueEnable.unsubscribe(this, &DialogueManagerHelper::StartDialogue);
    DialogueEventManager::dialogueDisable.unsubscribe(this, &DialogueManagerHelper::ExitDialogue);
    DialogueEventManager::dialogueReward.unsubscribe(this, &DialogueManagerHelper::GetReward);
}

void DialogueManagerHelper::StartDialogue() {
    // The hero may reach the NPC before this component's first frame.
    findParts();
    if (engine::GameObject* window = dialogueWindows.get()) window->setActive(true);
    if (engine::GameObject* pause = pauseObject.get()) pause->setActive(false);
    if (GameController* controller = gameController.get()) controller->Pause();
}

// Rewards paid during the talk wait in rewardList until this point, so the panel does not come up
// over the open window.
void DialogueManagerHelper::ExitDialogue() {
    findParts();
    if (engine::GameObject* window = dialogueWindows.get()) window->setActive(false);
    if (engine::GameObject* pause = pauseObject.get()) pause->setActive(true);
    if (GameController* controller = gameController.get()) controller->Pause();
    GameController::ResumeRoomFight();
    // A panel still naming the last conversation's rewards walks on into the new ones.
    if (!rewardList.empty() && !panelRunning_) startRoutine(RewardInfo());
}

void DialogueManagerHelper::GetReward(DialogueReward reward) {
    dialogueReward = reward;
    isReward = true;
    SwitchReward();
}

void DialogueManagerHelper::SwitchReward() {
    if (!isReward) return;
    // The flag is used up before paying, so another call without a new GetReward pays nothing.
    isReward = false;
    // Assumed paid until a branch finds its receiver missing or has nothing to give.
    bool paid = true;
    switch (dialogueReward.reward) {
    case DialogueReward::Reward::SWORD:
        paid = paySword();
        break;
    case DialogueReward::Reward::ART:
        paid = payArtifact();
        break;
    case DialogueReward::Reward::GOLD:
        if (HeroInformation* hub = heroInformation.get())
            hub->UpdateStat(dialogueReward.valueReward, 0);
        else
            paid = false;
        break;
    case DialogueReward::Reward::EXP:
        if (PlayerBar* bar = playerBar.get())
            bar->CheckExperience(dialogueReward.valueReward);
        else
            paid = false;
        break;
    }
    // A reward that could not be paid stays off the list, so the panel does not announce it.
    if (paid) rewardList.push_back(dialogueReward);
}

bool DialogueManagerHelper::paySword() {
    PlayerClass* hero = HeroInformation::player.get();
    findParts();
    if (!hero || !itemDataBase) return false;
    // indicatorSwordList is the position of the next sword to hand out: at 2 the hero gets
    // swords[2] and the counter becomes 3. Once it equals the list's size there is nothing left to
    // pay.
    const std::int32_t next = hero->indicatorSwordList;
    if (next < 0 || static_cast<std::size_t>(next) >= itemDataBase->swords.size()) {
        engine::Log::warning("dialogue: the hero holds every sword of the list (next ", next,
                             " of ", itemDataBase->swords.size(), "); no sword is paid");
        return false;
    }
    // The inventory stores the item's index field, and RewardName later uses that value as a
    // position in the same list. The database therefore has to keep each item's index equal to its
    // place.
    hero->inventorySword.push_back(itemDataBase->swords[static_cast<std::size_t>(next)]->index);
    ++hero->indicatorSwordList;
    return true;
}

bool DialogueManagerHelper::payArtifact() {
    PlayerClass* hero = HeroInformation::player.get();
    findParts();
    // An empty list must be refused here, because last would become -1 and leave no valid range to
    // draw from.
    if (!hero || !itemDataBase || itemDataBase->artifactes.empty()) return false;
    const int last = static_cast<int>(itemDataBase->artifactes.size()) - 1;
    // Both ends can be drawn: three artifacts give a pick from 0 to 2. Nothing is removed from the
    // list, so the same artifact can be paid again.
    const int pick = engine::Random::rangeInclusive(0, last);
    hero->inventoryArtifacte.push_back(
        itemDataBase->artifactes[static_cast<std::size_t>(pick)]->index);
    return true;
}

// Gives null for a position outside the list, so a stored index that does not fit yields an empty
// name instead of a read out of bounds.
const Item* DialogueManagerHelper::item(const std::vector<ItemRef>& list,
                                        std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(position)].get();
}

std::string DialogueManagerHelper::RewardName(const DialogueReward& reward) const {
    // Index 0 selects Russian and any other value the second wording, so a gold reward of 50 reads
    // "50 золото" or "50 gold".
    const bool russian = LocalizationManager::localizationIndex == 0;
    const PlayerClass* hero = HeroInformation::player.get();
    switch (reward.reward) {
    case DialogueReward::Reward::SWORD:
        if (hero && itemDataBase && !hero->inventorySword.empty())
            if (const Item* sword = item(itemDataBase->swords,
                                         hero->inventorySword[hero->inventorySword.size() - 1]))
                return sword->Name(LocalizationManager::localizationIndex);
        return {};
    case DialogueReward::Reward::ART:
        if (hero && itemDataBase && !hero->inventoryArtifacte.empty())
            if (const Item* art =
                    item(itemDataBase->artifactes,
                         hero->inventoryArtifacte[hero->inventoryArtifacte.size() - 1]))
                return art->Name(LocalizationManager::localizationIndex);
        return {};
    case DialogueReward::Reward::GOLD:
        return std::to_string(reward.valueReward) + (russian ? " золото" : " gold");
    case DialogueReward::Reward::EXP:
        return std::to_string(reward.valueReward) + (russian ? " опыт" : " exp");
    }
    return {};
}

// A coroutine that holds each reward for kRewardSeconds, so three rewards keep the panel up three
// times that long. Other code runs during the waits and may add rewards or remove objects.
engine::Routine DialogueManagerHelper::RewardInfo() {
    // Set before the first wait, so a conversation that ends while the panel is up finds it
    // running.
    panelRunning_ = true;
    findParts();
    engine::GameObject* panel = rewardInfo.get();
    if (panel) {
        panel->setActive(true);
        if (auto* caption = panel->getComponent<engine::Text>())
            caption->text =
                LocalizationManager::localizationIndex == 0 ? kCaptionRussian : kCaptionSecond;
    }
    // The size is read again on each pass, which lets rewards added during a wait be shown too. An
    // index stays valid when push_back reallocates the vector; an iterator kept across the wait
    // would not.
    for (std::size_t k = 0; k < rewardList.size(); ++k) {
        if (engine::Text* line = rewardString.get()) line->text = RewardName(rewardList[k]);
        co_await engine::WaitSeconds{kRewardSeconds};
    }
    // Looked up again instead of reusing panel, since that pointer may no longer be valid after
    // the waits.
    if (engine::GameObject* shown = rewardInfo.get()) shown->setActive(false);
    // No wait lies between the end of the loop and these two steps, so no reward can slip in and
    // be cleared unseen.
    rewardList.clear();
    panelRunning_ = false;
}
