// The reference of the browse benches: a SysListView32 in report mode with owner data over the
// staff table's CODE order (gridtests.h), its rows read through the engine, paged down in an
// 800 x 600 window. Run under wine64 + Xvfb.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <string>

#include "grid/gridlib.h"
#include "source/win.h"
#include "tests/gui/gridtests.h"

namespace gridtest {

// The run-time, the window and grid libraries, four-digit years and the list view's class.
inline void startBenchLibraries() {
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    rt::runtime().settings.century = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
}

inline void benchPump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// A key sent to the window (Ctrl held when asked), then its painting.
inline void benchPress(HWND h, UINT vk, bool ctrl = false) {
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
inline std::string cellText(int row, int col) {
    call("ORDKEYGOTO", {num(row + 1)});
    Value v = call("FIELDGET", {num(col + 1)});
    return call("CVALTOCHAR", {v}).str();
}

inline LRESULT CALLBACK listParent(HWND h, UINT msg, WPARAM w, LPARAM l) {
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

inline double listViewPageDowns(int pages) {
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
    benchPump();
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < pages; ++i) benchPress(list, VK_NEXT);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    DestroyWindow(parent);
    return ms;
}

}  // namespace gridtest
