#pragma once
// The dialogue window: the NPC's line and up to four reply buttons. It shows what the dialogue
// engine's channels carry while it is enabled: an NPC line replaces the one shown, a reply fills
// the next free slot and remembers the node it leads to. A click on a reply hides them all.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

class DialogueHelper : public engine::Component {
public:
    // The node each reply slot leads to, by slot.
    static std::array<std::int32_t, 4> nextNodeArray;

    // Authored on the scene.
    // The NPC line; its child 1 carries the line's text label.
    engine::Ref<engine::GameObject> npcReply;
    // The reply buttons, slot 0 first; child 0 of each carries the button's text label.
    engine::Ref<engine::GameObject> playerReply;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void NpcReply(std::string s, int i);
    // Fills slot DialogueManager::playerReplyCount. A fifth reply has no button to go to: it is
    // logged and dropped rather than written past the four slots.
    void CreatePlayerReply(std::string s, int i);
    void HideReplys();

    // Back to four zeros; registered with engine::StaticState.
    static void ResetStatics();
};
