/*
 * Decides what kind of store a path yields, then hands reads and writes to the SettingsDatabase
 * that the store owns. Opening deals with the folder first and the database second, and ends in a
 * writable store, a read-only one announced to the player, or nullptr with the error logged. The
 * typed getters turn a missing value or one of the other kind into the caller's fallback. A single
 * pointer selects the store that current() hands out, with an in-memory store built on demand
 * behind it.
 */
#include "platform/storage/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/storage/SettingsDatabase.h"
#include "platform/system/Notices.h"

#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Not owned: whoever calls setCurrent() keeps the store alive.
StoredSettings* gCurrent = nullptr;

const StaticReset storedSettingsStatics{"StoredSettings", StaticScope::program,
                                        [] { gCurrent = nullptr; }};

// Built on the first call and kept for the rest of the process, so values written to it are still
// there after a later setCurrent(nullptr). It aborts on failure because current() returns a
// reference and would have nothing to refer to.
StoredSettings& inMemoryStore() {
    static std::unique_ptr<StoredSettings> store = [] {
        std::string error;
        auto s = StoredSettings::open(":memory:", &error);
        if (!s) {
            Log::error("settings: cannot create the in-memory store: ", error);
            std::abort();
        }
        return s;
    }();
    return *store;
}

// The folder could not be made because the disk will not take a write.
bool isRefusal(const std::error_code& ec) {
    return ec == std::errc::read_only_file_system || ec == std::errc::permission_denied ||
           ec == std::errc::operation_not_permitted || ec == std::errc::no_space_on_device;
}

// Meant for errors that isRefusal() accepts: both permission errors fall through to the last line,
// and so would an unrelated one.
std::string refusalReason(const std::error_code& ec) {
    if (ec == std::errc::no_space_on_device) return "the disk is full";
    if (ec == std::errc::read_only_file_system) return "the file system is read-only";
    return "the data folder is read-only";
}

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& databaseFile,
                                                     std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<StoredSettings> {
        Log::error("settings: ", message);
        // Logging comes first because the text is moved away here.
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (databaseFile.empty()) return fail("no settings file given");
    // A bare file name has no parent part, so there is no folder to create.
    if (databaseFile != ":memory:" && databaseFile.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
        // Tested before the general error: a refusal still gives a store the game can run with,
        // while another failure, such as a plain file standing where a folder is needed, ends in
        // nullptr.
        if (isRefusal(ec))
            return readOnly(SettingsDatabase::openReadOnly(databaseFile, refusalReason(ec)));
        if (ec)
            return fail("cannot create the folder " + databaseFile.parent_path().string() +
                        " for " + databaseFile.string() + ": " + ec.message());
    }
    std::string message;
    std::unique_ptr<SettingsDatabase> db = SettingsDatabase::open(databaseFile, message);
    if (!db) return fail(message);
    // The folder may be fine while the file refuses writes. The database then opens with a reason
    // set, and this check is what gets the player told.
    if (!db->readOnlyReason().empty()) return readOnly(std::move(db));
    return std::unique_ptr<StoredSettings>(new StoredSettings(std::move(db)));
}

std::unique_ptr<StoredSettings> StoredSettings::readOnly(std::unique_ptr<SettingsDatabase> db) {
    // Nothing can be saved, but the game can still be played; the player is told at once.
    Notices::post("Nothing will be saved this run: " + db->readOnlyReason() + ".");
    // The database is moved only after its reason has been read for the notice.
    return std::unique_ptr<StoredSettings>(new StoredSettings(std::move(db)));
}

std::filesystem::path StoredSettings::defaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "dungeon";
    if (const char* home = nonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "dungeon";
    // Covers a process started without HOME. getpwuid() returns null for a user without an entry.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return std::filesystem::path(user->pw_dir) / ".local" / "share" / "dungeon";
    Log::warning("settings: neither XDG_DATA_HOME nor HOME is set; keeping data in ./dungeon-data");
    return std::filesystem::path("dungeon-data");
}

StoredSettings& StoredSettings::current() {
    return gCurrent ? *gCurrent : inMemoryStore();
}

void StoredSettings::setCurrent(StoredSettings* store) {
    gCurrent = store;
}

StoredSettings::StoredSettings(std::unique_ptr<SettingsDatabase> database)
    : database_(std::move(database)) {}

StoredSettings::~StoredSettings() {
    // Destroying a store that is no longer current leaves its successor in place.
    if (gCurrent == this) gCurrent = nullptr;
}

const std::filesystem::path& StoredSettings::path() const {
    return database_->path();
}

const std::string& StoredSettings::readOnlyReason() const {
    return database_->readOnlyReason();
}

bool StoredSettings::hasKey(std::string_view key) const {
    return database_->contains(key);
}

// A stored 3000000000 is read whole as a long long, exceeds the int maximum of 2147483647 and
// gives the fallback instead of a wrapped number.
int StoredSettings::getInt(std::string_view key, int fallback) const {
    const std::optional<StoredValue> v = database_->read(key);
    if (!v || v->kind != StoredValue::Kind::integer) return fallback;
    // Only an edit from outside the game can leave a wider number here.
    if (v->integer < std::numeric_limits<int>::min() ||
        v->integer > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(v->integer);
}

WriteResult StoredSettings::setInt(std::string_view key, int value) {
    return database_->writeInt(key, value);
}

std::string StoredSettings::getString(std::string_view key, std::string_view fallback) const {
    // Not const, so that the text can be moved out below; returning a member would otherwise copy
    // it.
    std::optional<StoredValue> v = database_->read(key);
    if (!v || v->kind != StoredValue::Kind::text) return std::string(fallback);
    return std::move(v->text);
}

WriteResult StoredSettings::setString(std::string_view key, std::string_view value) {
    return database_->writeText(key, value);
}

WriteResult StoredSettings::deleteKey(std::string_view key) {
    return database_->remove(key);
}

WriteResult StoredSettings::deleteAll() {
    return database_->removeAll();
}

std::vector<std::string> StoredSettings::keys() const {
    return database_->keys();
}

WriteResult
StoredSettings::setStrings(std::span<const std::pair<std::string_view, std::string_view>> entries) {
    return database_->writeTexts(entries);
}

} // namespace engine
