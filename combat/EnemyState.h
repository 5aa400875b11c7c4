#pragma once
// An enemy's decisions. Every frame it faces the hero (unless struck); every tenth of a second of
// game time a decision pass measures the distance and either chases the hero on the navmesh or
// stops and starts an attack animation. One pass runs at a time: the pass clears EnemyScript::cont
// when it starts and sets it again when it ends.

#include "combat/EnemyScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>

class EnemyState : public engine::Component {
public:
    engine::Ref<EnemyScript> enemyScript;
    // The enemy's distance to the hero, as last measured.
    float distance = 0;
    // Authored: attacks started by animation events (EnemyAttack::StartAction) play their state.
    bool isStop = false;
    // The last action draw, 0 to 9.
    int random = 0;
    // The name of the last chosen action.
    std::string anim;
    // The enemy's kind, taken on the first frame.
    EnemyScript::EnemyType enemyType = EnemyScript::EnemyType::skelet;

    void onCreate() override;
    void start() override;
    void update() override;

    // In reach: stops and, unless attacking or struck, starts an attack fitting its kind.
    void SelectEnemyType();
    // "skill" on a draw 0 to maxValue out of 0 to 9, "attack" above.
    std::string SelectAction(int maxValue);

private:
    // One decision pass, then a tenth of a second before the next may start.
    engine::Routine AI();
};
