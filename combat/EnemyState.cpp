/*
 * Drives a living enemy through repeated decision passes. A pass has EnemyScript measure the
 * distance into this component, chases or attacks accordingly, then reads the animator's state to
 * lower finished flags and steer the run. `attack` and `hit` in EnemyScript link the passes: while
 * either is set, no new chase or attack begins.
 */
#include "combat/EnemyState.h"

#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "shell/GameController.h"

void EnemyState::onCreate() {
    enemyScript = gameObject().getComponent<EnemyScript>();
}

void EnemyState::start() {
    if (const EnemyScript* script = enemyScript.get()) enemyType = script->enemyType;
}

void EnemyState::update() {
    EnemyScript* script = enemyScript.get();
    // Death and the pause end both turning and new passes here; a pass already waiting can still
    // set `cont`.
    if (!script || GameController::pause || !script->alive) return;
    if (!script->hit) script->RotateToPlayer();
    if (script->cont) startRoutine(AI());
}

engine::Routine EnemyState::AI() {
    EnemyScript& script = *enemyScript.get();
    script.cont = false;
    engine::Animator* animator = script.animator.get();
    engine::NavMeshAgent* agent = script.navMeshAgent.get();
    // With the hero dead, passes go on but only hold the enemy still.
    if (!HeroInformation::alive) {
        if (agent) agent->stop();
        if (animator) {
            animator->setBool("hit", false);
            animator->setBool("knock", false);
            animator->setBool("run", false);
        }
    } else if (!script.delay && !script.wait) {
        // Has to come before the comparison, as it writes the `distance` tested next; without a
        // hero the old value stays.
        script.Distance();
        if (distance <= script.attackDistance) {
            SelectEnemyType();
        } else if (!script.attack && !script.hit) {
            if (agent) agent->resume();
            if (animator) animator->setBool("run", true);
        }
        if (animator) {
            script.anim = animator->currentStateInfo();
            const std::string& state = script.anim.fullName;
            // The state is polled once a pass, so a bool is lowered only when its animation is
            // found playing.
            if (state == "Base Layer.hit") {
                animator->setBool("hit", false);
            } else if (state == "Base Layer.knock") {
                animator->setBool("knock", false);
            } else if (state == "Base Layer.idle") {
                // Returning to idle ends an attack or a flinch; without this the enemy would stay
                // locked out of both chasing and striking until enabled again.
                script.attack = false;
                script.hit = false;
            } else if (state == "Base Layer.run") {
                const engine::GameObject* hero = script.target.get();
                // Renewed on each pass that finds the run state, so the path follows a moving
                // hero.
                if (agent && hero) agent->setDestination(hero->transform().position());
            }
        }
    }
    co_await engine::WaitSeconds{0.1f};
    script.cont = true;
}

void EnemyState::SelectEnemyType() {
    EnemyScript& script = *enemyScript.get();
    engine::Animator* animator = script.animator.get();
    // Halting comes before the early returns, so an enemy in reach also stands still while
    // striking, flinching or waiting its turn.
    if (engine::NavMeshAgent* agent = script.navMeshAgent.get()) agent->stop();
    if (animator) animator->setBool("run", false);
    if (script.attack || script.hit) return;
    // In reach but the hero is busy with others: hold here and try again next pass.
    if (!script.AttackSlotFree()) return;
    // Claimed before the animation starts, so an enemy deciding later in the same frame already
    // finds the slot taken.
    script.BeginAttack();
    std::string action = "attack";
    switch (script.enemyType) {
    case EnemyScript::EnemyType::monster:
        // Draws 0 to 3 give the skill, four chances in ten; the limit of 5 below makes it six in
        // ten.
        action = SelectAction(3);
        break;
    case EnemyScript::EnemyType::boss:
    case EnemyScript::EnemyType::demon:
        action = SelectAction(5);
        break;
    case EnemyScript::EnemyType::skelet:
    case EnemyScript::EnemyType::archer:
    case EnemyScript::EnemyType::lich:
        break;
    }
    if (animator) animator->play(action);
}

std::string EnemyState::SelectAction(int maxValue) {
    random = engine::Random::rangeInclusive(0, 9);
    // The result doubles as the name of the animator state to play, so both words must match
    // states there.
    anim = random > maxValue ? "attack" : "skill";
    return anim;
}
