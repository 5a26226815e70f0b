// The benches' ratio lines: each benchmark's median CPU time per iteration (the machine is shared, so wall
// time is noisier), from the median aggregate when repeated or the runs themselves otherwise, so a line
// prints whatever reporting flags were given.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            // Looked up by name and arguments alone: a benchmark's own `MinTime` adds a suffix.
            auto name = r.run_name;
            name.min_time.clear();
            Times& t = times_[name.str()];
            if (r.run_type == Run::RT_Iteration) {
                t.runs.push_back(r.GetAdjustedCPUTime());
                t.wallRuns.push_back(r.GetAdjustedRealTime());
            } else if (r.aggregate_name == "median") {
                t.median = r.GetAdjustedCPUTime();
                t.wallMedian = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time of a benchmark by its full name (with arguments, "BM_Destroy/10000"), or 0 if it did not run.
    double Median(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : MedianOf(it->second.median, it->second.runs);
    }
    // The same for wall time, in the benchmark's unit: for work that waits on the disk or on another thread.
    double WallMedian(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : MedianOf(it->second.wallMedian, it->second.wallRuns);
    }

    // Prints "label: a / b = r x (goal)" when both ran; returns the ratio or 0.
    double PrintRatio(const char* label, const std::string& a, const std::string& b, const char* goal = "") const {
        double ta = Median(a), tb = Median(b);
        if (ta <= 0 || tb <= 0) return 0;
        std::printf("%s: %s / %s = %.3fx%s%s\n", label, a.c_str(), b.c_str(), ta / tb, *goal ? "  goal " : "", goal);
        return ta / tb;
    }

    // The wall-time forms: a ratio, and one benchmark's median against an absolute goal.
    double PrintWallRatio(const char* label, const std::string& a, const std::string& b, const char* goal = "") const {
        double ta = WallMedian(a), tb = WallMedian(b);
        if (ta <= 0 || tb <= 0) return 0;
        std::printf("%s (wall): %s / %s = %.3fx%s%s\n", label, a.c_str(), b.c_str(), ta / tb, *goal ? "  goal " : "",
                    goal);
        return ta / tb;
    }
    void PrintWall(const char* label, const std::string& name, const char* unit, const char* goal = "") const {
        double t = WallMedian(name);
        if (t <= 0) return;
        std::printf("%s (wall): %s = %.3f %s%s%s\n", label, name.c_str(), t, unit, *goal ? "  goal " : "", goal);
    }

private:
    static double MedianOf(double aggregate, std::vector<double> v) {
        if (aggregate > 0) return aggregate;
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    struct Times {
        std::vector<double> runs, wallRuns;
        double median = 0, wallMedian = 0;
    };
    std::map<std::string, Times> times_;
};

// A bench's main: runs the benchmarks through the reporter, then lets `print` write the ratio lines.
template <class Print>
int RunAndPrint(int argc, char** argv, Print print) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
