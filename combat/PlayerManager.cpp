#include "combat/PlayerManager.h"

#include "combat/Attack.h"
#include "combat/MainInput.h"
#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "shell/AudioManager.h"

void PlayerManager::onCreate() {
    engine::GameObject& self = gameObject();
    animator = self.getComponent<engine::Animator>();
    mainInput = self.getComponent<MainInput>();
    attack = self.getComponent<Attack>();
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
    if (auto* scenes = world().system<engine::SceneManager>()) scenes->loadScene(kOndrakScene);
}
