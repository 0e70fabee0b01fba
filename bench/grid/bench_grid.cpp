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
#include "source/wincore.h"
#include "tests/gui/gridtests.h"

namespace {

using namespace gridtest;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void press(HWND h, UINT vk, bool ctrl = false) {
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(h, WM_KEYDOWN, vk, 0);
    UpdateWindow(h);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
}

// The list view's rows: key position i of the CODE order, read through the engine.
std::string cellText(int row, int col) {
    call("ORDKEYGOTO", {num(row + 1)});
    Value v = call("FIELDGET", {num(col + 1)});
    return call("CVALTOCHAR", {v}).str();
}

LRESULT CALLBACK listParent(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(l);
        if (info->hdr.code == LVN_GETDISPINFOA && (info->item.mask & LVIF_TEXT)) {
            std::string t = cellText(info->item.iItem, info->item.iSubItem);
            lstrcpynA(info->item.pszText, t.c_str(), info->item.cchTextMax);
            return 0;
        }
    }
    return DefWindowProcW(h, msg, w, l);
}

double listViewPageDowns() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = listParent;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchListParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"BenchListParent", L"Lista", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr, wc.hInstance, nullptr);
    HWND list = CreateWindowW(WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, 780, 560,
                              parent, nullptr, wc.hInstance, nullptr);
    for (int c = 0; c < 6; ++c) {
        LVCOLUMNA col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT;
        col.cx = 120;
        col.pszText = const_cast<char*>("col");
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&col));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, kRows, 0);
    SetFocus(list);
    pump();
    auto t = Clock::now();
    for (int i = 0; i < 1000; ++i) press(list, VK_NEXT);
    double ms = msSince(t);
    DestroyWindow(parent);
    return ms;
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    rt::runtime().settings.century = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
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
    double list = listViewPageDowns();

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
