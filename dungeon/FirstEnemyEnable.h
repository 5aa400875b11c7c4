#pragma once
// On the parent of the enemy places: on its first frame every place brings its first enemy, in
// child order.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RandomEnemy;

class FirstEnemyEnable : public engine::Component {
public:
    // The place handled last.
    engine::Ref<RandomEnemy> re;

    void start() override;
};
