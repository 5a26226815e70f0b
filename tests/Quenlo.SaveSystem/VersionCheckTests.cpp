/*
 * Runs the save version check against progress left by an earlier run and looks at what survives.
 * A stored version below the minimum has to wipe the settings and the save file and leave a copy
 * of each aside; a missing, unreadable or newer version must leave both in place. WriteProgress
 * lays down the earlier run and closes the settings, AddCheck then brings the component to life,
 * and the tests read the settings, the data folder, the log and the two event lists. That order
 * matters, because the check does its work while its object comes to life.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <optional>
#include <tuple>
#include <vector>

#include "SaveTestFixture.h"
#include "engine/storage/DataFolder.h"
#include "src/Quenlo.SaveSystem/ClearSaveDataBeforeVersion.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"

namespace save_test {
namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a search
// in the result fails the expectation instead of ending the test run.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using engine::Files;
using engine::LogLevel;
using engine::StoredSettings;
using Quenlo::SaveSystem::ClearSaveDataBeforeVersion;
using Quenlo::SaveSystem::PersistentIntegerBehaviour;
using Results = std::vector<std::tuple<int, int, int>>;
// The SQL statements further down write a key out as a literal instead of using this constant, so
// the two have to be kept equal by hand.
const std::string VersionKey(ClearSaveDataBeforeVersion::ActualDatabaseKey);

class VersionCheckTest : public SaveTest {
protected:
    // The events belong to the class and not to one component, so these handlers would outlast the
    // fixture. They capture this, which is why the tokens are kept for the destructor to remove
    // them.
    VersionCheckTest() {
        tested = ClearSaveDataBeforeVersion::OnTestDatabase
                     .Add([this](int a, int b, int c) { onTest.emplace_back(a, b, c); })
                     .Release();
        posTested = ClearSaveDataBeforeVersion::OnPosTestDatabase
                        .Add([this](int a, int b, int c) { onPosTest.emplace_back(a, b, c); })
                        .Release();
    }
    // Runs before the base destructor resets the runtime, so the handlers are gone, and the two
    // lists still exist, when the scene is torn down.
    ~VersionCheckTest() override {
        ClearSaveDataBeforeVersion::OnTestDatabase.Remove(tested);
        ClearSaveDataBeforeVersion::OnPosTestDatabase.Remove(posTested);
    }

    // The object stays dormant until the versions and the reference are set, since the check reads
    // them as it comes to life; its results can be read as soon as this returns. The persistent
    // component is added either way, so passing false tests a missing reference rather than a
    // missing component.
    ClearSaveDataBeforeVersion* AddCheck(int minimum, int version, bool withPersistent = true) {
        // Reuses the scene of a run that StartRun already began, so the check can join a store
        // that has loaded.
        engine::Scene& scene = rt().ActiveScene() ? *rt().ActiveScene() : Scene("Start", 0);
        auto& object = rt().CreateDormantObject("SaveVersion", nullptr, scene);
        auto* persistent = object.AddComponent<PersistentIntegerBehaviour>();
        auto* check = object.AddComponent<ClearSaveDataBeforeVersion>();
        check->minCompatibilityDatabaseVersion = minimum;
        check->databaseVersion = version;
        if (withPersistent) check->persistent = persistent;
        rt().BringToLife(object);
        return check;
    }

    // Progress from an earlier run: a stored setting and a save file, read back as the next run starts.
    static void WriteProgress(std::optional<int> storedVersion) {
        auto& settings = StoredSettings::Current();
        // Without a version the key is left out entirely, while Bank_Money still shows that an
        // earlier run took place.
        if (storedVersion) settings.SetInt(VersionKey, *storedVersion);
        settings.SetInt("Bank_Money", 250);
        settings.Save();
        // Closing makes the next call to Current open the database from disk, as a new run would.
        StoredSettings::CloseCurrent();
        Quenlo::Utils::StrDict dict{{"PlayedSessions", "4"}};
        Files::Write(JsonBinarySaveSystem::FileName, Quenlo::Utils::SerializableStrDict(dict).ToJson(true));
    }

    // The files of that name moved or copied aside, oldest first.
    static std::vector<std::filesystem::path> Aside(const std::string& name) {
        std::vector<std::filesystem::path> out;
        // The suffix in the prefix keeps the live file of the same name out of the result.
        for (auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Path()))
            if (entry.path().filename().string().starts_with(name + ".aside-")) out.push_back(entry.path());
        // Directory iteration has no specified order, so the sort makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::filesystem::path> SavesAside() {
        return Aside(std::string(JsonBinarySaveSystem::FileName));
    }
    static std::vector<std::filesystem::path> SettingsAside() {
        return Aside(std::string(StoredSettings::DatabaseName));
    }

    engine::EventToken tested, posTested;
    // Each entry holds the event's arguments in order: the version found at start, the current
    // version and the minimum.
    Results onTest, onPosTest;
};

// Only a stored version below the minimum wipes. Stored 1 with minimum 2 is wiped and becomes 2;
// stored 2 with minimum 1 and version 3 is kept and raised to 3; stored 5 with version 3 is kept
// and stays 5.
TEST_F(VersionCheckTest, WipesOnlyWhenTheStoredVersionIsTooOldAndKeepsTheOldFileAside) {
    struct Case {
        const char* name;
        // No value is not the same as a stored 0: the default 0 is below minimum 1, yet that case
        // must wipe nothing.
        std::optional<int> stored;
        int minimum, version;
        bool wiped;
        int storedAfter;
    };
    const Case cases[] = {
        {"no version stored", std::nullopt, 1, 1, false, 1},
        {"older than the oldest kept", 1, 2, 2, true, 2},
        {"older but compatible", 2, 1, 3, false, 3},
        {"current", 3, 1, 3, false, 3},
        {"a downgrade", 5, 1, 3, false, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredSettings::Current().DeleteAll();
        Files::Delete(JsonBinarySaveSystem::FileName);
        // The cases share one data folder and the copies are counted exactly, so those of the case
        // before have to go.
        for (auto& aside : SavesAside()) std::filesystem::remove(aside);
        for (auto& aside : SettingsAside()) std::filesystem::remove(aside);
        Restart();
        onTest.clear();
        onPosTest.clear();
        WriteProgress(c.stored);
        // Drops what the setup logged, so the log expectations see the check's own messages.
        log.Clear();

        AddCheck(c.minimum, c.version);
        const int initial = c.stored.value_or(0);  // the persistent component's default when none is stored
        EXPECT_EQ(ClearSaveDataBeforeVersion::InitialDatabaseversion, initial);
        EXPECT_EQ(onTest, (Results{{initial, c.version, c.minimum}}));
        EXPECT_EQ(StoredSettings::Current().GetInt(VersionKey), c.storedAfter);
        EXPECT_EQ(StoredSettings::Current().HasKey("Bank_Money"), !c.wiped);
        EXPECT_EQ(Files::Exists(JsonBinarySaveSystem::FileName), !c.wiped);
        EXPECT_EQ(log.Contains(LogLevel::Info, "Save database created for new save version."), c.wiped);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "kept aside"), c.wiped);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "No save version could be read"), !c.stored.has_value());
        EXPECT_FALSE(log.Contains(" deleted with success!"));
        // A wipe keeps the old file beside, as it was.
        const auto aside = SavesAside();
        // Stops the test here on a wrong count, because the first element is used next.
        ASSERT_EQ(aside.size(), c.wiped ? 1u : 0u);
        if (c.wiped) {
            EXPECT_NE(ReadText(aside[0]).find("PlayedSessions"), std::string::npos);
        }
        // And a copy of the stored settings as they were before the wipe.
        const auto settingsAside = SettingsAside();
        ASSERT_EQ(settingsAside.size(), c.wiped ? 1u : 0u);
        if (c.wiped) {
            // Opens the copy as a settings database of its own. The one wiped case has a stored
            // version, so there is a value to compare with.
            StoredSettings old(settingsAside[0]);
            EXPECT_EQ(old.GetInt("Bank_Money"), 250);
            EXPECT_EQ(old.GetInt(VersionKey), *c.stored);
        }

        // Heard again in the frame after the component's first frame.
        rt().StepFrames(1);
        EXPECT_TRUE(onPosTest.empty());
        // Two further frames bring the event, and the single entry expected shows that it was
        // raised once.
        rt().StepFrames(2);
        EXPECT_EQ(onPosTest, (Results{{initial, c.version, c.minimum}}));
    }
}

// With neither settings nor a save there is nothing to lose, so the version is stored without the
// warning that the "no version stored" case expects.
TEST_F(VersionCheckTest, AFirstRunIsQuiet) {
    AddCheck(1, 2);
    EXPECT_EQ(StoredSettings::Current().GetInt(VersionKey), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Every way the settings database can be unusable at start: the save file must survive each.
TEST_F(VersionCheckTest, NoKindOfBadSettingsDatabaseClearsTheSaveFile) {
    const auto db = [] { return engine::DataFolder::Path() / StoredSettings::DatabaseName; };
    const auto raw = [](const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::remove_all(p);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto exec = [](const std::filesystem::path& p, const char* sql) {
        sqlite3* handle = nullptr;
        sqlite3_open(p.c_str(), &handle);
        sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    };
    // Opening for both reading and writing keeps the rest of the file; opening for writing alone
    // would truncate it.
    const auto patch = [](const std::filesystem::path& p, size_t from, size_t count, char byte) {
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(from));
        for (size_t i = 0; i < count; ++i) f.put(byte);
    };
    // Lives outside the case's function because the lock lasts only as long as its connection
    // stays open.
    sqlite3* locker = nullptr;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"truncated", [&](auto& p) { std::filesystem::resize_file(p, 1000); }},
        {"random bytes",
         [&](auto& p) {
             std::string bytes(8192, '\0');
             // The bytes are computed from the index, so each run of the test writes the same
             // content.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             raw(p, bytes);
         }},
        {"a zeroed header", [&](auto& p) { patch(p, 0, 100, '\0'); }},
        {"a damaged page", [&](auto& p) { patch(p, 4096 + 10, 200, '\xA5'); }},
        {"zero length", [&](auto& p) { raw(p, ""); }},
        {"a directory",
         [&](auto& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
        {"unreadable", [&](auto& p) { chmod(p.c_str(), 0); }},
        {"a foreign schema",
         [&](auto& p) {
             // The foreign table claims version 0, which is below the minimum of 3, so taking it
             // at face value would wipe the save.
             std::filesystem::remove(p);
             exec(p,
                  "CREATE TABLE settings (key TEXT, kind INTEGER, value); INSERT INTO settings VALUES "
                  "('Quenlo.SaveSystem.ActualDatabaseVersion', 0, 0);");
         }},
        {"locked by another program",
         [&](auto& p) {
             // The connection is left open with its transaction running, so the check meets a
             // locked database; the rollback later undoes the DELETE.
             sqlite3_open(p.c_str(), &locker);
             sqlite3_exec(locker, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; DELETE FROM settings;", nullptr,
                          nullptr, nullptr);
         }},
        {"the version key missing",
         [&](auto& p) { exec(p, "DELETE FROM settings WHERE key = 'Quenlo.SaveSystem.ActualDatabaseVersion'"); }},
        {"the version stored as text",
         [&](auto& p) {
             exec(p, "UPDATE settings SET kind = 2, value = '5' WHERE key = 'Quenlo.SaveSystem.ActualDatabaseVersion'");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Path())) {
            // An earlier case may have left an entry without permissions, and a directory must be
            // readable before its content can be removed.
            chmod(entry.path().c_str(), 0755);
            std::filesystem::remove_all(entry.path());
        }
        Restart();
        {
            // Many rows, so the database has pages past the first to damage.
            auto& settings = StoredSettings::Current();
            for (int i = 0; i < 300; ++i) settings.SetString("filler" + std::to_string(i), std::string(40, 'f'));
        }
        // Version 3 meets a minimum of 3, so an intact database would cause no wipe and any wipe
        // seen comes from the damage. The settings are closed again here, before the file is
        // spoiled.
        WriteProgress(3);
        c.spoil(db());
        log.Clear();

        AddCheck(3, 3);
        // The lock is released after the check has met it and before the store starts. Clearing
        // the pointer keeps later cases from closing the connection twice.
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
            locker = nullptr;
        }
        StartRun();
        // The save is loaded, or (only when it could not be read itself) kept aside: never gone.
        EXPECT_EQ(Save::GetString("PlayedSessions"), "4");
        EXPECT_TRUE(Files::Exists(JsonBinarySaveSystem::FileName));
        EXPECT_TRUE(SavesAside().empty());
        EXPECT_FALSE(log.Contains("Save database created for new save version."));
        // A second run shows that saving the settings at quit and starting again do not lose the
        // save either.
        RestartGame();
        StartRun();
        EXPECT_EQ(Save::GetString("PlayedSessions"), "4");
    }
    chmod(db().c_str(), 0644);
}

TEST_F(VersionCheckTest, TheWipeReachesTheStoreWhetherItLoadedBeforeOrAfter) {
    // The store loads first: the wipe must also drop what it holds in memory.
    WriteProgress(1);
    StartRun();
    // Proves that the store did load the value, so its absence after the check is the work of the
    // wipe.
    ASSERT_TRUE(Save::HasKey("PlayedSessions"));
    AddCheck(2, 2);
    EXPECT_FALSE(Save::HasKey("PlayedSessions"));
    RestartGame();
    // Looks at the file after the teardown, which would show the old value if the store had
    // written its memory back.
    EXPECT_EQ(FileValue("PlayedSessions"), std::nullopt);

    // The check runs first: the store then finds no file.
    StoredSettings::Current().DeleteAll();
    // Puts back version 1, below the minimum of 2, in a fresh runtime where no store has loaded
    // yet.
    WriteProgress(1);
    AddCheck(2, 2);
    StartRun();
    EXPECT_FALSE(Save::HasKey("PlayedSessions"));
    EXPECT_EQ(StoredSettings::Current().GetInt(VersionKey), 2);
}

// A missing reference has to end in an error alone: the settings and the save stay, and neither
// event is raised, even after the three frames by which the later one arrives elsewhere.
TEST_F(VersionCheckTest, WithoutItsPersistentComponentTheCheckReportsAndWipesNothing) {
    WriteProgress(std::nullopt);
    AddCheck(1, 1, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveVersion: no persistent component holds the save version"));
    EXPECT_TRUE(StoredSettings::Current().HasKey("Bank_Money"));
    EXPECT_TRUE(Files::Exists(JsonBinarySaveSystem::FileName));
    rt().StepFrames(3);
    EXPECT_TRUE(onTest.empty());
    EXPECT_TRUE(onPosTest.empty());
}

}  // namespace
}  // namespace save_test
