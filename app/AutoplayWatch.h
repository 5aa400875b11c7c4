#pragma once
// What the autoplay run reports: it looks at the game after every frame, prints one line per game
// event (room entered, room cleared, level up, quest reported, teleport, death, wave cleared,
// game started again) and keeps the tallies of the final JSON report. It only reads game state.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

class EnemyScript;

namespace app {

struct AutoplayTally {
    std::int64_t frames = 0;
    double gameSeconds = 0;
    std::map<std::string, int> kills; // by enemy kind
    int deaths = 0;
    int restarts = 0;      // back at the entrance after a death, the hero record kept
    int resurrections = 0; // back on his feet where he fell
    int saves = 0;         // times the stored hero record changed
    int roomsEntered = 0;
    int roomsCleared = 0;
    int teleports = 0;
    int questsReported = 0;
    int wavesCleared = 0;
    std::vector<long> rssSamplesKb; // one per game minute
};

class AutoplayWatch {
public:
    explicit AutoplayWatch(std::ostream& events) : out_(events) {}

    // Compares the game with the previous frame and prints what happened.
    void afterFrame(engine::World& world, std::int64_t frame, double gameSeconds);

    const AutoplayTally& tally() const { return tally_; }
    // The stored quest keys, "QUEST_COUNT" and "QUEST_1" to "QUEST_5".
    static std::map<std::string, int> questKeys();
    // The whole report as one JSON object on one line.
    std::string reportJson(double wallSeconds, const std::string& stopReason) const;

    // Resident memory of this process in kB (0 where it cannot be read), and its peak.
    static long residentKb();
    static long peakResidentKb();

private:
    void event(const std::string& text);
    void watchRoom(engine::World& world);
    void watchTeleport();
    void watchHero(engine::World& world);
    void watchQuests();
    void watchKills(engine::World& world);
    void watchSaves();

    std::ostream& out_;
    AutoplayTally tally_;
    std::int64_t frame_ = 0;
    double gameSeconds_ = 0;
    bool first_ = true;
    // What the previous frame showed.
    int roomIndex_ = -1;
    int roomLevel_ = -1;
    bool inRoom_ = false;
    bool swept_ = false;
    bool alive_ = true;
    bool fallen_ = false; // a death counted, the hero not yet back on his feet
    bool teleporting_ = false;
    bool teleportShown_ = true;
    std::pair<int, int> teleportFrom_; // dungeon level and cycle when the hero stepped in
    bool waveDone_ = false;
    int playerLevel_ = 0;
    int questCount_ = 0;
    std::string save_;
    std::map<const EnemyScript*, bool> enemies_; // alive last frame
};

} // namespace app
