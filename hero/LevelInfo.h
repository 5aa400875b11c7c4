#pragma once
// A diagnostic overlay of the current room: whether it is cleared, its difficulty number, the
// kills left before its doors open and whether the hero stands inside it. Refreshed every frame.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string_view>

class LevelInfo : public engine::Component {
public:
    // Written after the counts, as the overlay has always read.
    static const std::string_view kLeftEnemyText;
    static const std::string_view kInsideText;

    // Authored: the objects carrying the four labels.
    engine::Ref<engine::GameObject> isSweepText;
    engine::Ref<engine::GameObject> currentLevel;
    engine::Ref<engine::GameObject> leftenemy;
    engine::Ref<engine::GameObject> inside;

    void update() override;
};
