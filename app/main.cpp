// tillbrook: runs the demo market; headless with --headless (or without a display).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = 10.0;
};

void PrintUsage() {
    std::puts("usage: tillbrook [--headless] [--seconds N]");
}

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--seconds" && i + 1 < argc) {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), opt.seconds);
            if (ec != std::errc{} || p != v.data() + v.size() || opt.seconds < 0) {
                std::fprintf(stderr, "tillbrook: --seconds needs a non-negative number, got '%s'\n", argv[i]);
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "tillbrook: unknown argument '%s'\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    engine::Runtime runtime;
    const double dt = 1.0 / 60.0;
    engine::Log::Info("Tillbrook: running headless for {} s of game time", opt.seconds);
    runtime.StepSeconds(opt.seconds, dt);
    runtime.Quit();
    engine::Log::Info("Tillbrook: stopped after {} frames", engine::Time::FrameCount());
    return 0;
}
