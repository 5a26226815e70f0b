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
            Times& t = times_[r.run_name.str()];
            if (r.run_type == Run::RT_Iteration)
                t.runs.push_back(r.GetAdjustedCPUTime());
            else if (r.aggregate_name == "median")
                t.median = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time of a benchmark by its full name (with arguments, "BM_Destroy/10000"), or 0 if it did not run.
    double Median(const std::string& name) const {
        auto it = times_.find(name);
        if (it == times_.end()) return 0;
        if (it->second.median > 0) return it->second.median;
        std::vector<double> v = it->second.runs;
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    // Prints "label: a / b = r x (goal)" when both ran; returns the ratio or 0.
    double PrintRatio(const char* label, const std::string& a, const std::string& b, const char* goal = "") const {
        double ta = Median(a), tb = Median(b);
        if (ta <= 0 || tb <= 0) return 0;
        std::printf("%s: %s / %s = %.3fx%s%s\n", label, a.c_str(), b.c_str(), ta / tb, *goal ? "  goal " : "", goal);
        return ta / tb;
    }

private:
    struct Times {
        std::vector<double> runs;
        double median = 0;
    };
    std::map<std::string, Times> times_;
};

}  // namespace bench
