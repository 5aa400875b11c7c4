#include "platform/storage/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/storage/SettingsDatabase.h"

#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

StoredSettings* gCurrent = nullptr;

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

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& databaseFile,
                                                     std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<StoredSettings> {
        Log::error("settings: ", message);
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (databaseFile.empty()) return fail("no settings file given");
    if (databaseFile != ":memory:" && databaseFile.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
        if (ec)
            return fail("cannot create the folder " + databaseFile.parent_path().string() +
                        " for " + databaseFile.string() + ": " + ec.message());
    }
    std::string message;
    std::unique_ptr<SettingsDatabase> db = SettingsDatabase::open(databaseFile, message);
    if (!db) return fail(message);
    return std::unique_ptr<StoredSettings>(new StoredSettings(std::move(db)));
}

std::filesystem::path StoredSettings::defaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "dungeon";
    if (const char* home = nonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "dungeon";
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
    if (gCurrent == this) gCurrent = nullptr;
}

const std::filesystem::path& StoredSettings::path() const {
    return database_->path();
}

bool StoredSettings::hasKey(std::string_view key) const {
    return database_->contains(key);
}

int StoredSettings::getInt(std::string_view key, int fallback) const {
    const std::optional<StoredValue> v = database_->read(key);
    if (!v || v->kind != StoredValue::Kind::integer) return fallback;
    // Only an edit from outside the game can leave a wider number here.
    if (v->integer < std::numeric_limits<int>::min() ||
        v->integer > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(v->integer);
}

void StoredSettings::setInt(std::string_view key, int value) {
    database_->writeInt(key, value);
}

std::string StoredSettings::getString(std::string_view key, std::string_view fallback) const {
    std::optional<StoredValue> v = database_->read(key);
    if (!v || v->kind != StoredValue::Kind::text) return std::string(fallback);
    return std::move(v->text);
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
    database_->writeText(key, value);
}

void StoredSettings::deleteKey(std::string_view key) {
    database_->remove(key);
}

void StoredSettings::deleteAll() {
    database_->removeAll();
}

std::vector<std::string> StoredSettings::keys() const {
    return database_->keys();
}

bool StoredSettings::setStrings(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    return database_->writeTexts(entries);
}

} // namespace engine
