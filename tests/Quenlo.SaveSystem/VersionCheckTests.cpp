#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "SaveTestFixture.h"
#include "src/Quenlo.SaveSystem/ClearSaveDataBeforeVersion.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"

namespace save_test {
namespace {

using engine::Files;
using engine::LogLevel;
using engine::StoredSettings;
using Quenlo::SaveSystem::ClearSaveDataBeforeVersion;
using Quenlo::SaveSystem::PersistentIntegerBehaviour;
using Results = std::vector<std::tuple<int, int, int>>;
const std::string VersionKey(ClearSaveDataBeforeVersion::ActualDatabaseKey);

class VersionCheckTest : public SaveTest {
protected:
    VersionCheckTest() {
        tested = ClearSaveDataBeforeVersion::OnTestDatabase.Add(
            [this](int a, int b, int c) { onTest.emplace_back(a, b, c); });
        posTested = ClearSaveDataBeforeVersion::OnPosTestDatabase.Add(
            [this](int a, int b, int c) { onPosTest.emplace_back(a, b, c); });
    }
    ~VersionCheckTest() override {
        ClearSaveDataBeforeVersion::OnTestDatabase.Remove(tested);
        ClearSaveDataBeforeVersion::OnPosTestDatabase.Remove(posTested);
    }

    ClearSaveDataBeforeVersion* AddCheck(int minimum, int version, bool withPersistent = true) {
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

    // Progress from an earlier run: a stored setting and a save file.
    static void WriteProgress(std::optional<int> storedVersion) {
        auto& settings = StoredSettings::Current();
        if (storedVersion) settings.SetInt(VersionKey, *storedVersion);
        settings.SetInt("Bank_Money", 250);
        settings.Save();
        Quenlo::Utils::StrDict dict{{"PlayedSessions", "4"}};
        Files::Write(JsonBinarySaveSystem::FileName, Quenlo::Utils::SerializableStrDict(dict).ToJson(true));
    }

    engine::EventToken tested, posTested;
    Results onTest, onPosTest;
};

TEST_F(VersionCheckTest, WipesWhenTheStoredVersionIsMissingOrTooOldAndKeepsItOtherwise) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int minimum, version;
        bool wiped;
        int storedAfter;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, 1, 1, true, 1},
        {"older than the oldest kept", 1, 2, 2, true, 2},
        {"older but compatible", 2, 1, 3, false, 3},
        {"current", 3, 1, 3, false, 3},
        {"a downgrade", 5, 1, 3, false, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredSettings::Current().DeleteAll();
        Files::Delete(JsonBinarySaveSystem::FileName);
        Restart();
        onTest.clear();
        onPosTest.clear();
        log.Clear();
        WriteProgress(c.stored);

        AddCheck(c.minimum, c.version);
        const int initial = c.stored.value_or(0);  // the persistent component's default when none is stored
        EXPECT_EQ(ClearSaveDataBeforeVersion::InitialDatabaseversion, initial);
        EXPECT_EQ(onTest, (Results{{initial, c.version, c.minimum}}));
        EXPECT_EQ(StoredSettings::Current().GetInt(VersionKey), c.storedAfter);
        EXPECT_EQ(StoredSettings::Current().HasKey("Bank_Money"), !c.wiped);
        EXPECT_EQ(Files::Exists(JsonBinarySaveSystem::FileName), !c.wiped);
        EXPECT_EQ(log.Contains(LogLevel::Info, "Save database created for new save version."), c.wiped);
        EXPECT_EQ(log.Contains(LogLevel::Info, " deleted with success!"), c.wiped);

        // Heard again in the frame after the component's first frame.
        rt().StepFrames(1);
        EXPECT_TRUE(onPosTest.empty());
        rt().StepFrames(2);
        EXPECT_EQ(onPosTest, (Results{{initial, c.version, c.minimum}}));
    }
}

TEST_F(VersionCheckTest, TheWipeReachesTheStoreWhetherItLoadedBeforeOrAfter) {
    // The store loads first: the wipe must also drop what it holds in memory.
    WriteProgress(std::nullopt);
    StartRun();
    ASSERT_TRUE(Save::HasKey("PlayedSessions"));
    AddCheck(1, 1);
    EXPECT_FALSE(Save::HasKey("PlayedSessions"));
    RestartGame();
    EXPECT_EQ(FileValue("PlayedSessions"), std::nullopt);

    // The check runs first: the store then finds no file.
    StoredSettings::Current().DeleteAll();
    WriteProgress(std::nullopt);
    AddCheck(1, 1);
    StartRun();
    EXPECT_FALSE(Save::HasKey("PlayedSessions"));
    EXPECT_EQ(StoredSettings::Current().GetInt(VersionKey), 1);
}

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
