// The executable's command line: bad values are refused with exit code 2 before anything runs, a broken
// content folder ends the run with an error, the headless run reports each phase, a signal quits through
// the game's quit path, --window honours --seconds, and --import-balance rewrites what a worksheet tunes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/testing/Testing.h"

namespace fs = std::filesystem;

namespace {

// Runs the built executable as a child process and judges it by its exit code, its printed text
// and the files it leaves. Most tests go through Run, which builds a shell command, collects the
// merged output and fills a Result. The signal test forks by itself, because it needs the pid of
// the game to signal it. The fixture holds a data folder with a scratch folder inside it, and the
// runs of one test share both. Tests that import a balance sheet copy the shipped content into
// scratch first and work on the copy.
struct Result {
    // Stays -1 when no pipe could be opened; a real exit status lies in 0 to 255, so the two
    // cannot be confused.
    int code = -1;
    std::string output;
};

// Keeps the shell from splitting a path at spaces or expanding it. The text must hold no single
// quote itself, which would end the quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A file that cannot be opened gives an empty string, so the signal test can poll a log that does
// not exist yet.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CommandLineTest : public ::testing::Test {
protected:
    // Runs the game with the arguments on a fresh data folder; a run that hangs is cut off after five
    // minutes (a guard against a hang only: a sanitizer build on a busy machine takes minutes for a run).
    Result Run(const std::string& args) {
        // The assignment in front of the command sets the data folder for this one run. The
        // arguments go in unquoted so that the shell splits them, hence paths inside them need
        // Quote; 2>&1 makes errors searchable along with normal output.
        const std::string command = "TILLBROOK_DATA_DIR=" + Quote(data.Path().string()) + " timeout 300 " +
                                    Quote(TILLBROOK_EXE) + " " + args + " 2>&1";
        Result r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
        // The loop above has read to the end of the output first; a child blocked on a full pipe
        // would keep pclose waiting.
        const int status = pclose(pipe);
        // A signal death becomes 128 plus its number, as shells report it: 15 gives 143. A run cut
        // off by timeout exits with 124, so it passes for neither success nor a refused value.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }

    struct Scratch {
        explicit Scratch(const fs::path& p) : path(p) { fs::create_directories(p); }
        const fs::path& Path() const { return path; }
        fs::path path;
    };
    engine::testing::TempDataFolder data;
    // Built from data's path, and members are initialised in declaration order, so data has to
    // stay declared above it.
    Scratch scratch{data.Path() / "scratch"};
};

TEST_F(CommandLineTest, BadValuesAreRefusedWithExitCodeTwoBeforeAnythingRuns) {
    const fs::path missing = scratch.Path() / "no" / "such" / "folder" / "shot.png";
    // The says text is searched for anywhere in the output. strtod reads "nan" and "inf" as
    // numbers, so parsing alone would not refuse them. /proc covers a folder that exists but takes
    // no new file, even from root.
    const struct {
        std::string args, says;
    } cases[] = {
        {"--headless --seconds", "--seconds needs a value"},
        {"--headless --seconds nan", "--seconds needs a finite non-negative number, got 'nan'"},
        {"--headless --seconds inf", "--seconds needs a finite non-negative number, got 'inf'"},
        {"--headless --seconds -3", "--seconds needs a finite non-negative number, got '-3'"},
        {"--headless --frames", "--frames needs a value"},
        {"--screenshot " + Quote(missing.string()) + " --frames 1", "does not exist"},
        {"--screenshot /proc/shot.png --frames 1", "--screenshot cannot write '/proc/shot.png'"},
    };
    for (const auto& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // The exit code alone would not show when the run was refused; the missing scene line
        // shows it came before play.
        EXPECT_EQ(r.output.find("scene 'Start' loaded"), std::string::npos) << c.args << ": nothing was played";
    }
    EXPECT_FALSE(fs::exists(scratch.Path() / "no")) << "no folder is made for a screenshot";
}

TEST_F(CommandLineTest, AMissingOrBrokenContentFolderEndsTheRunWithAnError) {
    Result missing = Run("--headless --content " + Quote((scratch.Path() / "none").string()));
    EXPECT_NE(missing.code, 0) << missing.output;
    EXPECT_NE(missing.output.find("nothing is played"), std::string::npos) << missing.output;

    fs::create_directories(scratch.Path() / "broken");
    // The scene list is well formed, so the failure has to come from junk.json below. Each
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // game reads it.
    std::ofstream(scratch.Path() / "broken" / "scenes.json") << R"({"scenes": ["Start"]})";
    fs::create_directories(scratch.Path() / "broken" / "assets");
    std::ofstream(scratch.Path() / "broken" / "assets" / "junk.json") << "{ not json";
    Result broken = Run("--headless --content " + Quote((scratch.Path() / "broken").string()));
    EXPECT_NE(broken.code, 0) << broken.output;
    EXPECT_NE(broken.output.find("malformed JSON"), std::string::npos) << broken.output;
}

TEST_F(CommandLineTest, TheHeadlessRunSaysItsDefaultAndReportsEachPhase) {
    Result help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("10 s of game time"), std::string::npos) << help.output;

    // Long enough to see the Open phase and reach Closed, since both lines are looked for in this
    // one output.
    Result run = Run("--headless --seconds 130");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Tillbrook: day 1, phase Open, customers served 0, money "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(", phase Closed, customers served "), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, ASignalQuitsThroughTheGamesQuitPath) {
    // Each signal has its own log, but both passes use the same data folder, so the second run
    // starts from what the first one left there.
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path log = scratch.Path() / ("run" + std::to_string(signal) + ".log");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TILLBROOK_DATA_DIR", data.Path().c_str(), 1);
            // The log receives stderr alone, so the lines searched for below have to be printed
            // there.
            FILE* out = freopen(log.c_str(), "w", stderr);
            if (!out) _exit(99);
            // The huge number of seconds keeps the run from ending before the signal. The cast
            // matters because a variadic call does not turn a bare null constant into a pointer.
            execl(TILLBROOK_EXE, TILLBROOK_EXE, "--headless", "--seconds", "100000000", static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without running the test program's own
            // exit handlers in the forked copy; 98 and 99 tell the two failures apart.
            _exit(98);
        }
        // Wait until the market plays, then ask it to stop.
        bool playing = false;
        // Gives up after 600 waits of 50 ms, about 30 s plus the time to read the log.
        for (int i = 0; i < 600 && !playing; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            playing = ReadFile(log).find("scene 'Market1' loaded") != std::string::npos;
        }
        // Expected, not asserted: an early return here would leave the child running with nobody
        // to signal or collect it.
        EXPECT_TRUE(playing);
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A process that leaves the signal to its default action is killed by it and does not
        // count as exited.
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed it";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("Tillbrook: stopped by signal " + std::to_string(signal)), std::string::npos) << text;
        EXPECT_NE(text.find("Tillbrook: stopped after"), std::string::npos) << text;
        EXPECT_TRUE(fs::exists(data.Path() / "SaveGame.json"));
        EXPECT_TRUE(fs::exists(data.Path() / "settings.db"));
    }
}

TEST_F(CommandLineTest, AWindowRunHonoursSeconds) {
    Result r = Run("--window --seconds 2");
    ASSERT_EQ(r.output.find("no display"), std::string::npos) << "the test runs under a virtual display";
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Window: stopped after"), std::string::npos) << r.output;
}

// Tuning edited in content by hand but not in its worksheet would be lost at the next import.
TEST_F(CommandLineTest, TheShippedContentHoldsWhatItsBalanceSheetSays) {
    const fs::path content = scratch.Path() / "content";
    fs::copy(TILLBROOK_CONTENT, content, fs::copy_options::recursive);
    Result r = Run("--import-balance --content " + Quote(content.string()));
    EXPECT_EQ(r.code, 0) << r.output;
    // Nothing is rewritten only while the tuned values in the content already equal those in the
    // sheet.
    EXPECT_NE(r.output.find("1 balance sheet read, 0 files rewritten"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, ImportBalanceRewritesWhatAnEditedWorksheetTunesAndWarnsOfBadCells) {
    const fs::path content = scratch.Path() / "content";
    fs::copy(TILLBROOK_CONTENT, content, fs::copy_options::recursive);
    const fs::path sheet = content / "sheets" / "Balance" / "Market1.csv";
    std::string csv = ReadFile(sheet);
    const std::string row = "Market1,50,5";
    ASSERT_NE(csv.find(row), std::string::npos) << csv;
    csv.replace(csv.find(row), row.size(), "Market1,50,999");
    // A cell that is no number in a row of its own: the import warns about it, still applies the
    // edited row and still exits with 0.
    csv += "Market4,400,x\n";
    std::ofstream(sheet) << csv;
    // Read before the import, so that the comparison at the end can show the file untouched.
    const std::string before = ReadFile(content / "assets" / "shelves.json");

    Result r = Run("--import-balance --content " + Quote(content.string()));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("assets/balance.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 file rewritten"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[warning] Found invalid cell value"), std::string::npos) << r.output;
    const std::string balance = ReadFile(content / "assets" / "balance.json");
    EXPECT_NE(balance.find("999"), std::string::npos);
    EXPECT_EQ(ReadFile(content / "assets" / "shelves.json"), before) << "files the sheet does not tune stay";
}

}  // namespace
