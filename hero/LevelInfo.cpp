/*
 * Writes the state of the current room into four labels, reading GamePlayManager afresh on every
 * update. Nothing is kept between frames, so a label follows the room without being told of
 * changes.
 */
#include "hero/LevelInfo.h"

#include "dungeon/GamePlayManager.h"
#include "platform/ui/Text.h"

#include <string>

// Arabic in presentation forms, stored in visual order as the font draws it.
const std::string_view LevelInfo::kLeftEnemyText = " ﺏﺎﺒﻟﺍ ﻦﻋ ﻚﻠﺼﻔﻳ ﻭﺪﻋ";
const std::string_view LevelInfo::kInsideText = " ﻞﺧﺍﺪﻟﺍ ﻲﻓ";

namespace {
const char* trueFalse(bool b) {
    return b ? "True" : "False";
}

void write(const engine::Ref<engine::GameObject>& carrier, std::string text) {
    engine::GameObject* o = carrier.get();
    // An unset object, or one with no Text, is skipped, so a label may be left out.
    if (engine::Text* label = o ? o->getComponent<engine::Text>() : nullptr)
        label->text = std::move(text);
}
} // namespace

void LevelInfo::update() {
    const Level& level = GamePlayManager::level;
    write(isSweepText, trueFalse(level.isSweep));
    write(currentLevel, std::to_string(level.currentLevel));
    write(leftenemy,
          std::to_string(GamePlayManager::leftEnemiesForDoor) + std::string(kLeftEnemyText));
    write(inside, trueFalse(GamePlayManager::inside) + std::string(kInsideText));
}
