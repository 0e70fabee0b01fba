// Record numbers kept as runs of consecutive numbers: the rows of one period lie side by side
// in the history, so a handful of runs stands for many thousand rows (and sorting them is
// sorting the runs).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace app::payroll {

class RecordRuns {
public:
    void add(int64_t rec) {
        if (!runs_.empty() && rec == runs_.back().last + 1) {
            runs_.back().last = rec;
            return;
        }
        if (!runs_.empty() && rec <= runs_.back().last) ordered_ = false;
        runs_.push_back({rec, rec});
    }

    // In ascending order, each number once.
    void sort() {
        if (ordered_) return;
        std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
        std::vector<Run> merged;
        for (const Run& r : runs_) {
            if (!merged.empty() && r.first <= merged.back().last + 1) merged.back().last = std::max(merged.back().last, r.last);
            else merged.push_back(r);
        }
        runs_ = std::move(merged);
        ordered_ = true;
    }

    // After sort().
    bool contains(int64_t rec) const {
        auto it = std::upper_bound(runs_.begin(), runs_.end(), rec, [](int64_t n, const Run& r) { return n < r.first; });
        return it != runs_.begin() && rec <= std::prev(it)->last;
    }

    // fn(rec) for every number in order, until it answers false; false then.
    template <class Fn>
    bool forEach(Fn&& fn) const {
        for (const Run& r : runs_)
            for (int64_t rec = r.first; rec <= r.last; ++rec)
                if (!fn(rec)) return false;
        return true;
    }

    bool empty() const { return runs_.empty(); }
    size_t runCount() const { return runs_.size(); }

private:
    struct Run {
        int64_t first, last;
    };
    std::vector<Run> runs_;
    bool ordered_ = true;
};

}  // namespace app::payroll
