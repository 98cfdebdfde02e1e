#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qb::bench {

// One row of the table scripts/bench ends with: a figure measured in this run, the
// baseline measured beside it, their ratio and the budget the ratio must keep. Rows
// start with "figure|" so the script can pick them out of the benchmark's own output.
inline void printFigure(const std::string& figure, const std::string& value,
                        const std::string& baseline, double ratio, const std::string& budget) {
    std::printf("figure|%s|%s|%s|%.2f|%s\n", figure.c_str(), value.c_str(), baseline.c_str(), ratio,
                budget.c_str());
}

// Whole milliseconds, but hundredths under 10 ms, so that short times keep a ratio.
inline std::string milliseconds(double seconds) {
    if (seconds >= 0.01) return std::to_string(static_cast<long>(seconds * 1000 + 0.5)) + " ms";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return text;
}

inline std::string megabytes(double mb) {
    return std::to_string(static_cast<long>(mb + 0.5)) + " MB";
}

// A figure of /proc/self/status in kilobytes ("VmHWM:", the peak resident size so far;
// "VmRSS:", the resident size now); -1 when it cannot be read.
inline long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return -1;
}

inline long peakKilobytes() {
    return statusKilobytes("VmHWM:");
}

inline long residentKilobytes() {
    return statusKilobytes("VmRSS:");
}

// Keeps each benchmark's time per iteration, by function name, so that main can print
// the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                seconds[r.run_name.function_name] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace qb::bench
