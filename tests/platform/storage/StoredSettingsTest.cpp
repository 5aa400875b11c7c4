/*
 * Tests the key-value store kept in an SQLite file: what it returns, what survives a reopen or a
 * kill, and what happens when the file is damaged or the disk refuses writes. The fixture gives
 * each test its own folder and a path in it, and openStore opens that path anew. Destroying a
 * store closes it, which is how the tests tell stored state from cached state. Damage is done
 * behind the store's back, with raw file writes or a second SQLite connection, and kills happen in
 * forked children. Broken files that were set aside are found by name.
 */
#include "platform/storage/StoredSettings.h"

#include "platform/core/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusingDisk.h"
#include "tests/support/ScratchVolume.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { file = dir / "settings.db"; }

    std::unique_ptr<StoredSettings> openStore() {
        std::string error;
        auto s = StoredSettings::open(file, &error);
        EXPECT_TRUE(s) << error;
        return s;
    }

    // Lists the main files set aside, without the logs that go with them, so one damaged store
    // counts as one copy even when its log was kept.
    std::vector<fs::path> corruptCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // SQLite names the write-ahead log after its database with -wal at the end. += appends to the
    // file name, where / would add a path component.
    static fs::path withWal(const fs::path& p) {
        fs::path out = p;
        out += "-wal";
        return out;
    }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    TempDir dir{"settings"};
    fs::path file;
};

} // namespace

TEST_F(StoredSettingsTest, ValuesSurviveCloseAndReopen) {
    {
        auto s = openStore();
        s->setInt("QUEST", 3);
        // Written as a subtraction because 2147483648 does not fit an int, so a plain literal
        // would have a wider type before the minus is applied.
        s->setInt("Negative", -2147483647 - 1);
        s->setString("GameSave", "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
        s->setString("Empty", "");
        s->setInt("Changed", 1);
        s->setInt("Changed", 2);
        s->setString("Retyped", "was a string");
        s->setInt("Retyped", 7);
    }
    ASSERT_TRUE(fs::exists(file));
    auto s = openStore();
    EXPECT_EQ(s->getInt("QUEST"), 3);
    EXPECT_EQ(s->getInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(s->getString("GameSave"), "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
    EXPECT_TRUE(s->hasKey("Empty"));
    EXPECT_EQ(s->getString("Empty", "fallback"), "");
    EXPECT_EQ(s->getInt("Changed"), 2);
    EXPECT_EQ(s->getInt("Retyped"), 7);
    EXPECT_EQ(s->getString("Retyped", "fb"), "fb");
    // Eight writes leave six keys, since Changed and Retyped were each written twice, and the list
    // comes back sorted rather than in the order of writing.
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"Changed", "Empty", "GameSave", "Negative",
                                                   "QUEST", "Retyped"}));
}

TEST_F(StoredSettingsTest, ReadingTheOtherKindOrAMissingKeyGivesTheFallback) {
    auto s = openStore();
    s->setInt("number", 5);
    s->setString("text", "12");
    s->setString("zeroText", "0");

    EXPECT_TRUE(s->hasKey("number"));
    EXPECT_TRUE(s->hasKey("text"));
    EXPECT_FALSE(s->hasKey("missing"));
    EXPECT_EQ(s->getString("number", "none"), "none");
    EXPECT_EQ(s->getInt("text", -1), -1); // a numeric string is still a string
    EXPECT_EQ(s->getInt("zeroText", 9), 9);
    EXPECT_EQ(s->getInt("missing", 42), 42);
    EXPECT_EQ(s->getInt("missing"), 0);
    EXPECT_EQ(s->getString("missing"), "");
}

TEST_F(StoredSettingsTest, DeleteKeyAndDeleteAll) {
    auto s = openStore();
    s->setInt("a", 1);
    s->setString("b", "two");
    s->setInt("c", 3);
    s->deleteKey("b");
    s->deleteKey("never there");
    EXPECT_FALSE(s->hasKey("b"));
    EXPECT_EQ(s->getString("b", "gone"), "gone");
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c"}));

    s->deleteAll();
    EXPECT_TRUE(s->keys().empty());
    s.reset();
    EXPECT_TRUE(openStore()->keys().empty());
}

TEST_F(StoredSettingsTest, KeysAndValuesAreDataNotSql) {
    // Quotes, SQL text, wildcards, the empty key and an embedded NUL must each stay an ordinary
    // key. The length 10 is given because a string built from the bare literal would end at the
    // NUL, as nul.
    const std::vector<std::string> keys = {
        "it's",  "\"quoted\"", "'); DROP TABLE settings; --",  "RU/Знания/InfoMenuParts",
        "ﻣﺮﺣﺒﺎ", "",           std::string("nul\0inside", 10), "%_*?",
    };
    {
        auto s = openStore();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            s->setString(keys[i], "значение " + keys[i]);
            s->setInt(keys[i] + "#n", static_cast<int>(i));
        }
    }
    auto s = openStore();
    // Each of the 8 keys has a string entry and a #n entry, 16 in all; deleting the one that looks
    // like SQL must leave 15.
    EXPECT_EQ(s->keys().size(), keys.size() * 2);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(s->getString(keys[i]), "значение " + keys[i]);
        EXPECT_EQ(s->getInt(keys[i] + "#n", -1), static_cast<int>(i));
    }
    EXPECT_FALSE(s->hasKey("nul")); // the part before the NUL is a different key
    s->deleteKey("'); DROP TABLE settings; --");
    EXPECT_EQ(s->keys().size(), keys.size() * 2 - 1);
}

TEST_F(StoredSettingsTest, AValueWrittenJustBeforeAKillIsKept) {
    openStore().reset(); // the file exists before the child writes
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Nothing of the parent's SQLite state is touched here: the child opens its own store.
        auto s = StoredSettings::open(file);
        // _exit ends the child at once, without running the exit handlers or test code copied from
        // the parent.
        if (!s) _exit(2);
        s->setString("GameSave", "hero record");
        s->setInt("QUEST", 4);
        // SIGKILL cannot be caught, so no destructor runs and the store is never closed; what is
        // found later must have been written by the calls themselves.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit means that the kill did not end the child; code 2 says that its store did
    // not open.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto s = openStore();
    EXPECT_EQ(s->getInt("QUEST"), 4);
    EXPECT_EQ(s->getString("GameSave"), "hero record");
}

TEST_F(StoredSettingsTest, AKillDuringWritesLeavesTheOldOrTheNewValue) {
    openStore().reset();
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(progress[0]);
        auto s = StoredSettings::open(file);
        if (!s) _exit(2);
        const std::string filler(3000, 'x'); // records as long as a hero record span pages
        for (int i = 1;; ++i) {
            s->setString("record", std::to_string(i) + filler + std::to_string(i));
            s->setInt("counter", i);
            // The number is sent only after both writes returned, so whatever arrives in the
            // parent has been confirmed by the store.
            if (write(progress[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must drop its write end: if it stayed open, read would wait forever after a child
    // that died early, instead of returning 0 and failing the check.
    close(progress[1]);
    int confirmed = 0;
    // The numbers arrive in order from 1, so confirmed ends at 200. The child may be further on by
    // then, because the pipe buffers what has not been read.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(read(progress[0], &confirmed, sizeof confirmed), (ssize_t)sizeof confirmed);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(progress[0]);

    auto s = openStore();
    const int counter = s->getInt("counter", -1);
    EXPECT_GE(counter, confirmed); // confirmed writes are never lost
    const std::string record = s->getString("record");
    // With counter 250 the record must have 250 or 251 on both sides of the filler. Different
    // numbers at its ends would mean a half-written record.
    const std::string n = std::to_string(counter);
    const std::string next = std::to_string(counter + 1);
    const std::string filler(3000, 'x');
    // The record is written before the counter, so it is the counter's one or the next one.
    EXPECT_TRUE(record == n + filler + n || record == next + filler + next)
        << "broken record of " << record.size() << " bytes at counter " << counter;
}

TEST_F(StoredSettingsTest, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"not a database at all",
         [](const fs::path& f) { writeFile(f, "these are not the settings you are looking for"); }},
        {"damaged pages under a good header",
         [](const fs::path& f) {
             {
                 // The scope closes the store before the file is read, so that the log has been
                 // written into the main file and the pages to be damaged are there.
                 auto s = StoredSettings::open(f);
                 for (int i = 0; i < 300; ++i)
                     s->setString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = readFile(f);
             ASSERT_GT(bytes.size(), 8192u);
             // Overwrites the second 4096 bytes with a pattern. SQLite's header lies in the first
             // 100 bytes, so the file still looks like a database until a later page is read.
             for (std::size_t i = 4096; i < 8192; ++i)
                 bytes[i] = static_cast<char>(i * 7);
             writeFile(f, bytes);
         }},
        {"another program's table of that name",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // A sound database that SQLite opens without complaint; only the columns of the table
             // do not fit the store.
             sqlite3_exec(db, "CREATE TABLE settings (name TEXT, colour TEXT)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage(file);
        const std::string damaged = readFile(file);

        LogCapture log;
        auto s = openStore();
        ASSERT_TRUE(s);
        EXPECT_TRUE(log.contains(file.string())) << "the error names the file";
        EXPECT_TRUE(log.contains("settings.db.corrupt-"));

        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(readFile(copies[0]) == damaged) << "the damaged file is kept byte for byte";

        EXPECT_TRUE(s->keys().empty());
        s->setInt("LOCALIZATION_MENU", 1);
        s.reset();
        EXPECT_EQ(openStore()->getInt("LOCALIZATION_MENU"), 1);
        EXPECT_EQ(corruptCopies().size(), 1u) << "the fresh store is not set aside again";
    }
}

TEST_F(StoredSettingsTest, AFileThatGoesBadWhileOpenIsKeptAsideAndWritesCarryOn) {
    {
        auto s = openStore();
        for (int i = 0; i < 300; ++i)
            s->setString("key" + std::to_string(i), std::string(200, 'v'));
    }
    auto s = openStore();
    ASSERT_EQ(s->getString("key5"), std::string(200, 'v')); // pages now in its cache

    // Another program changes the file: the store must read it afresh on its next access.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // ...and the disk then damages the pages of the settings table under it.
    {
        // Opening for both reading and writing keeps the existing contents; output mode alone
        // would truncate the file to nothing.
        std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
        damage.seekp(4096);
        const std::string garbage(4096, '\x5A');
        damage.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LogCapture log;
    // The read itself meets the damage: it gives the fallback, sets the file aside and leaves a
    // working store behind the same pointer.
    EXPECT_EQ(s->getString("key5", "fallback"), "fallback");
    EXPECT_TRUE(log.contains(file.string()));
    EXPECT_TRUE(log.contains("settings.db.corrupt-"));
    ASSERT_EQ(corruptCopies().size(), 1u);

    s->setInt("afterDamage", 1);
    EXPECT_EQ(s->getInt("afterDamage"), 1);
    s.reset();
    auto reopened = openStore();
    // The 300 earlier keys stay in the set-aside file; the new one holds only what was written
    // after the damage.
    EXPECT_EQ(reopened->keys(), std::vector<std::string>{"afterDamage"});
}

TEST_F(StoredSettingsTest, TheWriteAheadLogGoesAsideUntouchedWithTheFileItBelongsTo) {
    // A killed writer leaves its last committed write only in the log.
    auto leaveALog = [&] {
        {
            // Closing this store moves the 300 keys into the main file, which makes it long enough
            // to damage and leaves the child's write as the one in the log.
            auto s = openStore();
            for (int i = 0; i < 300; ++i)
                s->setString("key" + std::to_string(i), std::string(200, 'v'));
        }
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto s = StoredSettings::open(file);
            if (!s) _exit(2);
            s->setString("GameSave", "the last hero record");
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(withWal(file)));
    };
    auto damagePages = [&] {
        std::string bytes = readFile(file);
        ASSERT_GT(bytes.size(), 8192u);
        for (std::size_t i = 4096; i < 8192; ++i)
            bytes[i] = static_cast<char>(i * 7);
        writeFile(file, bytes);
    };
    enum class When { atOpenHeader, atOpenPages, whileOpen };
    // The damage is met in three places: on opening with a bad header, on opening with bad pages,
    // and on a read from a store already open.
    for (When when : {When::atOpenHeader, When::atOpenPages, When::whileOpen}) {
        SCOPED_TRACE(static_cast<int>(when));
        fs::remove_all(dir);
        fs::create_directories(dir);
        leaveALog();
        std::unique_ptr<StoredSettings> s;
        if (when == When::whileOpen) {
            s = openStore();
            ASSERT_EQ(s->getString("GameSave"), "the last hero record");
            // Another program writes, so the store reads the file afresh, then the disk fails.
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other (x)", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(other);
            damagePages();
        } else if (when == When::atOpenHeader) {
            std::string bytes = readFile(file);
            // The replacement is exactly 16 bytes, the length of SQLite's header string, so
            // nothing behind it moves.
            bytes.replace(0, 16, "not a database!!");
            writeFile(file, bytes);
        } else {
            damagePages();
        }
        // Both snapshots are taken after the damage and before the store meets it, since setting
        // aside must not change either file.
        const std::string damaged = readFile(file);
        const std::string log = readFile(withWal(file));

        if (s)
            EXPECT_EQ(s->getString("key5", "fallback"), "fallback");
        else
            s = openStore();
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(readFile(copies[0]) == damaged) << "the damaged file is kept as it was";
        // SQLite finds a log by the database's name, so the log has to take the copy's new name to
        // stay usable with it.
        ASSERT_TRUE(fs::exists(withWal(copies[0])));
        EXPECT_TRUE(readFile(withWal(copies[0])) == log) << "its log is kept, byte for byte";
        EXPECT_FALSE(s->hasKey("GameSave")) << "nothing of the old log reaches the fresh store";
    }
}

TEST_F(StoredSettingsTest, AStoreThatCannotBeCreatedReportsThePath) {
    fs::create_directories(dir);
    // A regular file in the place of a folder makes creation fail whatever rights the test runs
    // with.
    writeFile(dir / "blocker", "a file where a folder should be");
    LogCapture log;
    std::string error;
    auto s = StoredSettings::open(dir / "blocker" / "settings.db", &error);
    EXPECT_FALSE(s);
    EXPECT_NE(error.find((dir / "blocker").string()), std::string::npos) << error;
    EXPECT_TRUE(log.contains((dir / "blocker").string()));
}

TEST_F(StoredSettingsTest, CurrentIsInMemoryUntilAStoreIsSet) {
    // Kept as a reference so that the fallback can later be compared by address: it must be this
    // same store, with its value, not a new one.
    StoredSettings& memory = StoredSettings::current();
    EXPECT_EQ(memory.path(), ":memory:");
    memory.setInt("memoryOnly", 1);

    {
        auto s = openStore();
        StoredSettings::setCurrent(s.get());
        EXPECT_EQ(&StoredSettings::current(), s.get());
        EXPECT_FALSE(StoredSettings::current().hasKey("memoryOnly"));
        StoredSettings::current().setInt("onDisk", 2);
    } // destroyed while current: current falls back instead of dangling

    EXPECT_EQ(&StoredSettings::current(), &memory);
    EXPECT_EQ(StoredSettings::current().getInt("memoryOnly"), 1);
    EXPECT_EQ(openStore()->getInt("onDisk"), 2);
    // This store outlives the test, so its key is removed for tests that run later in the process.
    memory.deleteAll();
}

TEST(StoredSettingsDataDir, FollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the variables are changed, because setenv may invalidate what getenv returned.
    // The two pointers are used later only to tell set from unset.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";

    setenv("HOME", "/home/hero", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(StoredSettings::defaultDataDir(), fs::path("/data/xdg/dungeon"));
    // The XDG rules count a relative path as invalid and an empty value as unset, so both lead to
    // the folder under HOME.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(StoredSettings::defaultDataDir(), fs::path("/home/hero/.local/share/dungeon"));
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(StoredSettings::defaultDataDir(), fs::path("/home/hero/.local/share/dungeon"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StoredSettings::defaultDataDir(), fs::path("/home/hero/.local/share/dungeon"));

    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

// A write the disk refuses reaches the caller as not done, with the reason, and leaves the value
// stored before; once the disk takes writes again, so does the store.
TEST_F(StoredSettingsTest, ARefusedWriteIsReportedAndTheOldValueStays) {
    // Declared before the store, so it is destroyed after it and is still in place when the store
    // closes.
    testsupport::RefusingDisk disk;
    auto s = openStore();
    ASSERT_TRUE(s->setString("GameSave", "the last good record"));
    ASSERT_TRUE(s->setInt("QUEST", 3));

    disk.full = true;
    LogCapture log;
    const WriteResult text = s->setString("GameSave", std::string(64 << 10, 'x'));
    EXPECT_FALSE(text);
    EXPECT_EQ(text.reason, "the disk is full");
    EXPECT_FALSE(s->setInt("QUEST", 4));
    EXPECT_FALSE(s->deleteKey("QUEST"));
    EXPECT_FALSE(s->deleteAll());
    EXPECT_GT(disk.refusedWrites, 0);
    EXPECT_TRUE(log.contains("the disk is full")) << "each refusal is logged";
    EXPECT_EQ(s->getString("GameSave"), "the last good record");
    EXPECT_EQ(s->getInt("QUEST"), 3);

    // The same store object has to recover; it is reopened only afterwards, to read the new value
    // from the file.
    disk.full = false;
    EXPECT_TRUE(s->setString("GameSave", "the next record"));
    s.reset();
    s = openStore();
    EXPECT_EQ(s->getString("GameSave"), "the next record");
    EXPECT_EQ(s->getInt("QUEST"), 3);
}

// A data folder that cannot be written (read-only, or on a full disk) no longer ends the start:
// the stored state can be read, every write is refused with the reason, and the file is left
// exactly as it was. A store that needs a write to open at all (a read-only folder; a full disk
// when the file must be set up) opens read-only and says so once: a write was refused, and why.
TEST_F(StoredSettingsTest, AFolderThatCannotBeWrittenStillGivesTheStoredState) {
    struct Case {
        const char* name;
        bool full, readOnly, fresh;
        const char* reason;
    };
    // The first case opens normally and meets the full disk only when it writes, so the read-only
    // checks below skip it.
    for (const Case& c : {Case{"full disk", true, false, false, "the disk is full"},
                          Case{"full disk, file to set up", true, false, true, "the disk is full"},
                          Case{"read-only folder", false, true, false, "read-only"}}) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        {
            auto s = openStore();
            ASSERT_TRUE(s->setString("GameSave", "the saved hero"));
        } // closed: the log is written into the file, as after a normal exit
        if (c.fresh) {
            // As an older game left it: no write-ahead log yet, so opening has to write.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            // The journal mode is stored in the database file itself, so it stays changed after
            // this connection closes and the store has to switch it back.
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        const std::string before = readFile(file);

        // Created after the setup, so the saved hero and the journal change are written normally
        // and only the store under test is refused.
        testsupport::RefusingDisk disk;
        disk.full = c.full;
        disk.readOnly = c.readOnly;
        LogCapture log;
        std::string error;
        auto s = StoredSettings::open(file, &error);
        ASSERT_TRUE(s) << error;
        if (c.readOnly || c.fresh) {
            EXPECT_NE(s->readOnlyReason().find(c.reason), std::string::npos) << s->readOnlyReason();
            EXPECT_TRUE(log.contains("was refused"))
                << (log.lines.empty() ? "" : log.lines[0].text);
            EXPECT_TRUE(log.contains("nothing will be saved"));
        }
        EXPECT_FALSE(log.contains("attempt to write a readonly database"));
        EXPECT_EQ(s->getString("GameSave"), "the saved hero");
        EXPECT_EQ(s->keys(), std::vector<std::string>{"GameSave"});

        const WriteResult w = s->setString("GameSave", "a newer hero");
        EXPECT_FALSE(w);
        EXPECT_NE(w.reason.find(c.reason), std::string::npos) << w.reason;
        EXPECT_EQ(s->getString("GameSave"), "the saved hero");
        // Closed before the comparison, so a write on closing would be noticed too.
        s.reset();
        EXPECT_TRUE(readFile(file) == before) << "the stored file is untouched";
        EXPECT_TRUE(corruptCopies().empty()) << "a refused write is not a broken file";
    }
}

// With nothing to read either, the game still starts: an empty store that saves nothing.
TEST_F(StoredSettingsTest, ANewStoreOnADiskThatRefusesWritesStartsEmptyAndSavesNothing) {
    testsupport::RefusingDisk disk;
    disk.readOnly = true;
    fs::create_directories(dir);
    LogCapture log;
    std::string error;
    auto s = StoredSettings::open(file, &error);
    ASSERT_TRUE(s) << error;
    // Opening succeeds although no file can be made; the reason is how a caller learns that
    // nothing is kept.
    EXPECT_FALSE(s->readOnlyReason().empty());
    EXPECT_TRUE(log.contains("the game starts with nothing stored"));
    EXPECT_TRUE(s->keys().empty());
    EXPECT_FALSE(s->setInt("QUEST", 1));
    EXPECT_FALSE(s->hasKey("QUEST"));
}

// Several strings in one committed write: all of them, or, when the store refuses one, none.
TEST_F(StoredSettingsTest, SetStringsWritesAllOrNothing) {
    {
        auto s = openStore();
        s->setString("a", "old");
        const std::pair<std::string_view, std::string_view> both[] = {{"a", "new"}, {"b", "two"}};
        EXPECT_TRUE(s->setStrings(both));
        EXPECT_EQ(s->getString("a"), "new");
        EXPECT_EQ(s->getString("b"), "two");
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The trigger is saved in the file, so it acts on the store opened afterwards and refuses just
    // the key c.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'c' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    auto s = openStore();
    LogCapture log;
    // The order matters: a is accepted first and c is then refused. RAISE(ABORT) takes back only
    // the statement it fires in, so an earlier statement must be undone by rolling back the whole
    // write.
    const std::pair<std::string_view, std::string_view> refused[] = {{"a", "newer"}, {"c", "x"}};
    EXPECT_FALSE(s->setStrings(refused));
    EXPECT_EQ(s->getString("a"), "new") << "the write before the refused one is undone";
    EXPECT_FALSE(s->hasKey("c"));
    EXPECT_TRUE(log.find("cannot store"));
}

// The same on a real file system that fills up or turns read-only under the store: the disk's
// own refusals (SQLite meets a full disk first as "disk I/O error" on its shared-memory index)
// come out as the cause, the last good value stays, and a later start still reads it.
TEST_F(StoredSettingsTest, OnARealFullOrReadOnlyDiskTheLastGoodValueStaysReadable) {
    // A volume of 1 << 20 bytes, 1 MiB, mounted inside the test folder. As a local it is gone
    // before the fixture removes that folder.
    testsupport::ScratchVolume volume(dir / "volume", 1 << 20);
    if (!volume.available()) GTEST_SKIP() << "no right to mount a scratch file system here";
    file = dir / "volume" / "settings.db";
    {
        auto s = openStore();
        ASSERT_TRUE(s->setString("GameSave", "the last good record"));
        volume.fill();
        // 256 << 10 is 262144 bytes, a quarter of the whole volume, and needs new space on a
        // volume that was just filled.
        const WriteResult w = s->setString("GameSave", std::string(256 << 10, 'x'));
        EXPECT_FALSE(w);
        EXPECT_EQ(w.reason, "the disk is full");
        EXPECT_EQ(s->getString("GameSave"), "the last good record");
    }
    struct Case {
        const char* name;
        bool readOnly;
        const char* reason;
    };
    // The order of the cases matters: the first still has the volume filled above, and the second
    // frees it so that being read-only is the only cause left.
    for (const Case& c : {Case{"full", false, "the disk is full"},
                          Case{"read-only", true, "the file system is read-only"}}) {
        SCOPED_TRACE(c.name);
        if (c.readOnly) {
            volume.free();
            ASSERT_TRUE(volume.setReadOnly(true)) << std::strerror(errno);
        }
        LogCapture log;
        auto s = openStore();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getString("GameSave"), "the last good record");
        const WriteResult w = s->setString("GameSave", "a newer record");
        EXPECT_FALSE(w);
        EXPECT_EQ(w.reason, c.reason);
        // SQLite's own wording for these failures must not reach the log; the cause in plain words
        // takes its place.
        EXPECT_FALSE(log.contains("attempt to write a readonly database"));
        EXPECT_FALSE(log.contains("disk I/O error"));
        EXPECT_TRUE(corruptCopies().empty());
    }
    volume.setReadOnly(false);
}
