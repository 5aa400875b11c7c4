#pragma once
// On each row of the artifact panel's inventory: its position among the rows is the artifact's
// position in the hero's inventory. The row's equip control calls GetButton (the artifact goes
// into the next free cell), its sell control SellButton (the artifact goes for its price in
// gold). Either way the panel (the row's parent's parent's parent) is rebuilt through the
// message "SetArtifactes".

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>

class AudioManager;

class ArtifacteButton : public engine::Component {
public:
    // Menu sounds: an artifact equipped, an artifact sold.
    static constexpr int kEquipSound = 0;
    static constexpr int kSellSound = 1;

    // The row's position, taken afresh on every press.
    std::int32_t index = 0;
    // The sound banks; those of "GameManager" when the scene gives none.
    engine::Ref<AudioManager> audioManager;

    ArtifacteButton();

    void onCreate() override;

    void SellButton();
    void GetButton();

private:
    engine::GameObject* panel() const;
};
