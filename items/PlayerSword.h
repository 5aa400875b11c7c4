#pragma once
// The sword in the hero's hand. `model` holds one sword model per sword of the database, in
// database order, and `fx` the glow effects (child 0 and child 1 of its object unless the scene
// names them: the game scene puts it on the hero, beside his other components); the model of the
// sword in hand is the one shown, and a magical sword (any kind of magic) plays effects 1 and 2. It
// follows SelectSword::eventSetSwordModel while enabled and sets itself up on its first frame.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class PlayerSword : public engine::Component {
public:
    // Authored, or else taken when created: child 0 and child 1.
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::GameObject> fx;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Shows the model of the sword in hand and starts or stops its glow.
    void SetModel();
};
