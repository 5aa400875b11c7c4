/*
 * Stores settings as rows of one SQLite table and keeps the game running when the file cannot be
 * used. open() connects and checks the file: a damaged one is renamed aside and replaced, and one
 * that refuses writes is opened for reading, or else gives way to an empty store in memory. Later
 * operations run through withRecovery, which on corruption makes the same move and repeats the
 * work once. Writes test readOnlyReason_ first, so a read-only run refuses them before reaching
 * SQLite.
 */
#include "platform/storage/SettingsDatabase.h"

#include "platform/core/Log.h"
#include "platform/storage/RefusedWrite.h"

#include <algorithm>
#include <ctime>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

// The kind column tells which of the two value columns holds the value; the other one is NULL. The
// column names and their order must match the layout string in checkAndPrepare, or existing files
// would be set aside as foreign.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " kind INTEGER NOT NULL,"
                                     " int_value INTEGER,"
                                     " text_value TEXT) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, int_value, text_value FROM settings WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM settings WHERE key = ?1";
// "excluded" is the row that was to be inserted. All three columns are overwritten, so a key that
// changes from integer to text keeps no old integer.
constexpr const char* kUpsert = "INSERT INTO settings (key, kind, int_value, text_value)"
                                " VALUES (?1, ?2, ?3, ?4)"
                                " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                                " int_value = excluded.int_value, text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kKeys = "SELECT key FROM settings ORDER BY key";

// Another program holding the file (the save tool, say) gets this long to finish its write.
constexpr int kBusyTimeoutMs = 1000;

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. A true result is what allows a file to be moved aside.
bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// sqlite3_exec ends with SQLITE_OK, while a single step ends with SQLITE_ROW or SQLITE_DONE, so
// all three count as success.
bool succeeded(int code) {
    return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW;
}

// Resets and unbinds a statement when a use of it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // The reset ends the statement's hold on the database. It leaves the bindings in place, so
        // they are cleared separately; otherwise the shared statement would keep pointers to text
        // whose owner may be gone.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Text is bound without a copy: it only has to live until the use ends. An empty view may
    // have no data pointer, which SQLite would store as NULL, so it is bound as "".
    int bindText(int index, std::string_view text) {
        const char* data = text.data() ? text.data() : "";
        // The length is passed explicitly because a string_view need not end in a zero byte.
        return sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    int bindInt(int index, long long value) { return sqlite3_bind_int64(statement_, index, value); }
    int bindNull(int index) { return sqlite3_bind_null(statement_, index); }
    int step() { return sqlite3_step(statement_); }
    std::string columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        // The size is asked for after the text, so it counts the bytes of the UTF-8 form just
        // fetched. Using it keeps any zero bytes inside the value.
        const int size = sqlite3_column_bytes(statement_, column);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    long long columnInt(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_;
};

// Runs a query and takes the first column of its first row ("" for no row or NULL).
int firstText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (text) out = text;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // The format yields 8 digits, a dash and 6 digits: 15 characters and the closing zero, well
    // within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    // += appends to the name itself, where /= would add a path separator. SQLite finds a journal
    // by such a plain suffix on the database's name.
    out += std::string(suffix);
    return out;
}

bool isMemoryPath(const std::filesystem::path& path) {
    return path == ":memory:";
}

// A path as the path part of an SQLite "file:" URI.
std::string uriPath(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path.string()) {
        // '%', '?' and '#' have a meaning in a URI, and the rest are blanks, control characters
        // and bytes outside ASCII. A space is 0x20: the high half gives '2' and the low half '0',
        // so it becomes "%20". The loop variable is unsigned so that bytes above 0x7F index kHex
        // correctly.
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7E) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

SettingsDatabase::SettingsDatabase(std::filesystem::path file) : path_(std::move(file)) {}

SettingsDatabase::~SettingsDatabase() {
    disconnect();
}

// Returns null with `error` set only when the file can be neither used, opened read-only nor
// replaced. A refused write is tested before corruption, so a full disk never causes a good file
// to be moved aside.
std::unique_ptr<SettingsDatabase> SettingsDatabase::open(std::filesystem::path file,
                                                         std::string& error) {
    std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(std::move(file)));
    int code = SQLITE_OK;
    if (db->connect(db->path_, error, code)) return db;
    if (!db->refusal_.empty() && !isMemoryPath(db->path_)) {
        // The reason is passed as a copy, since connectReadOnly may call connect, which clears
        // refusal_.
        db->connectReadOnly(db->refusal_);
        return db;
    }
    if (!isCorruption(code)) return nullptr;

    // Copied because moveAside may overwrite `error`.
    const std::string reason = error;
    const std::filesystem::path aside = db->moveAside(error);
    if (aside.empty()) return nullptr;
    Log::error("settings: ", reason, "; kept the file as ", aside.string(),
               " and started a fresh store");
    if (db->connect(db->path_, error, code)) return db;
    return nullptr;
}

// Opens the file for writing, creating it if needed, and prepares it. On failure db_ is null
// again, `code` tells the caller whether the file is corrupt, and a non-empty refusal_ says that
// the disk would not take a write.
bool SettingsDatabase::connect(const std::filesystem::path& file, std::string& error, int& code) {
    refusal_.clear();
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        if (isRefusedWrite(code)) {
            refusal_ = refusalReason(code, db ? sqlite3_system_errno(db) : 0, file);
            error = refusedWriteMessage(file, refusal_);
        }
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    // SQLite quietly opens a file it may not write for reading only.
    if (!isMemoryPath(file) && sqlite3_db_readonly(db_, "main") == 1) {
        // The open itself succeeded, so the code is set by hand for the caller.
        code = SQLITE_READONLY;
        refusal_ = refusalReason(code, 0, file);
        error = refusedWriteMessage(file, refusal_);
        disconnect();
        return false;
    }
    return checkAndPrepare(file, true, error, code);
}

// Takes the connection in db_ through the checks, then the set-up, then the statements. With
// `writable` false it changes nothing and demands an existing settings table. Any failure leaves
// the object disconnected.
bool SettingsDatabase::checkAndPrepare(const std::filesystem::path& file, bool writable,
                                       std::string& error, int& code) {
    // The error text and system error belong to the connection, so they are read before
    // disconnect() drops it. Only a writable connection records a refusal, which is what sends
    // open() to the read-only path.
    auto fail = [&](std::string_view what) {
        if (writable && isRefusedWrite(code)) {
            refusal_ = refusalReason(code, sqlite3_system_errno(db_), file);
            error = refusedWriteMessage(file, refusal_);
        } else
            error = std::string(what) + " " + file.string() + ": " + sqlite3_errmsg(db_);
        disconnect();
        return false;
    };
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not write the log into it (or delete
    // the log): a file that fails goes aside with its log exactly as they were found.
    keepLogOnClose(true);

    // Everything that can reject the file only reads it, so a file set aside is set aside
    // exactly as it was found. A file that is not a database at all fails at its first read;
    // damaged pages inside a well-formed header only show on a check.
    std::string verdict;
    // The argument 1 stops the check at the first problem, as one is enough to reject the file.
    code = firstText(db_, "PRAGMA quick_check(1)", verdict);
    if (code != SQLITE_OK) return fail("cannot read");
    if (verdict != "ok") {
        // The query ran well and only its answer is bad, so the code is replaced by one that
        // isCorruption() recognises.
        code = SQLITE_CORRUPT;
        // Keeps the message on one line of the log.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        error = "integrity check of " + file.string() + " failed: " + verdict;
        disconnect();
        return false;
    }
    std::string layout;
    // With no such table there are no names to join and the result is NULL, which firstText turns
    // into "". An empty layout therefore means the table is absent, as in a newly created file.
    code =
        firstText(db_, "SELECT group_concat(name, ',') FROM pragma_table_info('settings')", layout);
    if (code != SQLITE_OK) return fail("cannot read");
    if (!layout.empty() && layout != "key,kind,int_value,text_value") {
        // A table of that name with other columns: some other program's file, not ours.
        code = SQLITE_NOTADB;
        error = file.string() + " holds a settings table of another layout (" + layout + ")";
        disconnect();
        return false;
    }
    if (writable) {
        // The file has passed, so from here a normal close may fold the log into it.
        keepLogOnClose(false);
        code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail("cannot configure");
        // In write-ahead-log mode this setting syncs less often: a power cut may lose the latest
        // commits but does not damage the file.
        code = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail("cannot configure");
        code = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail("cannot create the settings table in");
    } else if (layout.empty()) {
        // A file with no settings table holds nothing of ours to read.
        code = SQLITE_NOTADB;
        error = file.string() + " holds no stored settings";
        disconnect();
        return false;
    }

    // Pairs a member with its SQL, so one loop can fill the statement members.
    struct Prepared {
        sqlite3_stmt** slot;
        const char* sql;
    };
    for (const Prepared& p : {Prepared{&select_, kSelect}, Prepared{&exists_, kExists},
                              Prepared{&upsert_, kUpsert}, Prepared{&delete_, kDelete},
                              Prepared{&deleteAll_, kDeleteAll}, Prepared{&keys_, kKeys}}) {
        // The persistent flag tells SQLite that the statement will be kept for long. Preparing
        // comes after the table is known to exist, because SQLite resolves table names at this
        // point.
        code = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot, nullptr);
        if (code != SQLITE_OK) return fail("cannot prepare statements for");
    }
    return true;
}

bool SettingsDatabase::connectReadOnlyFile(std::string_view uriOptions, std::string& error) {
    // For the path "/a b" and the options "&immutable=1" this gives
    // "file:/a%20b?mode=ro&immutable=1". The options must start with '&' because mode=ro already
    // follows the '?'.
    const std::string uri = "file:" + uriPath(path_) + "?mode=ro" + std::string(uriOptions);
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
        error = "cannot read " + path_.string() + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    // `code` stays local: a read-only file is not moved aside, so the caller needs only success or
    // failure.
    return checkAndPrepare(path_, false, error, code);
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::openReadOnly(std::filesystem::path file,
                                                                 std::string reason) {
    std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(std::move(file)));
    db->connectReadOnly(std::move(reason));
    return db;
}

// Tries the file as a normal read-only database, then as an immutable one, and last an empty store
// in memory. The reason is stored first, so writes are refused in all three cases, the memory
// store included.
void SettingsDatabase::connectReadOnly(std::string reason) {
    readOnlyReason_ = std::move(reason);
    const std::string refused = refusedWriteMessage(path_, readOnlyReason_);
    std::string error;
    std::error_code ec;
    // Reading a write-ahead-log file needs its shared-memory index; where that cannot be made
    // (a read-only folder, a full disk), the file alone is read as it stands.
    if (std::filesystem::exists(path_, ec) &&
        (connectReadOnlyFile("", error) || connectReadOnlyFile("&immutable=1", error))) {
        Log::warning("settings: ", refused,
                     "; the saved game can be read, but nothing will be "
                     "saved this run");
        return;
    }
    int code = SQLITE_OK;
    inMemoryFallback_ = connect(":memory:", error, code);
    Log::warning("settings: ", refused,
                 "; the game starts with nothing stored, and nothing "
                 "will be saved this run");
}

// By default SQLite copies the log into the database and deletes it when the last connection
// closes. Keeping it leaves both files as they are on disk.
void SettingsDatabase::keepLogOnClose(bool keep) {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

// Statements are finalized before the connection closes, since sqlite3_close_v2 would otherwise
// keep it alive until they are gone. Nulling the members makes a repeated call harmless, and the
// destructor may well be one.
void SettingsDatabase::disconnect() {
    for (sqlite3_stmt** s : {&select_, &exists_, &upsert_, &delete_, &deleteAll_, &keys_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the database and its journals to an unused name and returns that name, or an empty path
// with `error` set. The connection must be closed first, as both callers see to.
std::filesystem::path SettingsDatabase::moveAside(std::string& error) {
    if (isMemoryPath(path_)) {
        error = "an in-memory store cannot be moved aside";
        return {};
    }
    const std::filesystem::path base = withSuffix(path_, ".corrupt-" + timestamp());
    std::filesystem::path aside = base;
    std::error_code ec;
    // Two files set aside within one second would share a name. The second gets "-2" after the
    // timestamp, the next "-3", so an earlier copy is not overwritten.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = withSuffix(base, "-");
        aside += std::to_string(n);
    }

    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        error =
            "cannot move " + path_.string() + " aside to " + aside.string() + ": " + ec.message();
        return {};
    }
    // The journals belong to the damaged file: they go with it, so nothing in them is lost and
    // none of it is replayed into the fresh store.
    for (std::string_view journal : {"-wal", "-journal"}) {
        const std::filesystem::path from = withSuffix(path_, journal);
        if (!std::filesystem::exists(from, ec)) continue;
        // The journal takes the new database name plus its own suffix, so SQLite still finds it
        // beside the file that was kept.
        std::filesystem::rename(from, withSuffix(aside, journal), ec);
        if (ec) {
            Log::error("settings: cannot move ", from.string(), " aside: ", ec.message());
            // Left here, it would be taken for the fresh store's journal.
            std::filesystem::remove(from, ec);
        }
    }
    // This is only an index of the log, which SQLite rebuilds when it needs one.
    std::filesystem::remove(withSuffix(path_, "-shm"), ec);
    return aside;
}

void SettingsDatabase::logFailure(int code, std::string_view action, std::string_view key) const {
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // A default-made view has no data pointer and means "no single key"; an empty key with a
    // pointer is still shown, as "".
    const std::string subject = key.data() ? " \"" + std::string(key) + "\"" : std::string();
    Log::error("settings: cannot ", action, subject, " in ", path_.string(), ": ", detail,
               (code & 0xff) == SQLITE_FULL ? " (the disk is full)" : "");
}

// path_ keeps naming the real file for messages. inMemoryFallback_ stops recover() from moving
// files again, and writes go on succeeding, into memory.
void SettingsDatabase::fallBackToMemory() {
    disconnect();
    std::string error;
    int code = SQLITE_OK;
    inMemoryFallback_ = connect(":memory:", error, code);
    Log::error("settings: ", path_.string(),
               " is unusable; this run's settings are kept in memory only and will not be saved");
}

// Returns true when the store was replaced and the operation is worth repeating, false when the
// original code stands. Errors other than corruption, such as a busy file, are logged and leave
// the connection open.
bool SettingsDatabase::recover(int code, std::string_view action, std::string_view key) {
    logFailure(code, action, key);
    if (!isCorruption(code) || inMemoryFallback_ || isMemoryPath(path_)) return false;

    keepLogOnClose(true); // the damaged file and its log go aside as they are
    disconnect();
    std::string error;
    const std::filesystem::path aside = moveAside(error);
    if (aside.empty()) {
        Log::error("settings: ", error);
        fallBackToMemory();
        return true;
    }
    Log::error("settings: ", path_.string(), " is corrupt; kept it as ", aside.string(),
               " and started a fresh store");
    int openCode = SQLITE_OK;
    // A failed connect has already disconnected, so the memory store starts from a clean state.
    if (!connect(path_, error, openCode)) {
        Log::error("settings: ", error);
        fallBackToMemory();
    }
    return true;
}

// `run` may be called twice, so it must read the statement members afresh and overwrite its
// results: after a recovery the old statements are finalized and new ones stand in their place. It
// must also end its StatementUse before returning, because recover() closes the connection. The
// second attempt is the last.
template <class Run>
int SettingsDatabase::withRecovery(std::string_view action, std::string_view key, Run run) {
    // No store could be opened, not even in memory.
    if (!db_) return SQLITE_MISUSE;
    int code = run();
    if (succeeded(code) || !recover(code, action, key) || !db_) return code;
    code = run();
    if (!succeeded(code)) logFailure(code, action, key);
    return code;
}

bool SettingsDatabase::contains(std::string_view key) {
    bool found = false;
    withRecovery("look up", key, [&] {
        StatementUse use(exists_);
        use.bindText(1, key);
        const int code = use.step();
        // Assigned on either outcome, so a repeated run replaces the first answer.
        found = code == SQLITE_ROW;
        return code;
    });
    return found;
}

std::optional<StoredValue> SettingsDatabase::read(std::string_view key) {
    std::optional<StoredValue> out;
    withRecovery("read", key, [&] {
        StatementUse use(select_);
        use.bindText(1, key);
        const int code = use.step();
        // SQLITE_DONE means that the key is absent. It counts as success, so nothing is logged and
        // `out` stays empty.
        if (code != SQLITE_ROW) return code;
        const long long kind = use.columnInt(0);
        // A kind that is neither of the two leaves `out` empty, as if the key were absent.
        if (kind == static_cast<int>(StoredValue::Kind::integer))
            out = StoredValue{StoredValue::Kind::integer, use.columnInt(1), {}};
        else if (kind == static_cast<int>(StoredValue::Kind::text))
            out = StoredValue{StoredValue::Kind::text, 0, use.columnText(2)};
        return code;
    });
    return out;
}

// Turns the final code into what the caller sees. Refused writes get the plain wording of
// refusalReason, other failures SQLite's own message.
WriteResult SettingsDatabase::outcome(int code) const {
    if (succeeded(code)) return {};
    if (isRefusedWrite(code))
        return {false, refusalReason(code, db_ ? sqlite3_system_errno(db_) : 0, path_)};
    return {false, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
}

WriteResult SettingsDatabase::writeInt(std::string_view key, long long value) {
    if (!readOnlyReason_.empty()) return {false, readOnlyReason_};
    return outcome(withRecovery("store", key, [&] {
        StatementUse use(upsert_);
        // The indexes follow ?1 to ?4 in kUpsert: key, kind, integer, text.
        use.bindText(1, key);
        use.bindInt(2, static_cast<int>(StoredValue::Kind::integer));
        use.bindInt(3, value);
        use.bindNull(4);
        return use.step();
    }));
}

WriteResult SettingsDatabase::writeText(std::string_view key, std::string_view value) {
    if (!readOnlyReason_.empty()) return {false, readOnlyReason_};
    return outcome(withRecovery("store", key, [&] {
        StatementUse use(upsert_);
        use.bindText(1, key);
        use.bindInt(2, static_cast<int>(StoredValue::Kind::text));
        use.bindNull(3);
        // SQLite rejects a text beyond its size limit when it is bound. Stepping anyway would
        // store the row without its text.
        if (int code = use.bindText(4, value); code != SQLITE_OK) return code;
        return use.step();
    }));
}

// Deleting an absent key succeeds, as the statement simply matches no row.
WriteResult SettingsDatabase::remove(std::string_view key) {
    if (!readOnlyReason_.empty()) return {false, readOnlyReason_};
    return outcome(withRecovery("delete", key, [&] {
        StatementUse use(delete_);
        use.bindText(1, key);
        return use.step();
    }));
}

WriteResult SettingsDatabase::removeAll() {
    if (!readOnlyReason_.empty()) return {false, readOnlyReason_};
    return outcome(withRecovery("delete every key", {}, [&] {
        StatementUse use(deleteAll_);
        return use.step();
    }));
}

// Stores all the entries or none, in one transaction. Of two entries with the same key the later
// one wins, and an empty span commits nothing. After a recovery the whole batch runs again on the
// fresh store.
WriteResult SettingsDatabase::writeTexts(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    if (!readOnlyReason_.empty()) return {false, readOnlyReason_};
    return outcome(withRecovery("store", {}, [&] {
        // IMMEDIATE takes the write lock at once, so a file held by another program fails here,
        // before any row is written.
        int step = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (step != SQLITE_OK) return step;
        for (const auto& [key, value] : entries) {
            // Made anew for each entry, so the shared statement is reset before the next one and
            // before COMMIT.
            StatementUse use(upsert_);
            use.bindText(1, key);
            use.bindInt(2, static_cast<int>(StoredValue::Kind::text));
            use.bindNull(3);
            step = use.bindText(4, value);
            if (step == SQLITE_OK) step = use.step();
            if (!succeeded(step)) break;
        }
        if (succeeded(step)) step = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // Its own result is dropped, so `step` still holds the error that stopped the batch.
        if (!succeeded(step)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return step;
    }));
}

std::vector<std::string> SettingsDatabase::keys() {
    std::vector<std::string> out;
    withRecovery("list the keys", {}, [&] {
        // A repeated run must not add to keys gathered before the damage was met.
        out.clear();
        StatementUse use(keys_);
        int code;
        while ((code = use.step()) == SQLITE_ROW)
            out.push_back(use.columnText(0));
        // The loop ends on SQLITE_DONE after the last key, or on an error, which withRecovery then
        // handles.
        return code;
    });
    return out;
}

} // namespace engine
