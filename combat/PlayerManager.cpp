#include "combat/PlayerManager.h"

#include "combat/PlayerHelth.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

void PlayerManager::onCreate() {
    engine::GameObject& self = gameObject();
    animator = self.getComponent<engine::Animator>();
    playerHelth = self.getComponent<PlayerHelth>();
    playerBar = self.getComponent<PlayerBar>();
    gameManager = world().find("GameManager");
    if (!gameManager) engine::Log::warning("combat: the hero finds no active \"GameManager\"");
}
