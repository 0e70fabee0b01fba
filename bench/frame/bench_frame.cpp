// From the call of INICIAL to the main window on screen (frame, menu of the demo's menu table,
// toolbar of twelve owner-drawn buttons, message bar) against a window-only program that
// builds the same pieces with bare Win32 calls, in one run; prints both medians and their
// ratio, with the minimum and maximum of each side, and the median time of each step of
// INICIAL. One command builds and runs it under wine64 + Xvfb: bench/frame/run.sh [RUNS].
//   bench_frame [RUNS] [--shot FILE] [--messages]
//     RUNS: default 5; run in an empty scratch folder. FILE: the screen after the first start,
//     as PNG, untimed. --messages: also counts, step by step of the last run, the messages the
//     windows of the thread were sent and took from the queue.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/demo/demo.h"
#include "bench/frame/callgrindrequests.h"
#include "bench/runstats.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startsteps.h"
#include "grid/gridlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "source/base/objdata.h"
#include "source/win.h"
#include "source/winapi/screencapture.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

using bench::loadAverage;
using bench::spread;
using bench::Spread;

// The messages of the thread, by number, as the hooks see them, and the time the window
// procedures spent on the sent ones less the time of the messages they sent in turn; cleared
// by each step.
struct MessageCount {
    int seen = 0;
    double ownMs = 0;
};
std::map<UINT, MessageCount> messagesSeen;
bool countMessages = false;

struct OpenMessage {
    UINT message;
    Clock::time_point start;
    double nestedMs;
};
std::vector<OpenMessage> openMessages;

LRESULT CALLBACK sentMessage(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION) {
        UINT m = reinterpret_cast<const CWPSTRUCT*>(l)->message;
        ++messagesSeen[m].seen;
        openMessages.push_back({m, Clock::now(), 0});
    }
    return CallNextHookEx(nullptr, code, w, l);
}

LRESULT CALLBACK sentMessageDone(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION && !openMessages.empty()) {
        OpenMessage done = openMessages.back();
        openMessages.pop_back();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - done.start).count();
        messagesSeen[done.message].ownMs += ms - done.nestedMs;
        if (!openMessages.empty()) openMessages.back().nestedMs += ms;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

LRESULT CALLBACK queuedMessage(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION && w == PM_REMOVE) ++messagesSeen[reinterpret_cast<const MSG*>(l)->message].seen;
    return CallNextHookEx(nullptr, code, w, l);
}

const char* messageName(UINT m) {
    static const std::map<UINT, const char*> names{
        {WM_NCCALCSIZE, "NCCALCSIZE"},   {WM_NCPAINT, "NCPAINT"},         {WM_NCACTIVATE, "NCACTIVATE"},
        {WM_PAINT, "PAINT"},             {WM_ERASEBKGND, "ERASEBKGND"},   {WM_SIZE, "SIZE"},
        {WM_MOVE, "MOVE"},               {WM_WINDOWPOSCHANGING, "POSCHANGING"}, {WM_WINDOWPOSCHANGED, "POSCHANGED"},
        {WM_GETMINMAXINFO, "GETMINMAXINFO"}, {WM_MEASUREITEM, "MEASUREITEM"}, {WM_DRAWITEM, "DRAWITEM"},
        {WM_CTLCOLORSTATIC, "CTLCOLORSTATIC"}, {WM_CTLCOLORBTN, "CTLCOLORBTN"}, {WM_SETFONT, "SETFONT"},
        {WM_GETTEXT, "GETTEXT"},         {WM_SETTEXT, "SETTEXT"},         {WM_SHOWWINDOW, "SHOWWINDOW"},
        {WM_ACTIVATE, "ACTIVATE"},       {WM_SETFOCUS, "SETFOCUS"},       {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_TIMER, "TIMER"},             {WM_NOTIFY, "NOTIFY"},           {WM_COMMAND, "COMMAND"},
        {WM_NCCREATE, "NCCREATE"},       {WM_CREATE, "CREATE"},           {WM_PARENTNOTIFY, "PARENTNOTIFY"},
        {WM_GETICON, "GETICON"},         {WM_SETICON, "SETICON"},         {WM_SYNCPAINT, "SYNCPAINT"},
        {WM_INITMENU, "INITMENU"},       {WM_MDIACTIVATE, "MDIACTIVATE"}, {WM_CHILDACTIVATE, "CHILDACTIVATE"},
        {WM_NCHITTEST, "NCHITTEST"},     {WM_SETCURSOR, "SETCURSOR"},     {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_ACTIVATEAPP, "ACTIVATEAPP"}, {WM_STYLECHANGING, "STYLECHANGING"}, {WM_STYLECHANGED, "STYLECHANGED"},
        {WM_GETOBJECT, "GETOBJECT"},     {WM_IME_SETCONTEXT, "IME_SETCONTEXT"}, {WM_IME_NOTIFY, "IME_NOTIFY"},
    };
    auto it = names.find(m);
    return it == names.end() ? nullptr : it->second;
}

// The instruction counts' mark of the end of the timed span: what comes after it is not
// counted in INICIAL's total (instructions_per_step.py).
constexpr const char* kFrameShown = "company choice asked";

Clock::time_point started;
double shownAfter = 0;
std::string screenshotFile;   // --shot FILE: the screen as the first run leaves it, as PNG

// The time of each step of INICIAL in one run, in the order the steps end.
class StepTimes : public app::StartStepListener {
public:
    void startRun() {
        OutputDebugStringA("start of INICIAL");
        bench::callgrind::zeroCounts();
        last = Clock::now();
        run.clear();
        runMessages.clear();
        messagesSeen.clear();
    }
    // Also handed to the debugger's output, so that a run under WINEDEBUG=+relay shows where
    // each step ends among the calls into the system.
    void stepDone(const char* step) override {
        bench::callgrind::dumpCounts(step);
        OutputDebugStringA(step);
        Clock::time_point now = Clock::now();
        run.emplace_back(step, std::chrono::duration<double, std::milli>(now - last).count());
        runMessages.emplace_back(step, std::exchange(messagesSeen, {}));
        last = Clock::now();   // the copy of the counts is not the next step's
    }
    void endRun() {
        for (const auto& [step, ms] : run) {
            if (!times.count(step)) order.push_back(step);
            times[step].push_back(ms);
        }
        lastMessages = runMessages;
    }
    // The window-only program's messages, printed after the steps for comparison.
    void plainMessages(std::map<UINT, MessageCount> counts) { lastPlain = std::move(counts); }
    void clear() {
        order.clear();
        times.clear();
    }
    void print() const {
        std::printf("steps of INICIAL (median, min, max ms):\n");
        for (const std::string& step : order) {
            Spread s = spread(times.at(step));
            std::printf("  %-22s %8.1f %8.1f %8.1f\n", step.c_str(), s.median, s.min, s.max);
        }
        if (!countMessages) return;
        std::printf("messages per step of INICIAL (last run; sent and queued; most time in the window procedures first:\n"
                    "  name count/ms, the ms not counting the messages sent meanwhile):\n");
        std::vector<std::pair<std::string, std::map<UINT, MessageCount>>> shown = lastMessages;
        shown.emplace_back("window-only program", lastPlain);
        for (const auto& [step, counts] : shown) {
            std::vector<std::pair<MessageCount, UINT>> byTime;
            int total = 0;
            double totalMs = 0;
            for (const auto& [m, c] : counts) byTime.emplace_back(c, m), total += c.seen, totalMs += c.ownMs;
            std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) {
                return a.first.ownMs != b.first.ownMs ? a.first.ownMs > b.first.ownMs : a.first.seen > b.first.seen;
            });
            std::string top;
            for (size_t i = 0; i < byTime.size() && i < 10; ++i) {
                const char* name = messageName(byTime[i].second);
                char buf[64];
                if (name) std::snprintf(buf, sizeof buf, " %s %d/%.1f", name, byTime[i].first.seen, byTime[i].first.ownMs);
                else std::snprintf(buf, sizeof buf, " 0x%04X %d/%.1f", byTime[i].second, byTime[i].first.seen, byTime[i].first.ownMs);
                top += buf;
            }
            std::printf("  %-22s %4d/%5.1f:%s\n", step.c_str(), total, totalMs, top.c_str());
        }
    }

private:
    Clock::time_point last;
    std::vector<std::pair<std::string, double>> run;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::vector<std::pair<std::string, std::map<UINT, MessageCount>>> runMessages, lastMessages;
    std::map<UINT, MessageCount> lastPlain;
};

// Stands in for the company choice the frame's initialisation asks: the frame is on screen
// by then, so the time is taken and the frame closed (the console port answers "Si").
Value frameShown(rt::Frame&) {
    shownAfter = msSince(started);
    bench::callgrind::dumpCounts(kFrameShown);
    if (!screenshotFile.empty()) {
        // Whatever is still to paint is painted, and the display catches up, before the shot.
        for (Clock::time_point t0 = Clock::now(); msSince(t0) < 1500;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (!win::savePng(win::captureScreen(screen), screenshotFile)) std::printf("screenshot: %s not written\n", screenshotFile.c_str());
        screenshotFile.clear();
    }
    PostMessageW(win::windowOf(app::var("OWIN")), WM_CLOSE, 0, 0);
    return Value();
}

double ourFrame(StepTimes& steps) {
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});   // INICIAL gives it back at the end
    steps.startRun();
    started = Clock::now();
    rt::runtime().call("INICIAL");
    steps.endRun();
    return shownAfter;
}

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(h, m, w, l);
}

// The same pieces with bare calls: a menu bar of five drop-downs of eight items, a frame with
// an MDI client, a bar of twelve buttons and a status line, shown maximised and painted.
double plainFrame(StepTimes& steps) {
    messagesSeen.clear();
    bench::callgrind::zeroCounts();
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
    bench::callgrind::dumpCounts("window-only program");
    steps.plainMessages(std::exchange(messagesSeen, {}));
    DestroyWindow(w);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shot" && i + 1 < argc) screenshotFile = argv[++i];
        else if (a == "--messages") countMessages = true;
        else runs = std::atoi(a.c_str());
    }
    if (runs < 1) {
        std::printf("usage: bench_frame [RUNS] [--shot FILE] [--messages]   (RUNS >= 1, default 5)\n");
        return 2;
    }
    std::printf("load average at start: %s\n", loadAverage().c_str());
    std::fflush(stdout);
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
    auto stepTimes = std::make_unique<StepTimes>();
    StepTimes& steps = *stepTimes;
    app::ui::installScreen<app::StartStepListener>(std::move(stepTimes));
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchPlainFrame";
    RegisterClassW(&wc);
    if (countMessages) {   // the hooks cost a little on both sides alike
        SetWindowsHookExW(WH_CALLWNDPROC, sentMessage, nullptr, GetCurrentThreadId());
        SetWindowsHookExW(WH_CALLWNDPROCRET, sentMessageDone, nullptr, GetCurrentThreadId());
        SetWindowsHookExW(WH_GETMESSAGE, queuedMessage, nullptr, GetCurrentThreadId());
    }
    std::vector<double> ours, plain;
    if (!screenshotFile.empty()) {   // the shot's run is not timed
        ourFrame(steps);
        steps.clear();
    }
    for (int i = 0; i < runs; ++i) {
        ours.push_back(ourFrame(steps));
        plain.push_back(plainFrame(steps));
    }
    Spread a = spread(ours), b = spread(plain);
    steps.print();
    std::printf("INICIAL      median %7.1f ms  min %7.1f  max %7.1f\n", a.median, a.min, a.max);
    std::printf("window-only  median %7.1f ms  min %7.1f  max %7.1f\n", b.median, b.min, b.max);
    std::printf("start to main window (%d runs): ratio of medians %.2f (goal <= 1.5)\n", runs, b.median > 0 ? a.median / b.median : 0.0);
    return 0;
}
