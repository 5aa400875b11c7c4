#pragma once
// A room of the dungeon. Its two channels announce a newly entered room: where the room's
// crystals and chests go, and which progress slider the game screen shows for it.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

class SetEnemyRoom : public engine::Component {
public:
    // The places laid out for the room's items and the objects standing at them.
    using Item = engine::Event<const std::vector<engine::Vec3>&,
                               const std::vector<engine::Ref<engine::GameObject>>&>;
    // Whether the slider is shown (`on`) and the position of its icon.
    using Boss = engine::Event<bool, int>;

    // A new ordinary room other than the first: the crystal and chest pools lay themselves out.
    static Item itemPositionEvent;
    // A new room: the dungeon manager shows or hides its progress slider.
    static Boss BossSlider;

    // Empties both channels; registered with engine::StaticState.
    static void ResetStatics();
};
