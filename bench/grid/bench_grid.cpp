// The data grid against a list view in report mode over the same 100,000 rows (run under
// wine64 + Xvfb): 1,000 page-downs, 1,000 one-row downs and 100 jumps to the end and back in
// an 800 x 600 window with 6 columns, and 1,000 page-downs in a SysListView32 with owner data
// whose rows are read through the engine. Prints the times, the ratios against the goals
// (grid / list view <= 1.1, a one-row move <= a third of a page-down) and the engine's reads
// over the jumps (goal: below the row count).
// bench_grid [RUNS] (default 5): the grid's and the list view's page-downs alternate; medians
// with minimum and maximum.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/runstats.h"
#include "grid/gridlib.h"
#include "runtime/tables/counters.h"
#include "bench/grid/listviewbench.h"
#include "source/win.h"
#include "tests/gui/gridtests.h"

namespace {

using namespace gridtest;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void pump() { benchPump(); }
void press(HWND h, UINT vk, bool ctrl = false) { benchPress(h, vk, ctrl); }

}  // namespace

int main(int argc, char** argv) {
    const int runs = bench::runsArgument(argc, argv);
    if (runs < 1) {
        std::printf("usage: bench_grid [RUNS]   (RUNS >= 1, default 5)\n");
        return 2;
    }
    std::printf("load average at start: %s\n", bench::loadAverage().c_str());
    startBenchLibraries();
    openStaff();
    Value window = picturetest::newShownWindow("Rejilla");
    MoveWindow(hwnd(window), 0, 0, 800, 600, TRUE);
    std::vector<Value> args(29);
    args[2] = num(780);
    args[3] = num(560);
    args[7] = window;
    args[19] = text("EMP");
    args[20] = yes();
    auto opening = Clock::now();
    Value grid = sendArgs(call("TSBROWSE"), "New", args);
    send(grid, "LoadFields", {yes(false)});
    send(grid, "GoTop");
    UpdateWindow(hwnd(grid));
    double openMs = msSince(opening);
    HWND g = hwnd(grid);
    SetFocus(g);
    pump();

    std::vector<double> pages, list, downs, jumps, ratios;
    uint64_t jumpReads = 0;
    for (int run = 0; run < runs; ++run) {
        press(g, VK_HOME, true);
        auto t = Clock::now();
        for (int i = 0; i < 1000; ++i) press(g, VK_NEXT);
        pages.push_back(msSince(t));
        press(g, VK_HOME, true);
        t = Clock::now();
        for (int i = 0; i < 1000; ++i) press(g, VK_DOWN);
        downs.push_back(msSince(t));
        uint64_t readsBefore = rt::tables::engineCounters().reads;
        t = Clock::now();
        for (int i = 0; i < 50; ++i) {
            press(g, VK_END, true);
            press(g, VK_HOME, true);
        }
        jumps.push_back(msSince(t));
        jumpReads = rt::tables::engineCounters().reads - readsBefore;
        list.push_back(listViewPageDowns(1000));
        SetFocus(g);
        ratios.push_back(pages.back() / std::max(list.back(), 0.001));
    }
    const bench::Spread p = bench::spread(pages), l = bench::spread(list), d = bench::spread(downs);
    std::printf("grid opened on row 1:        %8.1f ms\n", openMs);
    bench::printSpread("grid 1,000 page-downs", p);
    bench::printSpread("list view 1,000 page-downs", l);
    bench::printSpread("grid 1,000 one-row downs", d);
    bench::printSpread("grid 100 jumps end/top", bench::spread(jumps));
    std::printf("engine reads over the last run's jumps: %llu for %d rows\n", static_cast<unsigned long long>(jumpReads), kRows);
    const bench::Spread r = bench::spread(ratios);
    std::printf("grid / list view (%d runs):  %8.2f median of the runs (min %.2f max %.2f; goal <= 1.1)\n", runs,
                r.median, r.min, r.max);
    std::printf("one-row / page-down:         %8.2f (goal <= 0.33)\n", d.median / std::max(p.median, 0.001));
    std::printf("jump reads / rows:           %8.4f (goal < 1)\n", static_cast<double>(jumpReads) / kRows);
    send(window, "End");
    call("DBCLOSEALL");
    return 0;
}
