#pragma once
// The SQLite side of the local social service: its own connection to the stored-settings file
// (or any file), its own two tables beside the settings table. Internal to platform/social.
//
//   social_scores(leaderboard TEXT, player TEXT, score INTEGER, reported_at INTEGER)
//       one row per player and board, holding the player's best score and when it was reported
//   social_achievements(player TEXT, achievement TEXT, progress REAL, unlocked_at INTEGER NULL,
//                       updated_at INTEGER)
//       progress 0 to 100; unlocked_at is set by the first report that reaches 100 and kept
//
// Each write is one statement in autocommit mode, i.e. its own committed transaction; the file
// runs with the write-ahead log, so the settings connection and this one do not block each other
// for reads. Statements take bound parameters only. Failures are logged with the file path and
// reported to the caller as false / nothing.

#include "platform/social/SocialService.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct AchievementRecord {
    std::string id;
    double progress = 0;
    std::optional<std::int64_t> unlockedAt;
};

class SocialDatabase {
public:
    // Opens or creates the file (its folder must exist); ":memory:" gives a private in-memory
    // database. nullptr with `error` set when it cannot be opened or its tables made.
    static std::unique_ptr<SocialDatabase> open(const std::filesystem::path& file,
                                                std::string& error);
    ~SocialDatabase();
    SocialDatabase(const SocialDatabase&) = delete;
    SocialDatabase& operator=(const SocialDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Keeps `score` as the player's entry when it beats the one stored (or there is none).
    bool recordScore(std::string_view leaderboard, std::string_view player, std::int64_t score,
                     std::int64_t now);
    // Best first; equal scores in the order they were reached.
    std::vector<ScoreEntry> topScores(std::string_view leaderboard, int count);
    std::optional<ScoreEntry> playerScore(std::string_view leaderboard, std::string_view player);

    // Raises the player's progress to `progress` (0 to 100) when that is more than stored; the
    // first time it reaches 100 the unlock time is set to `now`.
    bool recordProgress(std::string_view player, std::string_view achievement, double progress,
                        std::int64_t now);
    std::vector<AchievementRecord> achievements(std::string_view player);

private:
    explicit SocialDatabase(std::filesystem::path file) : path_(std::move(file)) {}
    bool connect(std::string& error);
    void logFailure(std::string_view action) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsertScore_ = nullptr;
    sqlite3_stmt* topScores_ = nullptr;
    sqlite3_stmt* playerScore_ = nullptr;
    sqlite3_stmt* upsertProgress_ = nullptr;
    sqlite3_stmt* achievements_ = nullptr;
};

} // namespace engine
