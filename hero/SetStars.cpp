/*
 * Draws the hero's dungeon progress as a row of stars. The row and its sprites are static, so Set
 * can be called without a component at hand; onCreate fills them, and until then Set finds no row
 * and returns. ResetStatics, registered through starStatics, drops both.
 */
#include "hero/SetStars.h"

#include "hero/HeroInformation.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Image.h"

#include <algorithm>

engine::Ref<engine::GameObject> SetStars::thisTransform;
std::vector<std::string> SetStars::stars;

namespace {
const engine::StaticReset starStatics{"SetStars", engine::StaticScope::program,
                                      &SetStars::ResetStatics};
// The filled sprite of the last cycle stands for every later one.
constexpr std::int32_t kLastCycleSprite = 3;
} // namespace

void SetStars::onCreate() {
    thisTransform = gameObject();
    stars = starsSprite;
}

void SetStars::start() {
    Set();
}

void SetStars::Set() {
    engine::GameObject* row = thisTransform.get();
    if (!row || !HeroInformation::player) return;
    if (stars.empty()) {
        engine::Log::warning("hero: the star row has no sprites");
        return;
    }
    // The sprite index is limited twice: cycle 5 becomes 3, and with only two sprites it becomes
    // 1, the last one present.
    const PlayerClass& hero = *HeroInformation::player;
    // A cycle below 1 (never written by the game) shows empty stars rather than no sprite.
    const auto filled = static_cast<std::size_t>(
        std::min<std::int32_t>(std::clamp(hero.gameLevel, 0, kLastCycleSprite),
                               static_cast<std::int32_t>(stars.size()) - 1));
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        engine::Image* star = row->child(i)->getComponent<engine::Image>();
        if (!star) continue;
        // Each star is emptied first, so one lit earlier goes out when dungeonLevel has dropped. A
        // level of 2 fills children 0 and 1.
        star->sprite = stars[0];
        if (static_cast<std::int64_t>(i) < hero.dungeonLevel) star->sprite = stars[filled];
    }
}

void SetStars::ResetStatics() {
    thisTransform.reset();
    stars.clear();
}
