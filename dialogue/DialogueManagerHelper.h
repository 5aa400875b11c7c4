#pragma once
// The dialogue user interface's manager. It opens the dialogue window when a conversation starts
// (hiding the pause control), closes it at the end, pays every reward the NPC grants at once, and
// when the conversation is over shows the reward panel, naming each reward for a second.
//
// Its object's child 0 is the dialogue window and child 1 the reward panel: a caption label on
// the panel itself and the label naming one reward on the panel's child 0.

#include "dialogue/DialogueReward.h"
#include "items/ItemDataBase.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameController;
class HeroInformation;
class PlayerBar;

class DialogueManagerHelper : public engine::Component {
public:
    // Seconds each reward stays named on the panel.
    static constexpr float kRewardSeconds = 1.0f;

    // Authored on the scene.
    // The pause control, hidden while a conversation runs.
    engine::Ref<engine::GameObject> pauseObject;
    engine::Ref<GameController> gameController;
    // The hero's experience bar, which pays experience.
    engine::Ref<PlayerBar> playerBar;
    // The game-scene hub, which pays gold.
    engine::Ref<HeroInformation> heroInformation;

    // Found on the first frame.
    engine::Ref<engine::GameObject> dialogueWindows;
    engine::Ref<engine::GameObject> rewardInfo;
    engine::Ref<engine::Text> rewardString;
    std::shared_ptr<ItemDataBase> itemDataBase;

    // The reward being paid, and whether it still waits to be.
    DialogueReward dialogueReward;
    bool isReward = false;
    // Rewards paid since the conversation began, in order.
    std::vector<DialogueReward> rewardList;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void StartDialogue();
    void ExitDialogue();
    void GetReward(DialogueReward reward);
    // Pays dialogueReward when isReward. A sword when the hero already holds every sword of the
    // list (the NPC and the reward offers both hand them out in list order) pays nothing and is
    // left off the panel, so nothing is read past the list's end.
    void SwitchReward();
    // The reward panel: each reward of rewardList named for a second, then hidden and emptied.
    engine::Routine RewardInfo();

    // The line that names a reward on the panel, in the menu language: the sword or artifact
    // last added to the hero's inventory, or the amount with " золото" / " gold", " опыт" /
    // " exp".
    std::string RewardName(const DialogueReward& reward) const;

private:
    void findParts();
    bool paySword();
    bool payArtifact();
    const Item* item(const std::vector<ItemRef>& list, std::int32_t position) const;

    bool panelRunning_ = false;
};
