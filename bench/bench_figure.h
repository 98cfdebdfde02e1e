#pragma once

#include <cstdio>
#include <string>

namespace qb::bench {

// One row of the table scripts/bench ends with: a figure measured in this run, the
// baseline measured beside it, their ratio and the budget the ratio must keep. Rows
// start with "figure|" so the script can pick them out of the benchmark's own output.
inline void printFigure(const std::string& figure, const std::string& value,
                        const std::string& baseline, double ratio, const std::string& budget) {
    std::printf("figure|%s|%s|%s|%.2f|%s\n", figure.c_str(), value.c_str(), baseline.c_str(), ratio,
                budget.c_str());
}

inline std::string milliseconds(double seconds) {
    return std::to_string(static_cast<long>(seconds * 1000 + 0.5)) + " ms";
}

inline std::string megabytes(double mb) {
    return std::to_string(static_cast<long>(mb + 0.5)) + " MB";
}

}  // namespace qb::bench
