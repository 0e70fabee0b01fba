// What every bench prints beside its figures: the host's load average at the start and, over
// several runs, each figure's median with its minimum and maximum.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double median = 0, min = 0, max = 0;
};

// The median of an even count is the mean of the two middle runs.
inline Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mid = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {mid, v.front(), v.back()};
}

// Read through wine's view of the root folder when run under it; "?" where there is none.
inline std::string loadAverage() {
    for (const char* path : {"Z:\\proc\\loadavg", "/proc/loadavg"}) {
        std::ifstream in(path);
        std::string one, five, fifteen;
        if (in >> one >> five >> fifteen) return one + " " + five + " " + fifteen;
    }
    return "?";
}

// The one-minute figure of it, negative where there is none.
inline double oneMinuteLoad() {
    const std::string all = loadAverage();
    return all == "?" ? -1 : std::atof(all.c_str());
}

// The run count from the first argument (default 5); 0 when it is not a whole number from 1 up.
inline int runsArgument(int argc, char** argv, int fallback = 5) {
    if (argc < 2) return fallback;
    char* end = nullptr;
    long n = std::strtol(argv[1], &end, 10);
    return (end && *end == '\0' && n >= 1 && n <= 1000) ? static_cast<int>(n) : 0;
}

inline void printSpread(const char* label, const Spread& s, const char* unit = "ms") {
    std::printf("%-28s median %9.1f %s  min %9.1f  max %9.1f\n", label, s.median, unit, s.min, s.max);
}

}  // namespace bench
