// What the table benchmarks print around their figures: the load average when they start (a
// busy machine makes every time noise) and, over several runs, each figure's median with its
// minimum and maximum.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The one-minute load average, or a negative number where the system does not tell it.
inline double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    if (in >> load) return load;
    return -1;
}

inline void printLoadAverage() {
    const double load = loadAverage();
    if (load < 0)
        std::printf("load average at start: unknown\n");
    else
        std::printf("load average at start: %.2f%s\n", load, load < 0.5 ? "" : " (busy machine: times are noise)");
}

// One figure over the runs: median, minimum, maximum.
struct Spread {
    double median = 0, min = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mid = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {mid, v.front(), v.back()};
}

// "  ours        1.234 s  (min 1.200, max 1.300)" or, for one run, the figure alone.
inline void printFigure(const char* label, const std::vector<double>& runs, const char* unit) {
    const Spread s = spreadOf(runs);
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
