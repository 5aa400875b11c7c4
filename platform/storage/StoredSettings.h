#pragma once
// Stored settings: the small key/value store the game keeps between launches (the hero record,
// quest counters, language choices). One SQLite file, one table; every write is its own committed
// transaction, so a crash or a kill at any moment leaves either the old or the new value.
//
// A key holds either an integer or a string. Reading it as the other kind gives the fallback,
// the way a player-preferences store behaves; hasKey() is true for both kinds.
//
// Errors never take the game down: they are logged with the file path. A file that turns out to
// be corrupt is moved aside to "<file>.corrupt-<timestamp>" (nothing is deleted) and a fresh
// store is started in its place. A write the disk refuses (full, read-only) is reported to the
// caller as not done, and the value stored before stays. A store whose file cannot be written at
// all opens read-only: what was saved can be read, nothing new is saved (see readOnlyReason()).

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SettingsDatabase;

// What became of a write. A refused write leaves the stored value as it was.
struct WriteResult {
    bool done = true;
    // Why it was refused, in words a player understands ("the disk is full"); empty when done.
    std::string reason;
    explicit operator bool() const { return done; }
};

class StoredSettings {
public:
    // Opens (or creates, with its folders) the store at databaseFile; ":memory:" gives a store
    // that lives only as long as the object. Returns nullptr with `error` set when the file
    // cannot be opened or created.
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& databaseFile,
                                                std::string* error = nullptr);
    // $XDG_DATA_HOME/dungeon, else $HOME/.local/share/dungeon (relative XDG values are ignored,
    // as the XDG rules ask).
    static std::filesystem::path defaultDataDir();

    // The process-wide store the game reads and writes. Until setCurrent() is given a store this
    // is an in-memory one, so tests and tools run without files; setCurrent(nullptr) goes back
    // to it. A store that is destroyed while current stops being current.
    static StoredSettings& current();
    static void setCurrent(StoredSettings* store);

    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int fallback = 0) const;
    WriteResult setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    WriteResult setString(std::string_view key, std::string_view value);
    WriteResult deleteKey(std::string_view key);
    WriteResult deleteAll();
    // Every key, in byte order.
    std::vector<std::string> keys() const;
    // Stores several strings as one committed write: after a crash or a refused write either
    // every one of them is stored or none is.
    WriteResult setStrings(std::span<const std::pair<std::string_view, std::string_view>> entries);

    // The file this store lives in (":memory:" for an in-memory store), for messages.
    const std::filesystem::path& path() const;
    // Why this run's writes are all refused (the data folder is read-only, the disk is full);
    // empty when the store can be written.
    const std::string& readOnlyReason() const;

private:
    explicit StoredSettings(std::unique_ptr<SettingsDatabase> database);
    static std::unique_ptr<StoredSettings> readOnly(std::unique_ptr<SettingsDatabase> database);

    // Behind a pointer, so const reads can still replace a file found corrupt.
    std::unique_ptr<SettingsDatabase> database_;
};

} // namespace engine
