/*
 * Keeps the models and glow effects on the hero in step with hero->sword, on the first frame and
 * whenever SelectSword raises its event.
 */
#include "items/PlayerSword.h"

#include "hero/HeroInformation.h"
#include "items/SelectSword.h"
#include "platform/fx/ParticleEffect.h"

void PlayerSword::onCreate() {
    if (!model) model = gameObject().child(0);
    if (!fx) fx = gameObject().child(1);
}

void PlayerSword::onEnable() {
    SelectSword::eventSetSwordModel.subscribe(this, &PlayerSword::SetModel);
}

void PlayerSword::onDisable() {
    SelectSword::eventSetSwordModel.unsubscribe(this, &PlayerSword::SetModel);
}

void PlayerSword::start() {
    // The event tells only of changes, so the sword already in hand needs this first call.
    SetModel();
}

void PlayerSword::SetModel() {
    const auto& hero = HeroInformation::player;
    // Without a hero or a sword, models and effects stay as they are.
    if (!hero || !hero->sword) return;
    const Item& sword = *hero->sword;
    // Child position is matched with the record's index; an index with no model hides them all.
    if (engine::GameObject* models = model.get())
        for (std::size_t i = 0; i < models->childCount(); ++i)
            models->child(i)->setActive(static_cast<std::int32_t>(i) == sword.index);
    const bool magical = sword.swordMageType != TypeDamageMage::none;
    if (engine::GameObject* effects = fx.get())
        for (std::size_t i = 0; i < effects->childCount(); ++i) {
            auto* effect = effects->child(i)->getComponent<engine::ParticleEffect>();
            if (!effect) continue;
            if (magical && (i == 1 || i == 2))
                effect->play();
            else
                effect->stop();
        }
}
