/*
 * Checks the settings store against real SQLite files, with CloseCurrent followed by Current
 * standing in for a restart of the game. Changes live in memory until Save writes them, so the
 * tests look at a value before the store is closed and again after it is reopened. A second, plain
 * SQLite connection plays another program that locks, edits or replaces the database. Where the
 * database cannot be used or written, the store must still work in memory and say that it stores
 * nothing. The last test covers holds, which put off saves until the outermost one ends.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "StorageFixture.h"
#include "engine/core/Types.h"

using engine::LogLevel;
using engine::StoredSettings;

namespace storage_test {
namespace {

using StoredSettingsTest = DataFolderTest;

// Would end the statement and drop the table if keys were pasted into SQL text; it has to come
// back as an ordinary key.
constexpr const char* HostileKey = "x'); DROP TABLE settings; --";

TEST_F(StoredSettingsTest, SavedValuesSurviveARestart) {
    {
        auto& s = StoredSettings::Current();
        s.SetInt("Bank_Money", 1250);
        s.SetInt("min", std::numeric_limits<int32_t>::min());
        s.SetFloat("volume", 0.1f);
        // Negative zero compares equal to zero, so the check after the restart looks at the sign
        // bit. Its default of 1 has a clear sign bit, so a missing key would fail as well.
        s.SetFloat("negativeZero", -0.f);
        s.SetString("name", "Tillbrook Ünïcode");
        s.SetString("empty", "");
        s.SetString(HostileKey, "it's \"quoted\"");
        // Saved once before it is deleted, so the second save has to remove a row that is already
        // in the database.
        s.SetInt("deleted", 1);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("deleted");
        ASSERT_TRUE(s.Save());
    }
    StoredSettings::CloseCurrent();

    auto& s = StoredSettings::Current();
    EXPECT_EQ(s.DatabasePath(), DatabasePath());
    EXPECT_EQ(s.GetInt("Bank_Money"), 1250);
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::signbit(s.GetFloat("negativeZero", 1.f)));
    EXPECT_EQ(s.GetString("name"), "Tillbrook Ünïcode");
    EXPECT_TRUE(s.HasKey("empty"));
    // A stored empty string is a value: the default would come back only if the key were missing.
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetString(HostileKey), "it's \"quoted\"");
    EXPECT_FALSE(s.HasKey("deleted"));
    EXPECT_EQ(s.GetInt("deleted", -1), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Covers the three kinds of unsaved change: an overwritten value, a new key and a deleted key. All
// three must be gone after the reopen, with the saved state intact.
TEST_F(StoredSettingsTest, UnsavedWritesAreLostInACrashAndSavedOnesKept) {
    {
        auto& s = StoredSettings::Current();
        s.SetInt("DaysPassed", 3);
        s.SetString("kept", "yes");
        ASSERT_TRUE(s.Save());
        s.SetInt("DaysPassed", 4);
        s.SetInt("UseFreeFirstBoost", 1);
        s.DeleteKey("kept");
        EXPECT_TRUE(s.HasUnsavedChanges());
    }
    StoredSettings::CloseCurrent();  // no Save: the process died

    auto& s = StoredSettings::Current();
    EXPECT_EQ(s.GetInt("DaysPassed"), 3);
    EXPECT_FALSE(s.HasKey("UseFreeFirstBoost"));
    EXPECT_EQ(s.GetString("kept"), "yes");
    // Loading the rows does not count as changing them.
    EXPECT_FALSE(s.HasUnsavedChanges());
}

TEST_F(StoredSettingsTest, DeleteAllReachesTheDatabaseOnlyWhenSaved) {
    {
        auto& s = StoredSettings::Current();
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        ASSERT_TRUE(s.Save());
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
    }
    StoredSettings::CloseCurrent();
    {
        auto& s = StoredSettings::Current();
        EXPECT_EQ(s.GetInt("a"), 1);  // the wipe was never saved
        // The wipe and the new key go out in one save. The wipe must be applied first, or c would
        // be deleted along with a and b.
        s.DeleteAll();
        s.SetInt("c", 3);
        ASSERT_TRUE(s.Save());
    }
    StoredSettings::CloseCurrent();

    auto& s = StoredSettings::Current();
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("c"), 3);
}

// Values are not converted between types: the integer 7 read as a float gives the default, and so
// does the string "12" read as an integer.
TEST_F(StoredSettingsTest, ReadingAnotherTypeThanWrittenGivesTheDefault) {
    {
        auto& s = StoredSettings::Current();
        s.SetInt("int", 7);
        s.SetFloat("float", 2.5f);
        s.SetString("string", "12");
        s.SetInt("retyped", 5);
        // The last write decides the type as well as the value, so the earlier integer 5 must no
        // longer be found.
        s.SetString("retyped", "five");
        ASSERT_TRUE(s.Save());
    }
    // The first pass reads the values from memory; closing the store at its end makes the second
    // pass read them from the database, where the type must have been kept too.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before restart" : "after restart");
        auto& s = StoredSettings::Current();
        EXPECT_EQ(s.GetFloat("int", -1.f), -1.f);
        EXPECT_EQ(s.GetString("int", "none"), "none");
        EXPECT_EQ(s.GetInt("float", -1), -1);
        EXPECT_EQ(s.GetString("float", "none"), "none");
        EXPECT_EQ(s.GetInt("string", -1), -1);
        EXPECT_EQ(s.GetFloat("string", -1.f), -1.f);
        EXPECT_EQ(s.GetInt("retyped", -1), -1);
        EXPECT_EQ(s.GetString("retyped"), "five");
        EXPECT_TRUE(s.HasKey("int"));
        StoredSettings::CloseCurrent();
    }
}

// A plain SQLite database holding other data than settings.
void MakeForeignDatabase(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 'b');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A real settings database with its pages overwritten past the header.
void MakeDamagedDatabase(const std::filesystem::path& path) {
    {
        StoredSettings s(path);
        // 2000 values of 100 bytes come to at least 200000 bytes, far above the 16384 that the
        // check below asks for.
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s.Save());
    }
    std::string bytes = ReadRaw(path);
    ASSERT_GT(bytes.size(), 16384u);
    // Overwrites every seventh byte from offset 4096 on. The first 4096 bytes stay intact, so the
    // file still starts as a valid database and the damage shows only further in.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteRaw(path, bytes);
}

// Runs one recovery path over several kinds of bad file: each must be set aside unchanged, named
// in the log, and replaced by a fresh store that can save.
TEST_F(StoredSettingsTest, AnUnreadableDatabaseIsMovedAsideAndAFreshOneUsed) {
    struct Case {
        const char* what;
        // A plain function pointer, which takes both the named helpers and the lambdas, as these
        // capture nothing.
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& p) { WriteRaw(p, "this is no database at all"); }},
        {"a truncated header", [](const std::filesystem::path& p) { WriteRaw(p, "SQLite format 3"); }},
        {"another program's table", MakeForeignDatabase},
        {"a settings table without a primary key",
         [](const std::filesystem::path& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             // The column names fit, but without a primary key nothing stops two rows from having
             // the same key.
             sqlite3_exec(db,
                          "CREATE TABLE settings (key TEXT NOT NULL, kind INTEGER NOT NULL, value); "
                          "INSERT INTO settings VALUES ('key0', 0, 1);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"the settings table beside another",
         [](const std::filesystem::path& p) {
             {
                 // Starts from a genuine settings database, so the extra table is the one thing
                 // that marks the file as not the store's own.
                 StoredSettings s(p);
                 s.SetInt("key0", 1);
                 ASSERT_TRUE(s.Save());
             }
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             // Leaving write-ahead logging brings all content into the main file, so the bytes
             // compared later are the whole database.
             sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE other (x);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"damaged pages", MakeDamagedDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredSettings::CloseCurrent();
        // Removes what the previous case left, including its file set aside, so the count of kept
        // files starts from zero.
        for (auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
        c.make(DatabasePath());
        // Taken before the store opens the file, as the reference for the copy set aside.
        const std::string bad = ReadRaw(DatabasePath());
        log.Clear();

        auto& s = StoredSettings::Current();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(s.IsPersistent());
        // Several of the bad files hold a key0, so finding it here would mean that their content
        // was taken over.
        EXPECT_FALSE(s.HasKey("key0"));

        // The bad file is kept beside the fresh one, unchanged.
        int kept = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder)) {
            auto name = entry.path().filename().string();
            // Skips the -wal and -shm files that SQLite may keep beside a database; what counts is
            // the main file.
            if (name.starts_with(std::string(StoredSettings::DatabaseName) + ".aside-") &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                ++kept;
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a
                // mismatch.
                EXPECT_TRUE(ReadRaw(entry.path()) == bad) << "the file kept aside differs from the bad one";
                EXPECT_TRUE(log.Contains(LogLevel::Error, name));
            }
        }
        EXPECT_EQ(kept, 1);

        // The fresh database has to take a save and open again without an error, or every start
        // would set another file aside.
        s.SetInt("after", 9);
        ASSERT_TRUE(s.Save());
        StoredSettings::CloseCurrent();
        log.Clear();
        EXPECT_EQ(StoredSettings::Current().GetInt("after"), 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

// A locked database is healthy, so it must not be treated like a damaged one: its values are still
// read, changes stay in memory, and the file is neither moved nor altered.
TEST_F(StoredSettingsTest, ADatabaseLockedByAnotherProgramIsReadAndLeftAlone) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &other), SQLITE_OK);
    // The connection creates a table in the store's own layout, where kind 0 is an integer, and
    // then keeps an exclusive lock until its COMMIT.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                           "WITHOUT ROWID; INSERT INTO settings VALUES ('DaysPassed', 0, 12); BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken while the lock is held, to show afterwards that opening, changing and saving left each
    // byte as it was.
    const std::string before = ReadRaw(DatabasePath());
    {
        StoredSettings locked(DatabasePath());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "locked"));
        EXPECT_EQ(log.CountContaining("will not be stored"), 1u);
        EXPECT_FALSE(log.Contains("moved aside"));
        EXPECT_FALSE(locked.IsPersistent());
        EXPECT_TRUE(locked.WasRead());
        EXPECT_EQ(locked.GetInt("DaysPassed"), 12);
        locked.SetInt("DaysPassed", 13);
        EXPECT_EQ(locked.GetInt("DaysPassed"), 13);
        // Both saves fail, yet the message count below stays at one: a store opened without the
        // means to write does not repeat it on each save.
        EXPECT_FALSE(locked.Save());
        EXPECT_FALSE(locked.Save());
        EXPECT_EQ(log.CountContaining("memory only"), 1u);  // said once, at the open
    }
    EXPECT_EQ(ReadRaw(DatabasePath()), before);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    StoredSettings s(DatabasePath());
    // 12 is what the other program stored; the 13 existed only in the locked store's memory.
    EXPECT_EQ(s.GetInt("DaysPassed"), 12);
}

// Unlike a lock met at the open, one that appears later leaves the store persistent: failed saves
// keep their changes pending, and the first save after the lock is gone writes them all.
TEST_F(StoredSettingsTest, AWriteLockTakenAfterTheOpenIsReportedOnceAndWhatWasHeldIsWrittenWhenItIsGone) {
    {
        StoredSettings s(DatabasePath());
        s.SetInt("a", 1);
        ASSERT_TRUE(s.Save());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change, so the
        // saves below run into it.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        log.Clear();
        s.SetInt("a", 2);
        EXPECT_FALSE(s.Save());
        // A change made between two failed saves must join the one already held back, not replace
        // it.
        s.SetInt("b", 3);
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.CountContaining("is locked by another program"), 1u);
        // Three failed saves give one error in all, so a lock that lasts does not fill the log.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(s.GetInt("a"), 2);
        EXPECT_TRUE(s.HasUnsavedChanges());
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // No value is set again before this call; it writes a = 2 and b = 3 from what the failed
        // saves left pending.
        EXPECT_TRUE(s.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "is free again"));
        EXPECT_FALSE(s.HasUnsavedChanges());
    }
    StoredSettings again(DatabasePath());
    EXPECT_EQ(again.GetInt("a"), 2);
    EXPECT_EQ(again.GetInt("b"), 3);
}

// Makes a folder and its files unwritable, for root too (which ignores the mode bits); false when this
// machine offers no way to do so.
bool MakeReadOnly(const std::filesystem::path& folder) {
    auto probe = folder / "probe";
    for (auto& entry : std::filesystem::directory_iterator(folder)) chmod(entry.path().c_str(), 0444);
    chmod(folder.c_str(), 0555);
    // If a file can still be created, the mode bits are being ignored, as they are for root. The
    // immutable attribute is then tried, which binds root as well.
    if (std::ofstream(probe)) {
        std::filesystem::remove(probe);
        // The star stands outside the quotes so that the shell expands it to the files in the
        // folder.
        const std::string command = "chattr +i '" + folder.string() + "'/* '" + folder.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
    }
    // Judges by a real attempt to create a file, not by the commands' results. After a false
    // answer the folder may be partly changed, so the caller still has to call MakeWritable.
    return !std::ofstream(probe);
}

// Undoes either way of locking the folder. The attribute goes first, because an immutable file
// refuses chmod; the command's result is ignored, since it may have had nothing to undo or be
// unavailable.
void MakeWritable(const std::filesystem::path& folder) {
    const std::string command = "chattr -i '" + folder.string() + "' '" + folder.string() + "'/* 2>/dev/null";
    [[maybe_unused]] int ignored = std::system(command.c_str());
    chmod(folder.c_str(), 0755);
    for (auto& entry : std::filesystem::directory_iterator(folder)) chmod(entry.path().c_str(), 0644);
}

TEST_F(StoredSettingsTest, AReadOnlyFolderIsReadAndWorkedOnInMemory) {
    {
        auto& s = StoredSettings::Current();
        s.SetInt("Bank_Money", 640);
        s.SetString("name", "kept");
        ASSERT_TRUE(s.Save());
    }
    StoredSettings::CloseCurrent();
    if (!MakeReadOnly(folder)) {
        // Restored before the skip too, as the fixture could not delete a read-only folder.
        MakeWritable(folder);
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    {
        auto& s = StoredSettings::Current();
        EXPECT_TRUE(s.WasRead());
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(s.GetInt("Bank_Money"), 640);
        EXPECT_EQ(s.GetString("name"), "kept");
        EXPECT_EQ(log.CountContaining("will not be stored"), 1u);
        // A read-only folder is announced once, but not as an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        s.SetInt("Bank_Money", 700);
        EXPECT_EQ(s.GetInt("Bank_Money"), 700);
        EXPECT_FALSE(s.Save());
    }
    // Closed while the folder is still read-only, so the reopen below reads what is on disk. That
    // is 640; the 700 was never stored.
    StoredSettings::CloseCurrent();
    MakeWritable(folder);
    EXPECT_EQ(StoredSettings::Current().GetInt("Bank_Money"), 640);
}

TEST_F(StoredSettingsTest, NonFiniteFloatsReadBackAfterARestart) {
    const float inf = std::numeric_limits<float>::infinity();
    {
        auto& s = StoredSettings::Current();
        // SQLite turns a bound NaN into NULL, so it cannot come back as a plain number the way the
        // other values do.
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("inf", inf);
        s.SetFloat("-inf", -inf);
        s.SetFloat("max", std::numeric_limits<float>::max());
        ASSERT_TRUE(s.Save());
    }
    StoredSettings::CloseCurrent();
    auto& s = StoredSettings::Current();
    // The default of 1 is a number, so a lost key would fail here instead of passing for NaN.
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.f)));
    EXPECT_EQ(s.GetFloat("inf"), inf);
    EXPECT_EQ(s.GetFloat("-inf"), -inf);
    EXPECT_EQ(s.GetFloat("max"), std::numeric_limits<float>::max());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(StoredSettingsTest, WithNowhereToStoreItWorksInMemoryAndSaysSoOnSave) {
    WriteRaw(folder / "file", "a file, not a folder");
    // The path runs through a regular file, so its folder cannot be created by any user, root
    // included.
    StoredSettings s(folder / "file" / "settings.db");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_EQ(ReadRaw(folder / "file"), "a file, not a folder");

    s.SetInt("k", 4);
    EXPECT_EQ(s.GetInt("k"), 4);
    // Cleared so that the next check sees the message from Save and not the one from the open.
    log.Clear();
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only"));
    // A failed save must not mark the changes as stored.
    EXPECT_TRUE(s.HasUnsavedChanges());
}

TEST_F(StoredSettingsTest, ASaveWritesOnlyWhatChanged) {
    StoredSettings s(DatabasePath());
    s.SetInt("untouched", 1);
    s.SetInt("changed", 1);
    s.SetInt("removed", 1);
    ASSERT_TRUE(s.Save());

    // Another writer edits a row this store did not change since; the next save must leave it alone.
    sqlite3* db = nullptr;
    // The edit goes through its own connection, so the store under test knows nothing of it and
    // still holds 1 in memory.
    ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 42 WHERE key = 'untouched'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    s.SetInt("changed", 2);
    s.SetInt("untouched", 1);  // same value: not a change
    s.DeleteKey("removed");
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());

    // Uses a second store, because the first would answer from its memory. The 42 shows that the
    // save left that row alone; writing all values back would have made it 1 again.
    StoredSettings reopened(DatabasePath());
    EXPECT_EQ(reopened.GetInt("untouched"), 42);
    EXPECT_EQ(reopened.GetInt("changed"), 2);
    EXPECT_FALSE(reopened.HasKey("removed"));
}

}  // namespace
}  // namespace storage_test

namespace storage_test {
namespace {

// Covers nested holds, a store closed while held, and a hold without a save. Within a hold, Save
// only notes the request and returns true; the outermost end does the writing, so related values
// reach the disk together.
TEST_F(DataFolderTest, SavesWithinAHoldReachTheDiskOnlyAtTheOutermostEnd) {
    auto& s = StoredSettings::Current();
    {
        StoredSettings::SaveHold outer(s);
        s.SetInt("Bank_Money", 100);
        EXPECT_TRUE(s.Save());  // noted, not written
        {
            StoredSettings::SaveHold inner(s);
            s.SetInt("Quenlo.Upgrade.LevelCashier", 2);
            EXPECT_TRUE(s.Save());
        }
        EXPECT_TRUE(s.HasUnsavedChanges()) << "the inner end is not the outermost";
        // The outer hold is still alive here, so its end runs after its store has been closed.
        StoredSettings::CloseCurrent();  // killed while held: nothing of it was written
    }
    {
        auto& reopened = StoredSettings::Current();
        EXPECT_FALSE(reopened.HasKey("Bank_Money"));
        EXPECT_FALSE(reopened.HasKey("Quenlo.Upgrade.LevelCashier"));
        {
            StoredSettings::SaveHold hold(reopened);
            reopened.SetInt("Bank_Money", 100);
            reopened.SetInt("Quenlo.Upgrade.LevelCashier", 2);
            // The single request made inside the hold; without it the end of the hold would write
            // nothing, as the next block shows.
            reopened.Save();
        }
        EXPECT_FALSE(reopened.HasUnsavedChanges());
        {
            StoredSettings::SaveHold unasked(reopened);
            reopened.SetInt("DaysPassed", 1);
        }
        EXPECT_TRUE(reopened.HasUnsavedChanges()) << "a hold that nobody asked to save saves nothing";
    }
    StoredSettings::CloseCurrent();
    auto& s2 = StoredSettings::Current();
    EXPECT_EQ(s2.GetInt("Bank_Money"), 100);
    EXPECT_EQ(s2.GetInt("Quenlo.Upgrade.LevelCashier"), 2);
    // The key was set under a hold without a Save and the store was then closed, so it is lost
    // like any other unsaved change.
    EXPECT_FALSE(s2.HasKey("DaysPassed"));
}

}  // namespace
}  // namespace storage_test
