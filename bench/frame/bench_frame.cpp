// From the call of INICIAL to the main window on screen (frame, menu of the demo's menu table,
// toolbar of twelve owner-drawn buttons, message bar) against a window-only program that
// builds the same pieces with bare Win32 calls, in one run; prints both medians and their
// ratio. Run under wine64 + Xvfb by hand, in an empty scratch folder.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "grid/gridlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "source/base/objdata.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Clock::time_point started;
double shownAfter = 0;

// Stands in for the company choice the frame's initialisation asks: the frame is on screen
// by then, so the time is taken and the frame closed (the console port answers "Si").
Value frameShown(rt::Frame&) {
    shownAfter = msSince(started);
    PostMessageW(win::windowOf(app::var("OWIN")), WM_CLOSE, 0, 0);
    return Value();
}

double ourFrame() {
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});   // INICIAL gives it back at the end
    started = Clock::now();
    rt::runtime().call("INICIAL");
    return shownAfter;
}

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(h, m, w, l);
}

// The same pieces with bare calls: a menu bar of five drop-downs of eight items, a frame with
// an MDI client, a bar of twelve buttons and a status line, shown maximised and painted.
double plainFrame() {
    Clock::time_point t0 = Clock::now();
    HMENU bar = CreateMenu();
    for (int i = 0; i < 5; ++i) {
        HMENU drop = CreatePopupMenu();
        for (int j = 0; j < 8; ++j) AppendMenuW(drop, MF_STRING, static_cast<UINT_PTR>(100 + i * 10 + j), L"Opcion");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(drop), L"&Menu");
    }
    HWND w = CreateWindowExW(0, L"BenchPlainFrame", L"Marco", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr, bar,
                             GetModuleHandleW(nullptr), nullptr);
    CLIENTCREATESTRUCT ccs{GetSubMenu(bar, 4), 1};
    CreateWindowExW(0, L"MDICLIENT", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 64, 800, 500, w, nullptr,
                    GetModuleHandleW(nullptr), &ccs);
    HWND strip = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 800, 62, w, nullptr, nullptr, nullptr);
    for (int i = 0; i < 12; ++i)
        CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 9 + i * 46, 2, 44, 58, strip, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"Seleccione su opcion", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 570, 800, 23, w, nullptr, nullptr,
                    nullptr);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    UpdateWindow(w);
    double ms = msSince(t0);
    DestroyWindow(w);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return ms;
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    app::registerShellFunctions();
    app::ui::installScreens();
    std::string error;
    if (!app::demo::createProgramFolder(std::filesystem::current_path().string(), app::demo::Options{1, 0}, error)) {
        std::printf("demo folder: %s\n", error.c_str());
        return 1;
    }
    for (const char* n : {"PUBLICWIN", "AMBIENTE", "PUBLICAR"}) rt::runtime().call(n);
    app::setPublic("G_PRIOR", Value::string("1"));
    rt::runtime().symbols.bindNative("SELEEMPR", frameShown);
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchPlainFrame";
    RegisterClassW(&wc);
    std::vector<double> ours, plain;
    for (int i = 0; i < kRuns; ++i) {
        ours.push_back(ourFrame());
        plain.push_back(plainFrame());
    }
    double a = median(ours), b = median(plain);
    std::printf("start to main window (median of %d): INICIAL %.1f ms, window-only %.1f ms, ratio %.2f\n", kRuns, a, b,
                b > 0 ? a / b : 0.0);
    return 0;
}
