// BROWSAUX1 over 10,000 employees against a plain grid over the same table (run under wine64 +
// Xvfb): each opened, moved to the last row (Ctrl+PgDn) and left, five times. Prints both
// medians and their ratio (goal: BROWSAUX1 within 2x the plain grid).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/recordpick.h"
#include "runtime/lib/values.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "grid/gridlib.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/kit/dialog.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int kEmployees = 10000;
// Odd, so that the median is a run's own time: index 5 / 2 = 2, the third of five.
constexpr int kRuns = 5;

using rt::lib::text;
using rt::lib::num;

void makeEmployees() {
    auto field = [](const char* n, const char* t, int len) { return Value::array({text(n), text(t), num(len), num(0)}); };
    app::Table::create("BENCHEMP", Value::array({field("CODIGO", "C", 6), field("NOMBRE", "C", 30)}));
    app::Table::open("BENCHEMP", "BENCHEMP", false, app::Table::OpenIn::FreeArea);
    app::Table t = app::Table::current();
    // Six digits and the terminator fit in 8 bytes. The leading zeros make text order follow
    // number order: 000002 comes before 000010.
    char code[8];
    for (int i = 1; i <= kEmployees; ++i) {
        t.append();
        std::snprintf(code, sizeof code, "%06d", i);
        t.put("CODIGO", text(code));
        t.put("NOMBRE", text(std::string("EMPLEADO ") + code));
    }
    // Made once the rows are in, so the appends have no order to keep up.
    t.createOrder("BENCHEMP.CDX", "CODIGO", "CODIGO");
    t.close();
    app::Table::open("BENCHEMP", "BENCHEMP", true, app::Table::OpenIn::FreeArea);
    app::Table::current().addOrders("BENCHEMP.CDX");
}

// The timer's job: once a dialog with a grid shows, Ctrl+PgDn in the grid, the time noted,
// Escape. One job at a time.
struct Job {
    Clock::time_point start;
    // Stays 0 if the dialog closes before tick() has found its grid.
    double ms = 0;
    bool done = false;
};
// Points at a local of timed() while a dialog runs and is null between runs. The timer's callback
// comes through this thread's message loop, so no lock is needed.
Job* job = nullptr;

// Takes the first direct child that is neither a button nor a static text, and gives null when
// there is none. Another kind of control placed ahead of the grid would be taken for it.
HWND gridIn(HWND dialog) {
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        if (std::wstring(cls) != L"Button" && std::wstring(cls) != L"Static") return h;
    }
    return nullptr;
}

// Polls: it returns at once until the active window has a visible grid, then does the job a single
// time.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!job || job->done) return;
    HWND dialog = GetActiveWindow();
    HWND grid = dialog ? gridIn(dialog) : nullptr;
    if (!grid || !IsWindowVisible(grid)) return;
    BYTE state[256]{};
    GetKeyboardState(state);
    // WM_KEYDOWN carries no Ctrl state, so it is set in the thread's keyboard state for the length
    // of the send and cleared afterwards, or later keys would still look held with Ctrl.
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    SendMessageW(grid, WM_KEYDOWN, VK_NEXT, 0);
    // Paints now, so that the time includes drawing the last rows.
    UpdateWindow(grid);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    job->ms = std::chrono::duration<double, std::milli>(Clock::now() - job->start).count();
    job->done = true;
    // Posted, not sent, so the dialog closes after this callback has returned; the time is already
    // taken, so closing is not in it.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

double timed(const std::function<void()>& open) {
    Job j{Clock::now()};
    job = &j;
    // Blocks until the dialog is closed, which keeps j alive for as long as tick() can reach it
    // through job.
    open();
    job = nullptr;
    return j.ms;
}

// Sorts its own copy. The list must not be empty; with an even count it gives the upper of the two
// middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void plainGrid() {
    namespace kit = win::kit;
    kit::Dialog d = kit::Dialog::inMemory("Grid", 509, 218);
    // Captures d by reference, which holds because runModal() below ends before d goes out of
    // scope.
    d.onInit([&] {
        std::vector<Value> args(29);
        args[0] = num(5);
        args[1] = num(6);
        args[2] = num(390);
        args[3] = num(206);
        args[7] = d.object();
        args[19] = text("BENCHEMP");
        args[20] = Value::logical(true);
        Value grid = rt::send(rt::runtime().call("TSBROWSE"), "New", std::span<const Value>(args));
        // Each field name serves as the column's first argument and as the source of the block
        // compiled for it.
        for (const char* e : {"CODIGO", "NOMBRE"})
            rt::send(grid, "AddColumn", {rt::send(rt::runtime().call("TSCOLUMN"), "New", {text(e), rt::compileBlock(e)})});
        return true;
    });
    d.runModal();
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    app::registerRecordPickFunctions();
    app::ui::installScreens();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_browsaux1";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The table and its index are named without a folder, so they land in this freshly emptied
    // one.
    std::filesystem::current_path(dir);
    makeEmployees();
    // With no window, the timer's ticks reach tick() when a message loop dispatches them, here the
    // dialogs' own. One timer serves all the runs; both sides bear the same wait of up to about 10
    // ms.
    SetTimer(nullptr, 0, 10, tick);
    std::vector<double> pick, grid;
    for (int i = 0; i < kRuns; ++i) {
        // The key press may leave the table on its last row, so each side is put back at the top
        // before its clock starts.
        app::Table::current().goTop();
        pick.push_back(timed([] { app::browseAux1({text(""), {"CODIGO", "NOMBRE"}, {"Codigo", "Nombre"}, "Trabajador"}); }));
        app::Table::current().goTop();
        grid.push_back(timed(plainGrid));
    }
    double p = median(pick), g = median(grid);
    std::printf("BROWSAUX1 over %d employees, opened and at the last row: %.1f ms (median of %d)\n", kEmployees, p, kRuns);
    std::printf("plain grid over the same table, opened and at the last row: %.1f ms\n", g);
    std::printf("ratio BROWSAUX1 / grid: %.2f (goal <= 2.00)\n", g > 0 ? p / g : 0.0);
    app::Table::closeAll();
    return 0;
}
