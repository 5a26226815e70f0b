// tillbrook: runs the demo market in a window when there is a display; headless with --headless (or without
// a display). --check-content loads every content file, prints each problem as "file: pointer: reason" and
// exits 1 when there is one. --screenshot FILE.png --frames N runs N frames in the window, writes its image
// and quits.
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "BalanceImport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/window/Window.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace {

struct Options {
    bool headless = false;
    bool window = false;  // a window or nothing
    bool fullscreen = false;
    int frames = 0;
    std::string screenshot;
    double seconds = 10.0;  // of game time, headless; a window runs until closed unless --seconds is given
    bool secondsGiven = false;
    bool checkContent = false;
    bool importBalance = false;
    std::string sheetsDir;  // the worksheets of --import-balance
    std::string contentDir;
};

void PrintUsage() {
    std::puts(
        "usage: tillbrook [--window | --headless] [--fullscreen] [--seconds N] [--frames N] [--content DIR]\n"
        "       tillbrook --screenshot FILE.png [--frames N] [--content DIR]\n"
        "       tillbrook --check-content [--content DIR]\n"
        "       tillbrook --import-balance [SHEETS_DIR] [--content DIR]\n"
        "headless, the demo runs 10 s of game time unless --seconds or --frames says otherwise;\n"
        "in a window it runs until closed, or for --seconds N of game time.");
}

// The image is written after the last frame: a path that cannot take it fails before the first. Only an
// existing folder takes it; none is made.
bool ScreenshotWritable(const std::filesystem::path& file) {
    std::error_code ec;
    const auto parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(parent, ec)) {
        std::fprintf(stderr, "tillbrook: --screenshot: the folder '%s' does not exist\n", parent.string().c_str());
        return false;
    }
    const bool existed = std::filesystem::exists(file, ec);
    bool writable = std::ofstream(file, std::ios::binary | std::ios::app).good();
    if (!existed) std::filesystem::remove(file, ec);
    if (!writable) std::fprintf(stderr, "tillbrook: --screenshot cannot write '%s'\n", file.string().c_str());
    return writable;
}

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if ((a == "--seconds" || a == "--frames" || a == "--screenshot" || a == "--content") && i + 1 >= argc) {
            std::fprintf(stderr, "tillbrook: %s needs a value\n", argv[i]);
            return false;
        }
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--seconds") {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), opt.seconds);
            // from_chars reads "nan" and "inf": neither is a length of time.
            if (ec != std::errc{} || p != v.data() + v.size() || !std::isfinite(opt.seconds) || opt.seconds < 0) {
                std::fprintf(stderr, "tillbrook: --seconds needs a finite non-negative number, got '%s'\n", argv[i]);
                return false;
            }
            opt.secondsGiven = true;
        } else if (a == "--window") {
            opt.window = true;
        } else if (a == "--fullscreen") {
            opt.fullscreen = true;
        } else if (a == "--screenshot") {
            opt.screenshot = argv[++i];
        } else if (a == "--frames") {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), opt.frames);
            if (ec != std::errc{} || p != v.data() + v.size() || opt.frames < 1) {
                std::fprintf(stderr, "tillbrook: --frames needs a whole number of at least 1, got '%s'\n", argv[i]);
                return false;
            }
        } else if (a == "--check-content") {
            opt.checkContent = true;
        } else if (a == "--import-balance") {
            opt.importBalance = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') opt.sheetsDir = argv[++i];
        } else if (a == "--content") {
            opt.contentDir = argv[++i];
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "tillbrook: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    if (!opt.screenshot.empty()) {
        if (opt.headless) {
            std::fprintf(stderr, "tillbrook: --screenshot needs a window, not --headless\n");
            return false;
        }
        opt.window = true;
        if (opt.frames == 0) opt.frames = 60;
    }
    if (opt.window && opt.headless) {
        std::fprintf(stderr, "tillbrook: --window and --headless exclude each other\n");
        return false;
    }
    return opt.screenshot.empty() || ScreenshotWritable(opt.screenshot);
}

// Ctrl+C and SIGTERM end the run through the game's quit path, so the settings and the save are written.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// One line per phase change, so a headless run's log says how the market did.
class PhaseReport {
public:
    explicit PhaseReport(engine::AssetDatabase& db) {
        using Quenlo::Tillbrook::Singletons::EMarketPhase;
        using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
        MarketPhaseManager::OnMarketPhaseChanged.Add(&owner_, [this, &db](EMarketPhase phase) {
            const char* name = "None";
            for (auto& [value, text] : DescribeEnum(phase))
                if (value == phase) name = text;
            auto* money = db.Find<Quenlo::Bank::Resource>("money");
            engine::Log::Info("Tillbrook: day {}, phase {}, customers served {}, money {}",
                              MarketPhaseManager::DayCounter(), name, served_, money ? money->CurrentValue() : 0);
        });
        Quenlo::Tillbrook::Cashier::CashierBehavior::OnAnyCustomerBeingAttended.Add(&owner_,
                                                                                    [this](auto*) { ++served_; });
    }

private:
    engine::Object owner_;
    int served_ = 0;
};

// --content, else $TILLBROOK_CONTENT_DIR, else the content folder of the source tree.
std::filesystem::path ContentRoot(const Options& opt) {
    if (!opt.contentDir.empty()) return opt.contentDir;
    if (const char* dir = std::getenv("TILLBROOK_CONTENT_DIR"); dir && *dir) return dir;
    return TILLBROOK_SOURCE_CONTENT_DIR;
}

int CheckContent(const std::filesystem::path& root) {
    // The problems go to stdout once each; the log would repeat them on stderr.
    engine::Log::SetEcho(false);
    auto problems = engine::CheckContent(root);
    for (auto& p : problems) std::printf("%s\n", p.Text().c_str());
    std::fprintf(stderr, "tillbrook: %zu content problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                 root.string().c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    const auto root = ContentRoot(opt);
    if (opt.checkContent) return CheckContent(root);
    // The worksheets sit beside the content unless a folder is named.
    if (opt.importBalance)
        return tillbrook::ImportBalance(root,
                                        opt.sheetsDir.empty() ? root / "sheets" : std::filesystem::path(opt.sheetsDir));

    // A second instance on the same data folder runs, but stores nothing (Claim says so).
    engine::DataFolder::Claim();
    engine::Runtime runtime;
    if (!runtime.Service<engine::AssetDatabase>().LoadContent(root)) {
        std::fprintf(stderr, "tillbrook: the content in '%s' has problems (see above); nothing is played\n",
                     root.string().c_str());
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    PhaseReport report(runtime.Service<engine::AssetDatabase>());
    auto& scenes = runtime.Service<engine::SceneLoader>();
    auto loadedLine = scenes.OnSceneLoaded.Add(
        [](engine::Scene& s, engine::LoadMode) { engine::Log::Info("Tillbrook: scene '{}' loaded", s.Name()); });
    if (scenes.SceneCountInBuild() > 0)
        scenes.LoadScene(0);
    else
        engine::Log::Error("Tillbrook: the build list of '{}' names no scene", root.string());

    if (!opt.headless) {
        std::string why;
        engine::WindowOptions look;
        look.fullscreen = opt.fullscreen;
        // A screenshot keeps its size wherever it is made; a player's window fits their screen.
        look.fitToDisplay = opt.screenshot.empty();
        if (auto window = engine::Window::Open(runtime, look, why)) {
            // A player hears the sound device; headless runs keep the loopback, which renders in silence.
            engine::AudioSystem::Of(runtime).OpenOutput(engine::AudioOutput::Device);
            engine::RunOptions run;
            run.frames = opt.frames;
            const double until = opt.secondsGiven ? opt.seconds : -1.0;
            run.stop = [until] {
                return stopSignal != 0 || (until >= 0 && engine::Time::UnscaledTimeDouble() >= until - 1e-9);
            };
            run.screenshot = opt.screenshot;
            // A screenshot shows the same frames on every machine.
            if (!opt.screenshot.empty()) {
                run.paced = false;
                run.fixedFrameTime = 1.0 / 60.0;
            }
            const int code = window->Run(run);
            engine::Log::Info("Tillbrook: stopped after {} frames", engine::Time::FrameCount());
            return code;
        }
        if (opt.window) {
            std::fprintf(stderr, "tillbrook: --window cannot open a window: %s\n", why.c_str());
            return 1;
        }
        engine::Log::Info("Tillbrook: no window ({}); running headless", why);
    }

    const double dt = 1.0 / 60.0;
    if (opt.frames > 0)
        engine::Log::Info("Tillbrook: running headless for {} frames", opt.frames);
    else
        engine::Log::Info("Tillbrook: running headless for {} s of game time", opt.seconds);
    const double end = runtime.Clock().unscaledTime + opt.seconds - 1e-9;
    for (int frame = 0; !stopSignal && !runtime.HasQuit(); ++frame) {
        if (opt.frames > 0 ? frame >= opt.frames : runtime.Clock().unscaledTime >= end) break;
        runtime.Step(dt);
    }
    if (stopSignal) engine::Log::Info("Tillbrook: stopped by signal {}", static_cast<int>(stopSignal));
    engine::Application::NotifyQuit();
    engine::Log::Info("Tillbrook: stopped after {} frames", engine::Time::FrameCount());
    return 0;
}
