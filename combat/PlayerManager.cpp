/*
 * Gathers references to the hero's components and to the sound banks when he is created, so that
 * other code can reach them through one object. Beyond that it handles two events itself: touching
 * an object tagged "ondrak" saves the hero and changes the scene, and PlayerWin plays a victory
 * effect above him.
 */
#include "combat/PlayerManager.h"

#include "combat/Attack.h"
#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

#include <cstddef>

// The lookup happens once, so a component added to the object later is not picked up here, and
// users such as MainInput and PlayerHelth test a reference before using it.
void PlayerManager::onCreate() {
    engine::GameObject& self = gameObject();
    animator = self.getComponent<engine::Animator>();
    mainInput = self.getComponent<MainInput>();
    attackScript = self.getComponent<Attack>();
    playerHelth = self.getComponent<PlayerHelth>();
    playerBar = self.getComponent<PlayerBar>();
    fXmanager = self.getComponent<PlayerFXmanager>();
    gameManager = world().find("GameManager");
    if (engine::GameObject* gm = gameManager.get())
        audioManager = gm->getComponent<AudioManager>();
    else
        engine::Log::warning("combat: the hero finds no active \"GameManager\"");
}

void PlayerManager::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "ondrak") return;
    // Tested ahead of the save, so without a scene manager the touch neither stores nor loads
    // anything.
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) return;
    // The game scene loads the hero from storage when he comes back: what he gained since the
    // last save point (gold, experience, crystals) is stored before he leaves.
    GameController::PlayerSave();
    scenes->loadScene(kOndrakScene);
}

void PlayerManager::PlayerWin(int i) {
    PlayerFXmanager* fx = fXmanager.get();
    // The sign test must come before the cast, because a negative index would turn into a huge
    // unsigned number. An index outside the bank is logged; an empty entry inside it is passed
    // over quietly.
    if (!fx || i < 0 || std::size_t(i) >= fx->common.size()) {
        engine::Log::warning("combat: the hero has no victory effect ", i);
        return;
    }
    engine::ParticleEffect* effect = fx->common[std::size_t(i)].get();
    if (!effect) return;
    // Placed once, two units above his origin; the effect is not moved along with him afterwards.
    effect->transform().setPosition(transform().position() + engine::Vec3{0, 2, 0});
    effect->play();
}
