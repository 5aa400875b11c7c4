#pragma once
// A skill button of the HUD. The hero's characteristic at `skillRequire` unlocks it from
// `valueSkillRequire` on; pressed while unlocked it plays the skill's hero animation (for 1.3 s
// he can neither be hurt nor steered, and no other button acts) and cools down, its picture
// filling up again over `coolDown` seconds of game time. Pressed while its skill is locked it
// opens the menu instead of casting and raises EventSkillButton; the game controller (resume),
// the menu's page panel (the shop page) and the upgrade panel listen while they are enabled.
// Colours: grey when created, white when ready, black when locked or cooling.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class Image;
}

class AudioManager;
class PlayerManager;

class SkillButton : public engine::Component {
public:
    // The position of the unlocking characteristic in the hero's characterList.
    enum class SkillRequire : std::int32_t { fire = 0, ice = 1, electricity = 2, dead = 3 };

    using DelegateButton = engine::Event<>;

    // A locked skill button was pressed: the menu opens on the shop page.
    static DelegateButton EventSkillButton;

    // How long a skill's animation holds the hero.
    static constexpr float kSkillSeconds = 1.3f;

    // Authored on the scene.
    SkillRequire skillRequire = SkillRequire::fire;
    std::int32_t valueSkillRequire = 0;
    float coolDown = 0;

    bool isCoolDown = false;
    bool isRequire = false;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<PlayerManager> playerManager;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::GameObject> pause;
    // The hero animation states of the skills, in button order.
    static constexpr std::array<std::string_view, 5> anim = {"shield", "bird", "whirpool", "ground",
                                                             "shock"};
    // The button's place among its siblings: its entry of anim.
    std::int32_t index = 0;

    SkillButton();

    void onCreate() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // The button control's press.
    void PressButton();
    // With true (a characteristic or artifact changed) a locked skill may unlock; with false
    // (first frame, end of a run) the button shows its state afresh.
    void CheckButton(bool isNew);
    // An artifact came off: the skill locks only if its characteristic fell to 0.
    void CheckArtifacte();
    // A new game: every sequence of the button stops and it locks below the requirement.
    void NullButton();
    // Resumes a cool-down fill cut short by a pause.
    void ContinueUpdateButton();

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();

private:
    std::int32_t RequiredValue() const;
    void SetColor(float grey);
    void SetFill(float fill);
    engine::Routine StartSkill();
    engine::Routine UpdateButton(float value, bool first);

    // Whether this button's own skill sequence is running: its end clears the skill state.
    bool skillRunning_ = false;
};

template <>
struct engine::EnumNames<SkillButton::SkillRequire> {
    static constexpr std::array<std::string_view, 4> names = {"fire", "ice", "electricity", "dead"};
};
