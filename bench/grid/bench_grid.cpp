// The data grid against a list view in report mode over the same 100,000 rows (run under
// wine64 + Xvfb): 1,000 page-downs, 1,000 one-row downs and 100 jumps to the end and back in
// an 800 x 600 window with 6 columns, and 1,000 page-downs in a SysListView32 with owner data
// whose rows are read through the engine. Prints the times, the ratios against the goals
// (grid / list view <= 3, a one-row move <= a third of a page-down) and the engine's reads
// over the jumps (goal: below the row count).
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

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

int main() {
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

    auto t = Clock::now();
    for (int i = 0; i < 1000; ++i) press(g, VK_NEXT);
    double pages = msSince(t);
    press(g, VK_HOME, true);
    t = Clock::now();
    for (int i = 0; i < 1000; ++i) press(g, VK_DOWN);
    double downs = msSince(t);
    uint64_t readsBefore = rt::tables::engineCounters().reads;
    t = Clock::now();
    for (int i = 0; i < 50; ++i) {
        press(g, VK_END, true);
        press(g, VK_HOME, true);
    }
    double jumps = msSince(t);
    uint64_t jumpReads = rt::tables::engineCounters().reads - readsBefore;
    double list = listViewPageDowns(1000);

    std::printf("grid opened on row 1:        %8.1f ms\n", openMs);
    std::printf("grid 1,000 page-downs:       %8.1f ms\n", pages);
    std::printf("list view 1,000 page-downs:  %8.1f ms\n", list);
    std::printf("grid 1,000 one-row downs:    %8.1f ms\n", downs);
    std::printf("grid 100 jumps end/top:      %8.1f ms, %llu engine reads for %d rows\n", jumps,
                static_cast<unsigned long long>(jumpReads), kRows);
    std::printf("grid / list view:            %8.2f (goal <= 3)\n", pages / std::max(list, 0.001));
    std::printf("one-row / page-down:         %8.2f (goal <= 0.33)\n", downs / std::max(pages, 0.001));
    std::printf("jump reads / rows:           %8.4f (goal < 1)\n", static_cast<double>(jumpReads) / kRows);
    send(window, "End");
    call("DBCLOSEALL");
    return 0;
}
