#pragma once
// An enemy's view of the hero. For now it carries the distance its blows are measured against.

#include "platform/core/Component.h"

class EnemyState : public engine::Component {
public:
    // The enemy's distance to the hero, as last measured.
    float distance = 0;
};
