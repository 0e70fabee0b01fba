// Record numbers kept as runs: the numbers come back sorted, each once, and are found.
#include "app/payroll/recordruns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using app::payroll::RecordRuns;

// Lists the numbers in the order forEach visits them, repeats included; the callback answers true
// to go on to the end.
std::vector<int64_t> listed(const RecordRuns& runs) {
    std::vector<int64_t> out;
    runs.forEach([&out](int64_t rec) {
        out.push_back(rec);
        return true;
    });
    return out;
}

TEST(RecordRuns, GiveBackTheNumbersSortedEachOnce) {
    struct Case {
        const char* name;
        std::vector<int64_t> added, expected;
        size_t runs;
    };
    const Case cases[] = {
        {"none", {}, {}, 0},
        {"one run in order", {5, 6, 7, 8}, {5, 6, 7, 8}, 1},
        {"gaps make runs", {1, 2, 4, 5, 9}, {1, 2, 4, 5, 9}, 3},
        {"out of order", {9, 3, 4, 1, 2}, {1, 2, 3, 4, 9}, 2},
        {"repeated and overlapping", {4, 5, 6, 5, 6, 7, 2, 3}, {2, 3, 4, 5, 6, 7}, 1},
    };
    for (const Case& c : cases) {
        RecordRuns runs;
        for (int64_t rec : c.added) runs.add(rec);
        // Runs added out of order must also be joined: 9, 3, 4, 1, 2 ends as 1 to 4 and 9, hence
        // two runs.
        runs.sort();
        EXPECT_EQ(listed(runs), c.expected) << c.name;
        EXPECT_EQ(runs.runCount(), c.runs) << c.name;
        // Probing 0 to 10 covers the gaps and both sides of the smallest and largest numbers used,
        // 1 and 9.
        for (int64_t rec = 0; rec <= 10; ++rec) {
            bool in = std::find(c.expected.begin(), c.expected.end(), rec) != c.expected.end();
            EXPECT_EQ(runs.contains(rec), in) << c.name << " " << rec;
        }
    }
}

TEST(RecordRuns, AVisitStopsWhereItIsRefused) {
    RecordRuns runs;
    for (int64_t rec : {1, 2, 3, 7, 8}) runs.add(rec);
    std::vector<int64_t> seen;
    // The 7 is recorded before it is refused, so it appears in seen, while 8, next in the same
    // run, must not.
    EXPECT_FALSE(runs.forEach([&seen](int64_t rec) {
        seen.push_back(rec);
        return rec != 7;
    }));
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 7}));
}

}  // namespace
