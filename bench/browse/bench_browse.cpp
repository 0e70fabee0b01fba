// The extended browse and the record browse against a list view in report mode over the same
// 100,000 rows (run under wine64 + Xvfb): in an 800 x 600 window, 200 page-downs, the end, the
// top and a thumb at mid bar in each browse, and 200 page-downs in a SysListView32 with owner
// data whose rows are read through the engine. Prints the times and the ratios against the
// goal (browse / list view <= 3). Then the record browse scoped to 10,000 codes against the
// same browse unscoped, the same moves in each (goal: scoped / unscoped <= 2).
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>

#include "bench/grid/listviewbench.h"
#include "grid/gridlib.h"
#include "source/win.h"

namespace {

using namespace gridtest;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 200;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The moves of the bench in one browse's window: the pages, the end, the top, the mid thumb.
double walk(HWND h) {
    SetFocus(h);
    benchPump();
    const auto t = Clock::now();
    for (int i = 0; i < kPages; ++i) benchPress(h, VK_NEXT);
    benchPress(h, VK_END);
    benchPress(h, VK_HOME);
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_VERT, &si);
    SendMessageW(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (si.nMin + si.nMax) / 2), 0);
    UpdateWindow(h);
    return msSince(t);
}

Value browseWindow(const char* title) {
    Value window = picturetest::newShownWindow(title);
    MoveWindow(hwnd(window), 0, 0, 800, 600, TRUE);
    return window;
}

double extendedBrowse() {
    Value window = browseWindow("Extendida");
    std::vector<Value> args(39);
    args[0] = window, args[3] = num(780), args[4] = num(560), args[17] = text("EMP"), args[21] = yes();
    const Value brw = rt::runtime().call("XBROWSENEW", std::span<const Value>(args));
    const double ms = walk(hwnd(brw));
    send(window, "End");
    return ms;
}

// The record browse, scoped to CODE from..to when `from` is given.
double recordBrowse(const char* from = nullptr, const char* to = nullptr) {
    Value window = browseWindow("Registros");
    std::vector<Value> args(27);
    args[2] = num(780), args[3] = num(560), args[7] = window, args[20] = text("EMP"), args[21] = yes();
    if (from) args[8] = text("CODE"), args[9] = text(from), args[10] = text(to);
    const Value brw = sendArgs(call("TWBROWSE"), "New", args);
    const double ms = walk(hwnd(brw));
    send(window, "End");
    return ms;
}

}  // namespace

int main() {
    startBenchLibraries();
    openStaff();
    const double extended = extendedBrowse();
    call("DBGOTOP");
    const double record = recordBrowse();
    call("DBGOTOP");
    const double list = listViewPageDowns(kPages);
    call("DBGOTOP");
    const double scoped = recordBrowse(codeOf(1).c_str(), codeOf(10000).c_str());
    call("DBGOTOP");
    const double unscoped = recordBrowse();
    std::printf("TXBrowse 200 page-downs, end, top, thumb:  %8.1f ms\n", extended);
    std::printf("TWBrowse 200 page-downs, end, top, thumb:  %8.1f ms\n", record);
    std::printf("list view 200 page-downs:                  %8.1f ms\n", list);
    std::printf("TXBrowse / list view:                      %8.2f (goal <= 3)\n", extended / std::max(list, 0.001));
    std::printf("TWBrowse / list view:                      %8.2f (goal <= 3)\n", record / std::max(list, 0.001));
    std::printf("TWBrowse scoped to 10,000 rows:            %8.1f ms\n", scoped);
    std::printf("TWBrowse unscoped:                         %8.1f ms\n", unscoped);
    std::printf("scoped / unscoped:                         %8.2f (goal <= 2)\n", scoped / std::max(unscoped, 0.001));
    call("DBCLOSEALL");
    return 0;
}
