/*
 * Follows a running game from outside: once a frame it compares the game's global state with what
 * it kept from the frame before, and turns the differences into time-stamped log lines and running
 * counts. Each watcher ends by storing the new state, so a change is noticed once, and one that
 * comes and goes between two calls is not seen. The final report joins these counts with the hero
 * record, the stored quest keys and the process's memory use, read when the report is asked for.
 */
#include "app/AutoplayWatch.h"

#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "shell/PlayerResurection.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <unistd.h>

namespace app {

namespace {
constexpr int kSampleEveryFrames = 3600; // a game minute at the headless frame time
// ", health 80/250": how fit the hero walks into a room.
std::string heroHealth(engine::World& world) {
    // Without a hero object, its health component or a hero record the result is empty, and the
    // room line simply ends before the health part.
    const engine::GameObject* hero = world.find("player");
    const PlayerHelth* health = hero ? hero->getComponent<PlayerHelth>() : nullptr;
    const PlayerClass* record = HeroInformation::player.get();
    if (!health || !record) return {};
    return ", health " + std::to_string(health->currentHelth) + "/" +
           std::to_string(record->helth->value);
}
} // namespace

void AutoplayWatch::event(const std::string& text) {
    char stamp[32];
    // The width of 8 keeps the texts aligned: 12.5 seconds gives "[   12.50 s] ". The flush after
    // each line keeps the log readable up to the last event if the process dies.
    std::snprintf(stamp, sizeof stamp, "[%8.2f s] ", gameSeconds_);
    out_ << stamp << text << '\n' << std::flush;
}

// The time is stored before the watchers run because event() stamps lines with it. first_ drops
// only at the end, so the death and quest checks of the first frame take the state they find as a
// starting point.
void AutoplayWatch::afterFrame(engine::World& world, std::int64_t frame, double gameSeconds) {
    frame_ = frame;
    gameSeconds_ = gameSeconds;
    tally_.frames = frame;
    tally_.gameSeconds = gameSeconds;
    watchRoom(world);
    watchHero(world);
    watchQuests();
    watchKills(world);
    watchSaves();
    if (frame % kSampleEveryFrames == 0) tally_.rssSamplesKb.push_back(residentKb());
    first_ = false;
}

void AutoplayWatch::watchRoom(engine::World& world) {
    const Level& level = GamePlayManager::level;
    const bool inRoom = GamePlayManager::isLevel;
    // A new index or difficulty counts as an entry even if isLevel never dropped in between. Entry
    // copies isSweep, so a room that is already swept when the hero walks in is not counted as
    // cleared by the check below.
    if (inRoom && (!inRoom_ || level.index != roomIndex_ || level.currentLevel != roomLevel_)) {
        ++tally_.roomsEntered;
        event("room entered: " + std::to_string(level.index) + " (" +
              std::string(engine::enumName(level.levelType)) + ", difficulty " +
              std::to_string(level.currentLevel) + ")" + heroHealth(world));
        swept_ = level.isSweep;
    }
    if (inRoom && level.isSweep && !swept_) {
        ++tally_.roomsCleared;
        event("room cleared: " + std::to_string(level.index));
    }
    inRoom_ = inRoom;
    roomIndex_ = level.index;
    roomLevel_ = level.currentLevel;
    swept_ = inRoom && level.isSweep;

    // A wave counts when its last enemy falls and the panel comes up, whether the hero then takes
    // the next wave or the way out.
    const bool waveDone = level.levelType == Level::LevelType::arena &&
                          GamePlayManager::enemysOfWave > 0 &&
                          GamePlayManager::leftEnemiesArena >= GamePlayManager::enemysOfWave;
    // Counts only the frame in which the condition turns true, however long the panel stays up.
    // waveOfArena starts from zero here: 0 is logged as wave 1.
    if (waveDone && !waveDone_) {
        ++tally_.wavesCleared;
        event("arena wave cleared: " + std::to_string(GamePlayManager::waveOfArena + 1));
    }
    waveDone_ = waveDone;
    watchTeleport();
}

void AutoplayWatch::watchTeleport() {
    const PlayerClass* hero = HeroInformation::player.get();
    const std::pair<int, int> levels =
        hero ? std::pair{hero->dungeonLevel, hero->gameLevel} : std::pair{0, 0};
    // The levels are noted on the first frame of the teleport, to be compared with later ones.
    // teleporting_ is still false in this frame, so the arrival line comes on a later frame at the
    // earliest.
    if (GamePlayManager::inTeleport && !teleporting_) {
        ++tally_.teleports;
        teleportFrom_ = levels;
        teleportShown_ = false;
    }
    // The levels move on arrival, a moment after the hero steps in: the line names where he went.
    if (teleporting_ && !teleportShown_ &&
        (levels != teleportFrom_ || !GamePlayManager::inTeleport)) {
        teleportShown_ = true;
        event("teleport to dungeon level " + std::to_string(levels.first) + ", cycle " +
              std::to_string(levels.second));
    }
    // Updated last, so the frame in which inTeleport drops still passes the check above: a
    // teleport that changes no level gets its line then.
    teleporting_ = GamePlayManager::inTeleport;
}

void AutoplayWatch::watchHero(engine::World& world) {
    // fallen_ carries the death over the frames until the hero is alive again, so a return is
    // counted only after a counted death.
    if (alive_ && !HeroInformation::alive && !first_) {
        ++tally_.deaths;
        fallen_ = true;
        event("death");
    }
    if (fallen_ && HeroInformation::alive) {
        fallen_ = false;
        // Back on his feet: where he fell (a resurrection), or at the start point, where a run
        // that begins again puts him with the hero record kept.
        const engine::GameObject* hero = world.find("player");
        const engine::Vec3 at = hero ? hero->transform().position() : engine::Vec3{};
        const engine::Vec3 start = PlayerResurection::kEntrance;
        // Distance on the ground, height ignored: 0.6 and 0.7 off gives about 0.92, a restart; 0.8
        // and 0.8 gives about 1.13, a resurrection. With no hero object it also counts as a
        // resurrection.
        if (hero && std::hypot(at.x - start.x, at.z - start.z) < 1.0f) {
            ++tally_.restarts;
            event("started again at the entrance");
        } else {
            ++tally_.resurrections;
            event("resurrected");
        }
    }
    alive_ = HeroInformation::alive;
    if (const PlayerClass* hero = HeroInformation::player.get()) {
        // Needs an earlier level above 0: going from 0 to 7 is silent, 7 to 8 is logged, and a
        // jump of two levels gives one line.
        if (hero->playerLevel > playerLevel_ && playerLevel_ > 0)
            event("level up: " + std::to_string(hero->playerLevel));
        playerLevel_ = hero->playerLevel;
    }
}

void AutoplayWatch::watchQuests() {
    const int quest = engine::StoredSettings::current().getInt("QUEST_COUNT", 0);
    if (quest > questCount_ && !first_) {
        // Taking the first quest at the greeting is not a report; each later step is.
        if (questCount_ >= 1) {
            // The line names the quest just finished, which is the old count: a step from 2 to 3
            // logs "quest reported: 2".
            ++tally_.questsReported;
            event("quest reported: " + std::to_string(questCount_));
        } else {
            event("quest taken: " + std::to_string(quest));
        }
    }
    questCount_ = quest;
}

void AutoplayWatch::watchKills(engine::World& world) {
    std::map<const EnemyScript*, bool> now;
    for (EnemyScript* enemy : world.findComponents<EnemyScript>()) {
        // A kill needs the same enemy alive in the previous frame and dead in this one, so a body
        // that stays in the world counts once and an enemy first seen dead does not count.
        auto before = enemies_.find(enemy);
        if (before != enemies_.end() && before->second && !enemy->alive)
            ++tally_.kills[std::string(engine::enumName(enemy->enemyType))];
        now.emplace(enemy, enemy->alive);
    }
    // Replacing the whole map drops enemies that left the world. The old pointers serve only as
    // keys and are never followed.
    enemies_ = std::move(now);
}

void AutoplayWatch::watchSaves() {
    std::string save = engine::StoredSettings::current().getString(HeroInformation::kSaveKey);
    // Saves are recognised by their text: writing the same text again, or clearing it, adds
    // nothing.
    if (save != save_ && !save.empty()) ++tally_.saves;
    save_ = std::move(save);
}

std::map<std::string, int> AutoplayWatch::questKeys() {
    std::map<std::string, int> keys;
    engine::StoredSettings& store = engine::StoredSettings::current();
    for (const char* key : {"QUEST_COUNT", "QUEST_1", "QUEST_2", "QUEST_3", "QUEST_4", "QUEST_5"})
        keys[key] = store.getInt(key, 0);
    return keys;
}

long AutoplayWatch::residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // The second field of statm counts pages: with 4096-byte pages, 250 pages make 1000 kB. An
    // unreadable file gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The kernel keeps this maximum itself, so it includes peaks that fall between the periodic
// samples.
long AutoplayWatch::peakResidentKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss; // kB on Linux
}

std::string AutoplayWatch::reportJson(double wallSeconds, const std::string& stopReason) const {
    nlohmann::json report;
    report["stop"] = stopReason;
    report["gameMinutes"] = tally_.gameSeconds / 60.0;
    report["frames"] = tally_.frames;
    report["kills"] = tally_.kills;
    // The hero's values are those at the moment of the call, not tallies, and read 0 when there is
    // no record.
    const PlayerClass* hero = HeroInformation::player.get();
    report["gold"] = hero ? hero->gold : 0;
    report["crystals"] = hero ? hero->experiencePoint : 0;
    report["level"] = hero ? hero->playerLevel : 0;
    report["dungeonLevel"] = hero ? hero->dungeonLevel : 0;
    report["gameLevel"] = hero ? hero->gameLevel : 0;
    report["questKeys"] = questKeys();
    report["questsReported"] = tally_.questsReported;
    report["deaths"] = tally_.deaths;
    report["restarts"] = tally_.restarts;
    report["resurrections"] = tally_.resurrections;
    report["saves"] = tally_.saves;
    report["roomsEntered"] = tally_.roomsEntered;
    report["roomsCleared"] = tally_.roomsCleared;
    report["teleports"] = tally_.teleports;
    report["wavesCleared"] = tally_.wavesCleared;
    report["wallSeconds"] = wallSeconds;
    report["rssKb"] = tally_.rssSamplesKb;
    report["peakRssKb"] = peakResidentKb();
    return report.dump();
}

} // namespace app
