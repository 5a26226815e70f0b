/*
 * Tests the Save facade over its two stores, the JSON file and StoredSettings. StartRun brings a
 * store up and loads it, Save calls change it in memory, and a checkpoint, the autosave, a pause,
 * a loss of focus or the teardown in RestartGame writes the JSON file. The tests therefore compare
 * two views, what Save returns now and what FileValue finds in the file. After RestartGame, a test
 * must call StartRun again before it can read through Save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "SaveTestFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentValues.h"
#include "src/Quenlo.SaveSystem/SettingsSaveSystem.h"

namespace save_test {
namespace {

using engine::Files;
using engine::LogLevel;
using Quenlo::SaveSystem::SettingsSaveSystem;
constexpr std::string_view FileName = JsonBinarySaveSystem::FileName;

TEST_F(SaveTest, ValuesSurviveARestartInAFileOfReadableJson) {
    ASSERT_NE(StartRun(), nullptr);
    EXPECT_FALSE(Save::HasKey("PlayedSessions"));
    EXPECT_EQ(Save::GetInt("PlayedSessions"), 0);
    EXPECT_EQ(Save::GetFloat("PlayedTime"), 0.f);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "");
    EXPECT_EQ(Save::GetInt("PlayedSessions", 4), 4);
    EXPECT_EQ(Save::GetString("FirstDatePlayed", "never"), "never");

    // Stored text is invariant whatever the display culture.
    engine::Culture::SetDisplay({"de", ",", "."});
    Save::SetInt("PlayedSessions", -42);
    Save::SetFloat("PlayedTime", 1234.567f);
    Save::SetString("FirstDatePlayed", "2024-05-01 \"morning\"");
    EXPECT_EQ(Save::GetString("PlayedSessions"), "-42");  // one key space for every kind
    EXPECT_FALSE(Files::Exists(FileName));                // the teardown writes it

    RestartGame();
    auto text = Files::Read(FileName);
    // Stops the test here if there is no file, since the next line dereferences the result.
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    ASSERT_TRUE(json.is_object());
    // The layout is fixed: one member, Pairs, holding objects of exactly Key and Value. Numbers
    // are stored as text too, so -42 is "-42" in the file.
    EXPECT_EQ(json.size(), 1u);
    ASSERT_TRUE(json["Pairs"].is_array());
    EXPECT_EQ(json["Pairs"].size(), 3u);
    for (auto& pair : json["Pairs"]) {
        EXPECT_EQ(pair.size(), 2u);
        EXPECT_TRUE(pair["Key"].is_string());
        EXPECT_TRUE(pair["Value"].is_string());
    }
    EXPECT_EQ(FileValue("PlayedTime"), "1234.567");

    StartRun();
    EXPECT_EQ(Save::GetInt("PlayedSessions"), -42);
    EXPECT_EQ(Save::GetFloat("PlayedTime"), 1234.567f);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "2024-05-01 \"morning\"");
}

TEST_F(SaveTest, AutosavesOnTheScaledGameClock) {
    StartRun();
    Save::SetInt("a", 1);
    // 29.5 seconds must not save and 30.5 must, which pins the interval to about 30 seconds
    // without relying on the exact frame.
    rt().StepSeconds(29.5);
    EXPECT_FALSE(Files::Exists(FileName));
    rt().StepSeconds(1.0);
    EXPECT_EQ(FileValue("a"), "1");

    // The count starts again from the save.
    Save::SetInt("a", 2);
    rt().StepSeconds(29.0);
    EXPECT_EQ(FileValue("a"), "1");
    rt().StepSeconds(1.5);
    EXPECT_EQ(FileValue("a"), "2");

    Save::SetInt("a", 3);
    // At scale 0 the game clock stands still, so 60 real seconds add nothing to the count.
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(60.0);
    EXPECT_EQ(FileValue("a"), "2");
    engine::Time::SetTimeScale(0.5f);
    // At half speed 58 real seconds are 29 game seconds, just short of a save. The 4 that follow
    // add 2 more and pass the interval.
    rt().StepSeconds(58.0);
    EXPECT_EQ(FileValue("a"), "2");
    rt().StepSeconds(4.0);
    EXPECT_EQ(FileValue("a"), "3");
}

TEST_F(SaveTest, SavesWhenTheApplicationGoesToTheBackgroundOrLosesFocus) {
    StartRun();
    Save::SetInt("PlayedTime", 10);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(FileValue("PlayedTime"), "10");
    engine::Application::NotifyPause(false);

    Save::SetInt("PlayedTime", 11);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(FileValue("PlayedTime"), "11");
    Save::SetInt("PlayedTime", 12);
    engine::Application::NotifyFocus(true);  // coming back writes nothing
    EXPECT_EQ(FileValue("PlayedTime"), "11");

    // Once the run is over its store no longer hears the application.
    RestartGame();
    // The 12 that regaining focus left unsaved is written by the teardown.
    EXPECT_EQ(FileValue("PlayedTime"), "12");
    // The file is deleted first because a store that still listened would write the same 12 again,
    // which could not be noticed in an existing file.
    Files::Delete(FileName);
    engine::Application::NotifyPause(true);
    EXPECT_FALSE(Files::Exists(FileName));
}

TEST_F(SaveTest, ThePauseAndTheQuitLeaveTheFileOnDiskAndAFailedSaveIsStillTold) {
    // Asks for the state of the disk itself, as a write may still be under way when Files is
    // asked.
    auto onDisk = [](const std::string& key) { return FileValue(key, true); };
    StartRun();
    Save::SetInt("a", 1);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(onDisk("a"), "1");
    engine::Application::NotifyPause(false);
    Save::SetInt("a", 2);
    RestartGame();
    EXPECT_EQ(onDisk("a"), "2");

    StartRun();
    // A directory with something in it now occupies the temporary name that the save writes to, so
    // the write has to fail.
    std::filesystem::create_directories(data.Path() / (Files::TemporaryName(FileName) + "/inside"));
    Save::SetInt("a", 3);
    Save::Checkpoint();
    EXPECT_TRUE(Files::Exists(FileName));  // waits for the write, which fails
    // The failure is reported once a frame has run. The earlier file is untouched and still holds
    // 2, because the new text never got past the temporary name.
    rt().StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Files: cannot write"));
    EXPECT_EQ(onDisk("a"), "2");
    // Clears the obstacle so that later writes are not blocked by it.
    std::filesystem::remove_all(data.Path() / Files::TemporaryName(FileName));
}

TEST_F(SaveTest, AFileThatIsNotASaveIsKeptAsideAndTheStoreStillWorks) {
    // Being valid JSON is not enough: the shape must match exactly, including the case of "Pairs".
    // The last two cases would pass a parser that quietly keeps one of two equal members; with the
    // second Pairs winning, the value of "a" would vanish without a word.
    const std::pair<const char*, std::string> cases[] = {
        {"malformed JSON", "{\"Pairs\": [{\"Key\": \"a\""},
        {"empty file", ""},
        {"not an object", "[1, 2]"},
        {"no Pairs", "{\"pairs\": []}"},
        {"a value that is not text", "{\"Pairs\": [{\"Key\": \"a\", \"Value\": 5}]}"},
        {"an unknown member", "{\"Pairs\": [], \"Version\": 2}"},
        {"a number beyond the double range", "1e999"},
        {"a pair's number beyond the double range", "{\"Pairs\": [{\"Key\": \"a\", \"Value\":1e400}]}"},
        {"two Pairs members", "{\"Pairs\": [{\"Key\": \"a\", \"Value\": \"1\"}], \"Pairs\": []}"},
        {"a pair with two keys", "{\"Pairs\": [{\"Key\": \"a\", \"Key\": \"b\", \"Value\": \"1\"}]}"},
    };
    for (auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before StartRun loads it. Binary mode keeps the bytes as given for the comparison below.
        std::ofstream(data.Path() / FileName, std::ios::binary) << content;
        // Without this, the messages of the previous case would satisfy the checks.
        log.Clear();
        StartRun();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a readable save")) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside"));

        std::filesystem::path aside;
        // Looks for the prefix only, so the test does not depend on what follows it in the name.
        for (auto& entry : std::filesystem::directory_iterator(data.Path()))
            if (entry.path().filename().string().starts_with("SaveGame.json.aside")) aside = entry.path();
        ASSERT_FALSE(aside.empty());
        EXPECT_FALSE(Files::Exists(FileName));
        // Several cases contain a pair for "a". None of it may be taken over from a rejected file.
        EXPECT_FALSE(Save::HasKey("a"));

        Save::SetInt("a", 1);
        Save::Checkpoint();
        EXPECT_EQ(FileValue("a"), "1");
        // Compared only after a checkpoint and a teardown, to show that saving the new store
        // leaves the kept copy alone byte for byte.
        RestartGame();
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content);

        // The next case must find its own copy, not this one.
        std::filesystem::remove(aside);
        Files::Delete(FileName);
    }
}

TEST_F(SaveTest, ALaterScenesLoaderDoesNotReloadOverUnsavedValues) {
    StartRun();
    Save::SetInt("a", 1);
    Save::Checkpoint();
    // Left unsaved on purpose: the file still says 1, so a reload by the second loader would turn
    // the 2 back into 1.
    Save::SetInt("a", 2);

    engine::Scene& market = Scene("Market", 1);
    AddLoader(market, table);  // the same manager placed again: it removes itself
    rt().StepFrames(2);
    EXPECT_EQ(rt().FindObjectsOfType<SingletonSOLoader>().size(), 1u);
    EXPECT_EQ(Save::GetInt("a"), 2);
    EXPECT_EQ(FileValue("a"), "2");  // the duplicate's removal saved
}

TEST_F(SaveTest, DeleteAllEmptiesTheStoreAndTheFileFollowsAtTheNextSave) {
    StartRun();
    Save::SetInt("a", 1);
    Save::SetInt("b", 2);
    Save::Checkpoint();
    Save::DeleteKey("b");
    // Deleting a key that does not exist is allowed and has no effect.
    Save::DeleteKey("absent");
    EXPECT_FALSE(Save::HasKey("b"));

    Save::DeleteAll();
    EXPECT_FALSE(Save::HasKey("a"));
    // Deletion changes memory only. Until the next save the file keeps its old values, and a run
    // that ended without saving would bring them back.
    EXPECT_EQ(FileValue("a"), "1");
    Save::Checkpoint();
    auto dict = FileDict();
    ASSERT_TRUE(dict);
    // The file stays, with an empty list of pairs, and is not removed.
    EXPECT_TRUE(dict->empty());
}

TEST_F(SaveTest, ANumberThatDoesNotParseGivesTheDefaultWithAWarning) {
    StartRun();
    Save::SetString("n", "abc");
    // One more than the largest 32-bit integer, 2147483647. It counts as unreadable and gives the
    // default, neither wrapped nor clamped.
    Save::SetString("big", "2147483648");
    Save::SetFloat("f", 2.5f);

    EXPECT_EQ(Save::GetInt("n", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"abc\" under \"n\""));
    EXPECT_EQ(Save::GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(Save::GetInt("big"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"2147483648\" under \"big\""));
    // "2.5" is not cut down to 2 for an integer read. The failed read leaves the stored text as it
    // was, as the next two lines show.
    EXPECT_EQ(Save::GetInt("f", 7), 7);
    EXPECT_EQ(Save::GetString("f"), "2.5");
    EXPECT_EQ(Save::GetFloat("f"), 2.5f);
}

TEST_F(SaveTest, TheFileTextIsThatOfAJsonWriterForEveryKindOfText) {
    using Quenlo::Utils::SerializableStrDict;
    // Builds the expected text with nlohmann. An indent of -1 means one line, false leaves
    // non-ASCII characters unescaped, and replace swaps invalid bytes for U+FFFD where the default
    // handler would throw.
    auto reference = [](const Quenlo::Utils::StrDict& dict, bool pretty) {
        nlohmann::json pairs = nlohmann::json::array();
        for (auto& [key, value] : dict) pairs.push_back({{"Key", key}, {"Value", value}});
        return nlohmann::json{{"Pairs", pairs}}.dump(pretty ? 2 : -1, ' ', false,
                                                     nlohmann::json::error_handler_t::replace);
    };
    const Quenlo::Utils::StrDict tricky = {
        {"plain", "1"},           {"", "empty key"},       {"quote\"", "back\\slash"},
        {"tab\t", "new\nline\r"}, {"ctl\x01\x1f", "\x7f"}, {"na\xc3\xafve", "\xe2\x82\xac"},
    };
    for (bool pretty : {false, true})
        for (const auto& dict : {Quenlo::Utils::StrDict{}, tricky}) {
            SCOPED_TRACE(std::to_string(pretty) + " " + std::to_string(dict.size()));
            EXPECT_EQ(SerializableStrDict::ToJson(dict, pretty), reference(dict, pretty));
            EXPECT_EQ(SerializableStrDict(dict).ToJson(pretty), reference(dict, pretty));
        }
    // Valid text must not warn, which also makes the count of one below meaningful.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // Bytes that are not UTF-8 are replaced, with one warning, and the rest is kept.
    Quenlo::Utils::StrDict broken = tricky;
    // 0xe9 opens a three-byte sequence in UTF-8, but the string ends there.
    broken["Name"] = "caf\xe9";
    EXPECT_EQ(SerializableStrDict::ToJson(broken, false), reference(broken, false));
    EXPECT_EQ(log.CountContaining("not UTF-8"), 1u);
}

TEST_F(SaveTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    StartRun();
    Save::SetInt("PlayedSessions", 3);
    Save::SetString("Name", "caf\xe9");
    Save::Checkpoint();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not UTF-8"));
    EXPECT_EQ(FileValue("PlayedSessions"), "3");
    // Only its presence is checked, as the bad byte has been replaced and the text is no longer
    // what was set.
    EXPECT_TRUE(FileValue("Name"));
}

TEST_F(SaveTest, WithoutAStoreReadsGiveDefaultsAndWritesDoNothing) {
    // No loader at all, then a loader whose table lists no store: one error line per call, no crash.
    EXPECT_EQ(Save::GetString("k", "d"), "d");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    engine::Scene& scene = Scene("Start", 0);
    // The table is created without entries, so the loader exists but finds no store to hand out.
    AddLoader(scene, rt().CreateAsset<SingletonSOTable>("SingletonSOTable"));
    log.Clear();
    EXPECT_EQ(Save::GetInt("k", 7), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No class of type Quenlo.SaveSystem.Save"));
    // The write is dropped, not held back for a later store: the key is absent afterwards and the
    // teardown creates no file.
    Save::SetInt("k", 1);
    EXPECT_FALSE(Save::HasKey("k"));
    Save::Checkpoint();
    RestartGame();
    EXPECT_FALSE(Files::Exists(FileName));
}

TEST_F(SaveTest, TheSettingsVariantWritesStoredSettingsAndNoFile) {
    ASSERT_NE(StartRun<SettingsSaveSystem>(), nullptr);
    Save::SetInt("PlayedSessions", 3);
    Save::SetFloat("PlayedTime", 1.25f);
    Save::SetString("FirstDatePlayed", "2024-05-01");
    Save::SetInt("gone", 1);
    Save::DeleteKey("gone");
    // Read straight from StoredSettings before any checkpoint, since this store passes each change
    // on at once.
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("PlayedSessions"), 3);
    EXPECT_EQ(Save::GetFloat("PlayedTime"), 1.25f);
    EXPECT_FALSE(Save::HasKey("gone"));
    Save::Checkpoint();
    // Longer than the autosave interval of the JSON store. Neither this nor the checkpoint may
    // produce a file.
    rt().StepSeconds(31.0);

    RestartGame();
    EXPECT_FALSE(Files::Exists(FileName));
    StartRun<SettingsSaveSystem>();
    EXPECT_EQ(Save::GetInt("PlayedSessions"), 3);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "2024-05-01");
    Save::DeleteAll();
    EXPECT_FALSE(engine::StoredSettings::Current().HasKey("PlayedSessions"));
}

TEST_F(SaveTest, TypedWrappersKeepStoredValuesAndStoreNewOnesAtOnce) {
    StartRun();
    Save::SetInt("Level", 4);
    // The second argument is only a fallback. "Level" already holds 4, so the 1 is ignored and not
    // written.
    Quenlo::SaveSystem::PersistentInt kept("Level", 1);
    EXPECT_EQ(kept.Value(), 4);
    Quenlo::SaveSystem::PersistentInt fresh("Fresh", 9);
    // For a missing key the constructor itself stores the default, before any SetValue.
    EXPECT_EQ(Save::GetInt("Fresh"), 9);
    fresh.SetValue(10);
    EXPECT_EQ(fresh.Value(), 10);

    Quenlo::SaveSystem::PersistentBool flag("UniqueKey-FirstOpen", true);
    // Booleans are stored as "1" and "0", not as words. Saved data relies on that text.
    EXPECT_EQ(Save::GetString("UniqueKey-FirstOpen"), "1");
    flag.SetValue(false);
    EXPECT_EQ(Save::GetString("UniqueKey-FirstOpen"), "0");
    EXPECT_FALSE(flag.Value());

    Quenlo::SaveSystem::PersistentFloat ratio("Ratio", 0.25f);
    EXPECT_EQ(ratio.Value(), 0.25f);
    Quenlo::SaveSystem::PersistentString date("LastDatePlayed", "2024-01-01");
    date.SetValue("2024-05-02");
    // A second wrapper on the same key sees the stored date, so the state lives in the store and
    // not in the wrapper.
    EXPECT_EQ(Quenlo::SaveSystem::PersistentString("LastDatePlayed", "other").Value(), "2024-05-02");
}

TEST_F(SaveTest, LogsItsOperationsWhenAskedAndTheToolsReportTheFile) {
    // The callback has to run before the store loads, or the load messages checked below would not
    // be logged.
    StartRun([](JsonBinarySaveSystem& s) { s.logOperations = true; });
    const std::string path = JsonBinarySaveSystem::SavePath();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save is set as non-persistent!"));
    // Starting with no file counts as a successful load.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Load with success from " + path + "!"));

    Save::SetInt("a", 1);
    Save::Checkpoint();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "save JSON:\n{"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save with success to " + path + "!"));
    JsonBinarySaveSystem::LogSaveFile();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save File in " + path + ":\n\n{"));

    RestartGame();
    // This time a file exists, so its text is logged as well.
    StartRun([](JsonBinarySaveSystem& s) { s.logOperations = true; });
    EXPECT_TRUE(log.Contains(LogLevel::Info, "load JSON:\n{"));

    // Clearing also empties the store, so the next save cannot write the values back.
    JsonBinarySaveSystem::ClearSave();
    EXPECT_TRUE(log.Contains(LogLevel::Info, path + " deleted with success!"));
    EXPECT_FALSE(Save::HasKey("a"));
    // Clearing twice is allowed. The second call finds no file and only says so.
    JsonBinarySaveSystem::ClearSave();
    EXPECT_TRUE(log.Contains(LogLevel::Info, path + " already deleted."));
    JsonBinarySaveSystem::LogSaveFile();
    EXPECT_TRUE(log.Contains(LogLevel::Info, path + " no save file found."));
}

}  // namespace
}  // namespace save_test
