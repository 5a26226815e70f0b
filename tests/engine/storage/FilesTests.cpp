/*
 * Runs the file layer against a real temporary folder and checks each result twice where it
 * matters: through Files itself and through raw filesystem access. The tests share the fixture's
 * folder and captured log, so a refusal or failure is checked by its return value and by its
 * message. Writes go through a temporary name beside the target, and several tests plant something
 * under that name to imitate a crash or force a failure. Queued writes must take effect before a
 * later call on the same name. The last tests cover how the data folder is found, claimed by one
 * process and created.
 */
#include "engine/core/Types.h"
#include "engine/storage/Files.h"

#include "StorageFixture.h"
#include "engine/storage/DataFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

using engine::DataFolder;
using engine::Files;
using engine::LogLevel;

namespace storage_test {
namespace {

using FilesTest = DataFolderTest;

TEST_F(FilesTest, WriteReadExistsDelete) {
    // The explicit length keeps the embedded zero byte, where a plain C string would end. The
    // literal has 17 characters, so 18 also takes in its terminating zero.
    const std::string bytes("line one\n\0binary\xff", 18);
    EXPECT_FALSE(Files::Exists("SaveGame.json"));
    EXPECT_FALSE(Files::Read("SaveGame.json").has_value());
    EXPECT_FALSE(Files::Delete("SaveGame.json"));

    ASSERT_TRUE(Files::Write("SaveGame.json", bytes));
    // Neither slots nor slots/one exists yet, so the write has to create both folders.
    ASSERT_TRUE(Files::Write("slots/one/save.json", "nested"));
    EXPECT_TRUE(Files::Exists("SaveGame.json"));
    EXPECT_EQ(Files::Read("SaveGame.json"), bytes);
    EXPECT_EQ(ReadRaw(folder / "slots" / "one" / "save.json"), "nested");
    EXPECT_EQ(Files::PathOf("SaveGame.json"), folder / "SaveGame.json");

    // Five bytes replace eighteen; a write that did not truncate would leave the old tail behind.
    ASSERT_TRUE(Files::Write("SaveGame.json", "short"));
    EXPECT_EQ(Files::Read("SaveGame.json"), "short");
    EXPECT_FALSE(std::filesystem::exists(folder / Files::TemporaryName("SaveGame.json")));

    EXPECT_TRUE(Files::Delete("SaveGame.json"));
    EXPECT_FALSE(Files::Exists("SaveGame.json"));
    // Asking for, reading or deleting an absent file is an ordinary answer, not an error in the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FilesTest, AnInterruptedWriteKeepsThePreviousFile) {
    ASSERT_TRUE(Files::Write("SaveGame.json", R"({"Pairs":[{"Key":"PlayedSessions","Value":"3"}]})"));
    // A crash after part of the new content reached the temporary file, before the rename.
    WriteRaw(folder / Files::TemporaryName("SaveGame.json"), R"({"Pairs":[{"Key":"Pla)");

    EXPECT_TRUE(Files::Exists("SaveGame.json"));
    EXPECT_EQ(Files::Read("SaveGame.json"), R"({"Pairs":[{"Key":"PlayedSessions","Value":"3"}]})");

    // The next write replaces the stale temporary file and then the real one.
    ASSERT_TRUE(Files::Write("SaveGame.json", R"({"Pairs":[]})"));
    EXPECT_EQ(Files::Read("SaveGame.json"), R"({"Pairs":[]})");
    EXPECT_FALSE(std::filesystem::exists(folder / Files::TemporaryName("SaveGame.json")));
}

TEST_F(FilesTest, AFailedWriteKeepsThePreviousFileAndSaysSo) {
    ASSERT_TRUE(Files::Write("target", "previous"));
    // The temporary file cannot be created where a folder of that name stands.
    std::filesystem::create_directory(folder / Files::TemporaryName("target"));
    // The entry inside keeps the blocking folder from being removed as an empty one, so the write
    // cannot clear its way.
    std::filesystem::create_directory(folder / Files::TemporaryName("target") / "inside");
    EXPECT_FALSE(Files::Write("target", "next"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "target"));
    EXPECT_EQ(Files::Read("target"), "previous");
}

TEST_F(FilesTest, BackgroundWritesLandBeforeAnyLaterLookAtTheFile) {
    // The latest of several queued writes wins; a read waits for it.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(Files::WriteInBackground("SaveGame.json", "v" + std::to_string(i)));
    // All fifty writes use one name, v0 to v49, so any other value means the read overtook the
    // queue or the order was lost.
    EXPECT_EQ(Files::Read("SaveGame.json"), "v49");

    // A delete after a queued write is not undone by that write landing later.
    ASSERT_TRUE(Files::WriteInBackground("SaveGame.json", std::string(1 << 20, 'x')));
    // The megabyte queued just before makes it likely that the write is still pending or running
    // when the delete is called.
    EXPECT_TRUE(Files::Delete("SaveGame.json"));
    EXPECT_TRUE(Files::FlushWrites());
    EXPECT_FALSE(std::filesystem::exists(folder / "SaveGame.json"));

    // Nor is a synchronous write of the same name overtaken, nor a move aside.
    ASSERT_TRUE(Files::WriteInBackground("SaveGame.json", std::string(1 << 20, 'y')));
    ASSERT_TRUE(Files::Write("SaveGame.json", "sync"));
    EXPECT_TRUE(Files::FlushWrites());
    EXPECT_EQ(ReadRaw(folder / "SaveGame.json"), "sync");
    ASSERT_TRUE(Files::WriteInBackground("SaveGame.json", "moved"));
    // The move has to take the queued content with it: had it run first, the file set aside would
    // hold "sync" instead of "moved".
    auto aside = Files::MoveAside("SaveGame.json");
    ASSERT_TRUE(aside);
    EXPECT_TRUE(Files::FlushWrites());
    EXPECT_EQ(Files::Read(*aside), "moved");
    EXPECT_FALSE(Files::Exists("SaveGame.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / Files::TemporaryName("SaveGame.json")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FilesTest, ABackgroundWriteThatFailsIsLoggedOnTheCallersThread) {
    ASSERT_TRUE(Files::Write("target", "previous"));
    // Blocks the temporary name with a folder that is not empty, so the queued write is accepted
    // and fails later on the writer thread.
    std::filesystem::create_directories(folder / Files::TemporaryName("target") / "inside");
    std::vector<std::thread::id> threads;
    // Records which thread delivers each message, so the checks below can tell the caller's thread
    // from the writer's.
    auto sub = engine::Log::OnMessage().Add(
        [&](LogLevel, const std::string&) { threads.push_back(std::this_thread::get_id()); });

    // True means the write was queued, not that it succeeded; its outcome comes with the flush.
    ASSERT_TRUE(Files::WriteInBackground("target", "next"));
    // The read waits for the queued write, which has failed by then, and finds the old content. It
    // does not report the failure itself.
    EXPECT_EQ(Files::Read("target"), "previous");
    EXPECT_TRUE(threads.empty()) << "nothing is logged from the writer thread";
    EXPECT_FALSE(Files::FlushWrites());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Files: cannot write"));
    // Comparing with a one-element list checks both that there was a single message and that it
    // came on this thread.
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(Files::FlushWrites()) << "each failure is told once";

    // A refused name fails at once.
    EXPECT_FALSE(Files::WriteInBackground("../outside", "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
}

TEST_F(FilesTest, NamesThatLeaveTheDataFolderAreRefused) {
    // A sibling of the data folder: for /tmp/x it is /tmp/x-outside. A name that escaped would
    // create it, which the check after the loop would see.
    const auto outside = folder.parent_path() / (folder.filename().string() + "-outside");
    // Covers the empty name, absolute paths, climbing out directly or after entering a subfolder,
    // names that resolve to a folder itself, and a trailing slash that leaves no file name.
    const std::string names[] = {
        "",
        outside.string(),
        "/etc/passwd",
        "../" + outside.filename().string(),
        "a/../../" + outside.filename().string(),
        "a/..",
        "..",
        ".",
        "slots/",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so a refusal logged for an earlier one cannot satisfy the check.
        log.Clear();
        EXPECT_FALSE(Files::Write(name, "escaped"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
        EXPECT_FALSE(Files::Read(name).has_value());
        EXPECT_FALSE(Files::Exists(name));
        EXPECT_FALSE(Files::Delete(name));
        EXPECT_FALSE(Files::MoveAside(name).has_value());
        EXPECT_FALSE(Files::PathOf(name).has_value());
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists("/etc/passwd"));
}

TEST_F(FilesTest, MoveAsideKeepsTheFileUnderANewName) {
    ASSERT_TRUE(Files::Write("saves/SaveGame.json", "broken"));
    auto first = Files::MoveAside("saves/SaveGame.json");
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(Files::Exists("saves/SaveGame.json"));
    EXPECT_EQ(Files::Read(*first), "broken");
    // The new name is still relative to the data folder and keeps the subfolder, so it can be
    // passed straight back to Files::Read.
    EXPECT_TRUE(first->starts_with("saves/SaveGame.json."));

    // A second bad file within the same second must not overwrite the first one kept.
    ASSERT_TRUE(Files::Write("saves/SaveGame.json", "broken again"));
    auto second = Files::MoveAside("saves/SaveGame.json");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(Files::Read(*first), "broken");
    EXPECT_EQ(Files::Read(*second), "broken again");

    EXPECT_FALSE(Files::MoveAside("absent.json").has_value());
}

// Plays two instances with two processes: a forked child claims the folder and holds it, while the
// test process acts as the late second instance. That one may read files and settings but must
// store nothing.
TEST_F(FilesTest, ASecondInstanceOnTheFolderStoresNothingAndSaysSo) {
    {
        auto& s = engine::StoredSettings::Current();
        s.SetInt("Bank_Money", 90);
        ASSERT_TRUE(s.Save());
    }
    // Closed before the forks, because an SQLite connection must not be carried into a child
    // process. It also makes the later Current() open the database anew, while the folder is held.
    engine::StoredSettings::CloseCurrent();
    ASSERT_TRUE(Files::Write("SaveGame.json", "first"));
    // A write that a crash cut short, in an earlier run.
    // (Its process is gone: a child that has ended and been reaped.)
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // output buffers.
    if (gone == 0) _exit(0);
    // Until it is reaped, an ended child still occupies its process id and would look alive.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const auto leftover = folder / ("SaveGame.json.writing-" + std::to_string(gone));
    WriteRaw(leftover, "partial");
    // Only such leftovers go: files of other programs and a write still in flight stay.
    const std::vector<std::filesystem::path> kept = {folder / "notes" / "my.writing-plan.txt",
                                                     folder / "drafts.writing-", folder / "old.writing-12ab",
                                                     folder / ("Other.json.writing-" + std::to_string(getpid()))};
    for (auto& file : kept) {
        std::filesystem::create_directories(file.parent_path());
        WriteRaw(file, "mine");
    }

    // The first instance holds the folder until told to end.
    int ready[2], done[2];
    // The child reports its claim through ready; the parent tells it to end through done.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        char byte = DataFolder::Claim() ? 1 : 0;
        [[maybe_unused]] auto w = write(ready[1], &byte, 1);
        // Blocks until the parent writes its byte, which keeps the process, and with it the claim,
        // alive during the checks.
        [[maybe_unused]] auto r = read(done[0], &byte, 1);
        _exit(0);
    }
    char claimed = 0;
    // Waits for the child's claim; without this the parent's own claim below could come first and
    // succeed.
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    ASSERT_EQ(claimed, 1);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    for (auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;

    EXPECT_FALSE(DataFolder::Claim());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is in use by another instance of the game"));
    EXPECT_FALSE(Files::Write("SaveGame.json", "second"));
    EXPECT_FALSE(Files::Delete("SaveGame.json"));
    EXPECT_EQ(Files::Read("SaveGame.json"), "first");
    {
        auto& s = engine::StoredSettings::Current();
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(s.GetInt("Bank_Money"), 90);
        s.SetInt("Bank_Money", 91);
        EXPECT_FALSE(s.Save());
    }
    engine::StoredSettings::CloseCurrent();

    char end = 0;
    // Releases the child. Waiting for its exit afterwards makes sure the folder is free before the
    // settings are opened once more.
    ASSERT_EQ(write(done[1], &end, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    // 90 rather than 91: the second instance's change lived in its memory and never reached the
    // database.
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("Bank_Money"), 90);
}

// Uses no fixture, since it sets all three variables itself and puts them back at the end.
TEST(DataFolder, ResolvesFromTheEnvironmentInOrder) {
    struct Env {
        const char* name;
        // A copy, because the pointer from getenv may not outlive the later setenv calls; had
        // tells an unset variable from an empty one.
        std::string saved;
        bool had;
    };
    Env envs[] = {{"TILLBROOK_DATA_DIR", "", false}, {"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
    for (auto& e : envs)
        if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;
    // A null value unsets the variable, so the table can tell missing from empty.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The explicit folder is used as it stands, while the other two get the game's subfolder. An
    // empty variable counts as unset, a relative XDG path is passed over for HOME, and with
    // nothing set the path is empty.
    const Case cases[] = {
        {"/tmp/explicit", "/xdg", "/home/u", "/tmp/explicit"},
        {nullptr, "/xdg", "/home/u", "/xdg/tillbrook"},
        {"", "/xdg", "/home/u", "/xdg/tillbrook"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/tillbrook"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/tillbrook"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        set("TILLBROOK_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path(c.expected));
    }
    for (auto& e : envs) set(e.name, e.had ? e.saved.c_str() : nullptr);
}

TEST_F(FilesTest, TheFolderIsCreatedOnDemand) {
    const auto nested = folder / "not" / "yet";
    // Points the variable at a folder two levels deep that does not exist. It lies inside the
    // fixture's folder, so TearDown removes it too.
    setenv("TILLBROOK_DATA_DIR", nested.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(nested));
    ASSERT_TRUE(Files::Write("a.txt", "x"));
    EXPECT_EQ(ReadRaw(nested / "a.txt"), "x");
}

}  // namespace
}  // namespace storage_test
