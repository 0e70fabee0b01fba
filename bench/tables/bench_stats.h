// What the table benchmarks print around their figures: the load average when they start (a
// busy machine makes every time noise) and, over several runs, each figure's median with its
// minimum and maximum.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bench/runstats.h"

namespace bench {

inline void printLoadAverage() {
    const double load = oneMinuteLoad();
    if (load < 0)
        std::printf("load average at start: unknown\n");
    else
        std::printf("load average at start: %.2f%s\n", load, load < 0.5 ? "" : " (busy machine: times are noise)");
}

// "  ours        1.234 s  (min 1.200, max 1.300)" or, for one run, the figure alone.
inline void printFigure(const char* label, const std::vector<double>& runs, const char* unit) {
    const Spread s = spread(runs);
    if (runs.size() > 1)
        std::printf("  %-18s %8.3f%s  (min %.3f, max %.3f, median of %zu)\n", label, s.median, unit, s.min, s.max,
                    runs.size());
    else
        std::printf("  %-18s %8.3f%s\n", label, s.median, unit);
}

// Ratios taken run by run, so a median ratio comes from times measured side by side.
inline std::vector<double> ratios(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    std::vector<double> r;
    for (size_t i = 0; i < numerators.size() && i < denominators.size(); ++i)
        r.push_back(denominators[i] > 0 ? numerators[i] / denominators[i] : 0);
    return r;
}

}  // namespace bench
