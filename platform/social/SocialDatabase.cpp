/*
 * Stores best scores and achievement progress in SQLite and reads them back ranked. open()
 * connects, creates the tables and prepares five statements that live as long as the object. The
 * record and read methods borrow one of these through a Use, which binds the parameters, steps,
 * and hands the statement back reset. The rule that stored values only rise is kept inside the
 * SQL, so no method reads a row before writing it. As the statements are shared, a statement must
 * not be in use twice at once.
 */
#include "platform/social/SocialDatabase.h"

#include "platform/core/Log.h"
#include "platform/storage/RefusedWrite.h"

#include <sqlite3.h>

namespace engine {

namespace {

// The primary key doubles as the conflict target of kUpsertScore, so the two column lists must
// stay the same.
constexpr const char* kCreateScores = "CREATE TABLE IF NOT EXISTS social_scores ("
                                      " leaderboard TEXT NOT NULL,"
                                      " player TEXT NOT NULL,"
                                      " score INTEGER NOT NULL,"
                                      " reported_at INTEGER NOT NULL,"
                                      " PRIMARY KEY (leaderboard, player)) WITHOUT ROWID";
constexpr const char* kCreateAchievements = "CREATE TABLE IF NOT EXISTS social_achievements ("
                                            " player TEXT NOT NULL,"
                                            " achievement TEXT NOT NULL,"
                                            " progress REAL NOT NULL,"
                                            " unlocked_at INTEGER,"
                                            " updated_at INTEGER NOT NULL,"
                                            " PRIMARY KEY (player, achievement)) WITHOUT ROWID";

// The WHERE clause makes a lower or equal score leave the row untouched. With 500 stored, another
// 500 changes nothing, so the earlier time and the place it earned among equal scores are kept.
// Such a skipped update still counts as success.
constexpr const char* kUpsertScore =
    "INSERT INTO social_scores (leaderboard, player, score, reported_at)"
    " VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT(leaderboard, player) DO UPDATE SET"
    " score = excluded.score, reported_at = excluded.reported_at"
    " WHERE excluded.score > social_scores.score";
// Equal scores rank in the order they were reached, then by name, so the order is total.
constexpr const char* kTopScores = "SELECT player, score, reported_at FROM social_scores"
                                   " WHERE leaderboard = ?1"
                                   " ORDER BY score DESC, reported_at ASC, player ASC LIMIT ?2";
// The rank is one more than the number of rows ahead, using the same tie rules as kTopScores;
// change both together or the two ranks will disagree. With 900, 700 at time 10 and 700 at time
// 20, the last player has two rows ahead and gets rank 3.
constexpr const char* kPlayerScore =
    "SELECT s.score, s.reported_at,"
    " 1 + (SELECT COUNT(*) FROM social_scores o WHERE o.leaderboard = s.leaderboard AND"
    "  (o.score > s.score OR (o.score = s.score AND (o.reported_at < s.reported_at OR"
    "   (o.reported_at = s.reported_at AND o.player < s.player)))))"
    " FROM social_scores s WHERE s.leaderboard = ?1 AND s.player = ?2";
// The CASE without ELSE yields NULL below 100. Going from 40 to 100 at time 50 stores 50 as the
// unlock time; a second report of 100 is not greater, so it changes nothing. COALESCE puts the
// stored time first, so a later update cannot move it.
constexpr const char* kUpsertProgress =
    "INSERT INTO social_achievements (player, achievement, progress, unlocked_at, updated_at)"
    " VALUES (?1, ?2, ?3, CASE WHEN ?3 >= 100 THEN ?4 END, ?4)"
    " ON CONFLICT(player, achievement) DO UPDATE SET"
    " progress = excluded.progress, updated_at = excluded.updated_at,"
    " unlocked_at = COALESCE(social_achievements.unlocked_at, excluded.unlocked_at)"
    " WHERE excluded.progress > social_achievements.progress";
constexpr const char* kAchievements = "SELECT achievement, progress, unlocked_at"
                                      " FROM social_achievements WHERE player = ?1"
                                      " ORDER BY achievement";

// The settings connection may be in the middle of a write; give it this long.
constexpr int kBusyTimeoutMs = 1000;

// Resets and unbinds a statement when a use of it ends, however it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        // Reset ends the read or write the statement still has open, which matters when a caller
        // stops before SQLITE_DONE, as playerScore() does after its row. Clearing the bindings
        // drops the pointers to the caller's text.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& text(int i, std::string_view v) {
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the viewed text must
        // outlive this Use. A null pointer would bind SQL NULL, which the NOT NULL columns refuse;
        // the "" stands in for a view without data.
        ok_ = ok_ && sqlite3_bind_text64(s_, i, v.data() ? v.data() : "", v.size(), SQLITE_STATIC,
                                         SQLITE_UTF8) == SQLITE_OK;
        return *this;
    }
    Use& integer(int i, std::int64_t v) {
        ok_ = ok_ && sqlite3_bind_int64(s_, i, v) == SQLITE_OK;
        return *this;
    }
    Use& real(int i, double v) {
        ok_ = ok_ && sqlite3_bind_double(s_, i, v) == SQLITE_OK;
        return *this;
    }
    // False once one bind in the chain has failed; the binds after it are skipped.
    bool bound() const { return ok_; }
    int step() { return sqlite3_step(s_); }
    std::string columnText(int c) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. It is copied since SQLite's pointer does not survive the next step or
        // reset.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s_, c)))
                 : std::string();
    }
    std::int64_t columnInt(int c) const { return sqlite3_column_int64(s_, c); }
    double columnReal(int c) const { return sqlite3_column_double(s_, c); }
    bool columnNull(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }

private:
    sqlite3_stmt* s_;
    bool ok_ = true;
};

} // namespace

std::unique_ptr<SocialDatabase> SocialDatabase::open(const std::filesystem::path& file,
                                                     std::string& error) {
    // The constructor is private, so make_unique cannot be used. If connect() fails halfway, the
    // destructor releases whatever it had already opened or prepared.
    std::unique_ptr<SocialDatabase> db(new SocialDatabase(file));
    if (!db->connect(error)) return nullptr;
    return db;
}

SocialDatabase::~SocialDatabase() {
    // Statements go before the connection they belong to. Finalizing a null pointer does nothing,
    // so a partly prepared object can be destroyed too.
    for (sqlite3_stmt* s : {upsertScore_, topScores_, playerScore_, upsertProgress_, achievements_})
        sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
}

bool SocialDatabase::connect(std::string& error) {
    int code = SQLITE_OK;
    // Reads `code` by reference, so it must hold the latest result before this is called. db_
    // stays null only if SQLite could not allocate the connection, and then there is no handle to
    // ask for a message.
    auto fail = [&](std::string_view what) {
        // A folder that will not take writes is named as that, not as SQLite words it.
        if (db_ && isRefusedWrite(code))
            error =
                refusedWriteMessage(path_, refusalReason(code, sqlite3_system_errno(db_), path_));
        else
            error = std::string(what) + " " + path_.string() + ": " +
                    (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    };
    code =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail("cannot open");
    // Set before the first statement runs, so that the setup below already waits for a lock held
    // by another connection.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The journal mode belongs to the file: the settings store has already set it, and setting
    // it again is harmless. synchronous is per connection.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateScores,
                            kCreateAchievements})
        if ((code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail("cannot set up the social tables in");
    struct Prepared {
        sqlite3_stmt** slot;
        const char* sql;
    };
    for (const Prepared& p :
         {Prepared{&upsertScore_, kUpsertScore}, Prepared{&topScores_, kTopScores},
          Prepared{&playerScore_, kPlayerScore}, Prepared{&upsertProgress_, kUpsertProgress},
          Prepared{&achievements_, kAchievements}})
        if ((code = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot,
                                       nullptr)) != SQLITE_OK)
            return fail("cannot prepare the social statements for");
    return true;
}

void SocialDatabase::logFailure(std::string_view action) const {
    // sqlite3_errmsg() describes the most recent call on the connection, so log a failure before
    // making another one.
    Log::error("social: cannot ", action, " in ", path_.string(), ": ", sqlite3_errmsg(db_));
}

// True means the statement ran, not that the score was a new best.
bool SocialDatabase::recordScore(std::string_view leaderboard, std::string_view player,
                                 std::int64_t score, std::int64_t now) {
    Use use(upsertScore_);
    if (!use.text(1, leaderboard).text(2, player).integer(3, score).integer(4, now).bound() ||
        use.step() != SQLITE_DONE) {
        logFailure("record a score on \"" + std::string(leaderboard) + "\"");
        return false;
    }
    return true;
}

std::vector<ScoreEntry> SocialDatabase::topScores(std::string_view leaderboard, int count) {
    std::vector<ScoreEntry> out;
    // SQLite takes a negative LIMIT as no limit, so a negative count would otherwise return the
    // whole board.
    if (count <= 0) return out;
    Use use(topScores_);
    if (!use.text(1, leaderboard).integer(2, count).bound()) {
        logFailure("read the scores of \"" + std::string(leaderboard) + "\"");
        return out;
    }
    int code;
    // The rank comes from the size before the push, so the rows get 1, 2, 3 in query order. If a
    // step fails midway, the failure is logged and the rows read so far are returned.
    while ((code = use.step()) == SQLITE_ROW)
        out.push_back({use.columnText(0), use.columnInt(1), use.columnInt(2),
                       static_cast<int>(out.size()) + 1});
    if (code != SQLITE_DONE) logFailure("read the scores of \"" + std::string(leaderboard) + "\"");
    return out;
}

std::optional<ScoreEntry> SocialDatabase::playerScore(std::string_view leaderboard,
                                                      std::string_view player) {
    Use use(playerScore_);
    // Starts as an error so that a failed bind, which never steps, reaches the logging below.
    // SQLITE_DONE means the player has no entry, which is a normal answer and is not logged.
    int code = SQLITE_MISUSE;
    if (use.text(1, leaderboard).text(2, player).bound()) code = use.step();
    if (code == SQLITE_ROW)
        return ScoreEntry{std::string(player), use.columnInt(0), use.columnInt(1),
                          static_cast<int>(use.columnInt(2))};
    if (code != SQLITE_DONE)
        logFailure("read the score of \"" + std::string(player) + "\" on \"" +
                   std::string(leaderboard) + "\"");
    return std::nullopt;
}

bool SocialDatabase::recordProgress(std::string_view player, std::string_view achievement,
                                    double progress, std::int64_t now) {
    Use use(upsertProgress_);
    if (!use.text(1, player).text(2, achievement).real(3, progress).integer(4, now).bound() ||
        use.step() != SQLITE_DONE) {
        logFailure("record progress of \"" + std::string(achievement) + "\"");
        return false;
    }
    return true;
}

std::vector<AchievementRecord> SocialDatabase::achievements(std::string_view player) {
    std::vector<AchievementRecord> out;
    Use use(achievements_);
    int code = SQLITE_MISUSE;
    if (use.text(1, player).bound()) {
        while ((code = use.step()) == SQLITE_ROW) {
            AchievementRecord r{use.columnText(0), use.columnReal(1), std::nullopt};
            // The null test must come first: reading NULL as an integer gives 0, which would look
            // like an unlock time.
            if (!use.columnNull(2)) r.unlockedAt = use.columnInt(2);
            out.push_back(std::move(r));
        }
    }
    if (code != SQLITE_DONE) logFailure("read the achievements of \"" + std::string(player) + "\"");
    return out;
}

} // namespace engine
