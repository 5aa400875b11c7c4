/*
 * Turns the dungeon state and the hero's health into one ArenaStep per call, which the bot carries
 * out as a button press or a walk. answerPanel needs calling throughout a wave, not just at its
 * end, because it also samples the health that expectedCost later weighs. Choosing the exit sets
 * awayUntil_, and place reads that through wanted before sending him in again.
 */
#include "app/AutoplayArena.h"

#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/SetEnemyRoom.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {
constexpr const char* kContinuePath = "GameUI/ArenaPanel/Window/Continue";
constexpr const char* kExitPath = "GameUI/ArenaPanel/Window/Exit";
constexpr float kRingWithin = 1.5f;

using LevelType = Level::LevelType;

bool inArena() {
    return GamePlayManager::isLevel && GamePlayManager::level.levelType == LevelType::arena;
}

const SetEnemyRoom* arenaRoom(engine::World& world) {
    for (const SetEnemyRoom* room : world.findComponents<SetEnemyRoom>())
        if (room->thisLevel.levelType == LevelType::arena) return room;
    return nullptr;
}

bool panelShown(engine::World& world) {
    const GamePlayManager* dungeon = world.findComponent<GamePlayManager>();
    const engine::GameObject* panel = dungeon ? dungeon->arenaInfo.get() : nullptr;
    return panel && panel->activeInHierarchy();
}
} // namespace

float AutoplayArena::healthShare(engine::World& world) {
    const PlayerClass* record = HeroInformation::player.get();
    const engine::GameObject* hero = world.find("player");
    const PlayerHelth* health = hero ? hero->getComponent<PlayerHelth>() : nullptr;
    // Reading as full health keeps a missing record from triggering the exit, and the zero check
    // guards the division below.
    if (!record || !health || record->helth->value <= 0) return 1.0f;
    return float(health->currentHelth) / float(record->helth->value);
}

void AutoplayArena::watchWave(engine::World& world) {
    if (!inArena()) {
        // No wave matches -1, so the next visit starts with fresh health marks even if it opens on
        // the same wave number.
        wave_ = answeredWave_ = -1;
        return;
    }
    const float share = healthShare(world);
    if (GamePlayManager::waveOfArena != wave_) {
        wave_ = GamePlayManager::waveOfArena;
        waveStartShare_ = waveLowestShare_ = share;
    }
    // Keeping the minimum means a heal doesn't hide the damage: 0.9 down to 0.5 and back to 0.8
    // still counts as a cost of 0.4.
    waveLowestShare_ = std::min(waveLowestShare_, share);
}

float AutoplayArena::expectedCost() const {
    const float lastCost = std::max(0.0f, waveStartShare_ - waveLowestShare_);
    // wave_ is the wave just fought, so the larger factor applies when it is 3 and wave 4 comes
    // next. A loss of 0.2 then predicts 0.8 instead of 0.3.
    return lastCost * (wave_ + 1 == kFullStrengthWave ? kFullStrengthCost : kNextWaveCost);
}

ArenaStep AutoplayArena::answerPanel(engine::World& world, std::int64_t frame) {
    // Must come before the panel check, or the health lost while no panel is up would go
    // unrecorded.
    watchWave(world);
    if (!panelShown(world)) return {};
    ArenaStep step{.kind = ArenaStep::Kind::press};
    const float share = healthShare(world);
    // The panel can stay up for many frames; the exchange lets each wave be logged once.
    if (std::exchange(answeredWave_, wave_) != wave_)
        engine::Log::debug("autoplay: arena wave ", wave_ + 1, " took the hero's health from ",
                           waveStartShare_, " down to ", waveLowestShare_, "; now ", share);
    // At 0.7 health after losing 0.2, the usual forecast leaves 0.4 and he stays; before the
    // full-strength wave it leaves less than nothing and he goes.
    if (share < kLeaveBelowHealth || share - expectedCost() < kKeepHealth ||
        wave_ + 1 >= kMostWavesPerVisit) {
        // Out to the start point, and some time away before the next visit.
        step.button = kExitPath;
        step.goal = "leave the arena";
        // Renewed on each frame that picks the exit, so the time away runs from the last such
        // frame.
        awayUntil_ = frame + kAwayFrames;
    } else {
        step.button = kContinuePath;
        step.goal = "next arena wave";
    }
    return step;
}

bool AutoplayArena::wanted(engine::World& world, std::int64_t frame) const {
    const PlayerClass* record = HeroInformation::player.get();
    if (!record || record->keys <= 0 || frame < awayUntil_) return false;
    if (GamePlayManager::inTeleport || healthShare(world) < kEnterFromHealth) return false;
    // A room not yet cleared keeps its doors shut: finish it first.
    return !GamePlayManager::isLevel || GamePlayManager::level.isSweep;
}

ArenaStep AutoplayArena::place(engine::World& world, std::int64_t frame) {
    const bool inside = inArena();
    // Once inside, wanted is skipped: running out of keys or dropping below the entry health
    // doesn't pull him from the ring.
    if (!inside && !wanted(world, frame)) return {};
    const SetEnemyRoom* room = arenaRoom(world);
    if (!room) return {};
    // The ring's middle: every enemy place is in reach from there, and the door is behind.
    return {.kind = ArenaStep::Kind::walk,
            .target = room->transform().position(),
            .within = kRingWithin,
            .goal = inside ? "hold the arena" : "arena"};
}

} // namespace app
