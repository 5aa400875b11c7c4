#pragma once
// The SQLite side of the stored settings: one connection, one table, prepared statements kept
// open for the life of the connection. Internal to platform/storage; the game uses
// StoredSettings.
//
// Table: settings(key TEXT PRIMARY KEY, kind INTEGER, int_value INTEGER, text_value TEXT),
// kind 0 for an integer, 1 for a string. Each write is a single statement in autocommit mode,
// i.e. its own committed transaction; with the WAL journal and synchronous=NORMAL a process
// killed after the statement returns keeps the value.
//
// Every failure is logged with the file path. A corrupt file (or one that is not a settings
// database) is moved aside to "<file>.corrupt-<timestamp>" and a fresh file is started; when even
// that fails the store carries on in memory for the rest of the run and says so.
//
// A file that cannot be written at all (a read-only folder or file system, a full disk) is opened
// read-only instead: what it holds can be read, and every write is refused with the reason. When
// it cannot even be read, the store starts empty in memory and refuses writes the same way.

#include "platform/storage/StoredSettings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoredValue {
    enum class Kind : int { integer = 0, text = 1 };
    Kind kind = Kind::integer;
    long long integer = 0;
    std::string text;
};

class SettingsDatabase {
public:
    // Opens or creates the file (its folder must exist); ":memory:" opens a private in-memory
    // database. nullptr with `error` set when no database could be opened at that path.
    static std::unique_ptr<SettingsDatabase> open(std::filesystem::path file, std::string& error);
    // A store that refuses every write with `reason` (the disk would not take them): the file
    // read as it is when it can be, else an empty store in memory.
    static std::unique_ptr<SettingsDatabase> openReadOnly(std::filesystem::path file,
                                                          std::string reason);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Why every write is refused this run; empty when the store can be written.
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    bool contains(std::string_view key);
    // The value under key; nullopt when absent, or of an unknown kind, or on a read error.
    std::optional<StoredValue> read(std::string_view key);
    WriteResult writeInt(std::string_view key, long long value);
    WriteResult writeText(std::string_view key, std::string_view value);
    WriteResult remove(std::string_view key);
    WriteResult removeAll();
    std::vector<std::string> keys();
    // Stores every (key, text) pair in one committed transaction: all of them or, on a failure
    // (logged), none.
    WriteResult writeTexts(std::span<const std::pair<std::string_view, std::string_view>> entries);

private:
    explicit SettingsDatabase(std::filesystem::path file);
    // One attempt at opening and preparing; on failure `code` holds the SQLite result code.
    bool connect(const std::filesystem::path& file, std::string& error, int& code);
    // After a refused write at open: the file opened for reading only, else an empty store in
    // memory; from then on every write is refused with `reason`.
    void connectReadOnly(std::string reason);
    bool connectReadOnlyFile(std::string_view uriOptions, std::string& error);
    // Checks a fresh connection's file and prepares the statements; see connect().
    bool checkAndPrepare(const std::filesystem::path& file, bool writable, std::string& error,
                         int& code);
    // The outcome of a write that ended with `code`, with the refusal in the player's terms.
    WriteResult outcome(int code) const;
    void disconnect();
    // Whether closing the connection leaves the write-ahead log alone instead of writing it
    // into the file and deleting it.
    void keepLogOnClose(bool keep);
    // Renames the file (and its write-ahead log) out of the way; the name it got, or empty.
    std::filesystem::path moveAside(std::string& error);
    // `key` without data (a default string_view) means the action concerns no single key.
    void logFailure(int code, std::string_view action, std::string_view key) const;
    // Called when a statement failed with `code`. Logs it; a corrupt file is replaced by a fresh
    // one. True when the connection was replaced, so the caller may try again.
    bool recover(int code, std::string_view action, std::string_view key);
    void fallBackToMemory();
    // Runs `run` (which returns an SQLite result code) and, if the file had to be replaced
    // because it was corrupt, runs it once more on the fresh one.
    template <class Run>
    int withRecovery(std::string_view action, std::string_view key, Run run);

    std::filesystem::path path_;
    bool inMemoryFallback_ = false;
    std::string readOnlyReason_;
    // Set by a connect() that failed because a write was refused: why, in the player's terms.
    std::string refusal_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
};

} // namespace engine
