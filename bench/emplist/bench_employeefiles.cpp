// The employee file window over 10,000 employees against the same window over 300 (run under
// wine64 + Xvfb by hand): each run opens the window (DATOSEMPL), goes to the last row
// (Ctrl+PgDn), searches a surname (PANTBUSC), shows "Liquidados" and closes it, five times per
// company, with deleted rows hidden as the program runs. Prints both medians, each step's time
// and table reads (a view that hides rows is walked record by record to draw it), and their
// ratio (goal: the large company within 2x the small).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tabledefs.h"
#include "grid/gridlib.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/tables/counters.h"
#include "source/base/objdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int kLarge = 10000, kSmall = 300;
constexpr int kRuns = 5;
constexpr const char* kSurnames[] = {"GARCIA", "RODRIGUEZ", "MARTINEZ", "LOPEZ", "GONZALEZ", "PEREZ", "SANCHEZ", "RAMIREZ"};

using rt::lib::text;
using rt::lib::call;

// The window's tables in `folder` with their index files; `employees` rows, every 50th settled.
void makeCompany(const std::string& folder, int employees) {
    std::filesystem::create_directories(folder);
    for (const char* file : {"NMCTATRA.DBF", "NMFAMI.DBF", "NMCAMTRA.DBF"}) {
        const app::tables::TableDef* def = app::tables::findTable(file);
        const std::string path = folder + "\\" + file;
        call("DBCREATE", {text(path), app::tables::structureOf(*def)});
        call("DBUSEAREA", {Value::logical(true), Value(), text(path), text("T"), Value::logical(false)});
        if (std::string(file) == "NMCTATRA.DBF") {
            app::Table t = app::Table::current();
            char code[16];
            for (int i = 1; i <= employees; ++i) {
                t.append();
                std::snprintf(code, sizeof code, "E%06d", i);
                t.put("CODTRA", text(code));
                t.put("APELLIDO", text(kSurnames[i % 8]));
                t.put("NOMBRE", text("EMPLEADO"));
                t.put("CEDULA", text(std::to_string(79000000 + i)));
                t.put("DEPTO", text(i % 2 ? "VENTAS" : "OPERACIONES"));
                t.put("COND_EMP", text(i % 50 == 0 ? "L" : "A"));
            }
        }
        for (const app::tables::Tag& tag : def->tags) call("ORDCREATE", {text(folder + "\\" + tag.bag), text(tag.name), text(tag.key)});
        call("DBCLOSEAREA");
    }
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

Value employeeWindow() {
    Value found = call("EXISTEWIND", {text(app::payroll::kEmployeeFilesTitle)});
    return found.arr()->items[0].asLogical() ? found.arr()->items[1] : Value();
}

// The window's "Ver: " combo: the rightmost combo box of its bar.
HWND viewCombo(HWND bar) {
    HWND best = nullptr;
    LONG right = -1;
    for (HWND h = GetWindow(bar, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32];
        GetClassNameW(h, cls, 32);
        RECT r{};
        GetWindowRect(h, &r);
        if (_wcsicmp(cls, L"ComboBox") == 0 && r.left > right) right = r.left, best = h;
    }
    return best;
}

// The milliseconds and the table engine's positional reads of one run's steps: open, last
// row, surname, "Liquidados"; and the time of all four.
struct Steps {
    double step[4]{};
    double reads[4]{};
    double total() const { return step[0] + step[1] + step[2] + step[3]; }
};

Steps oneRun(const std::string& company) {
    app::setPublic("G_CAMINO", text(company + "\\"));
    app::setTablePaths();
    Steps t;
    auto start = Clock::now();
    uint64_t readsBefore = rt::tables::engineCounters().reads;
    auto lap = [&](int i) {
        const auto now = Clock::now();
        t.step[i] = std::chrono::duration<double, std::milli>(now - start).count();
        t.reads[i] = static_cast<double>(rt::tables::engineCounters().reads - readsBefore);
        start = now;
        readsBefore = rt::tables::engineCounters().reads;
    };
    call("DATOSEMPL");
    pump();
    Value child = employeeWindow();
    HWND grid = win::windowOf(win::getData(child, win::WindowData::oClient));
    HWND bar = win::windowOf(win::getData(child, win::WindowData::oTop));
    UpdateWindow(grid);
    lap(0);
    // The last row.
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    SendMessageW(grid, WM_KEYDOWN, VK_NEXT, 0);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    UpdateWindow(grid);
    lap(1);
    // A surname, then the code order back and the list shown there.
    app::Table::byAlias("NMCTATRA").select();
    call("PANTBUSC", {text("RAMIREZ"), Value::integer(2)});
    app::Table::byAlias("NMCTATRA").order(1);
    rt::send(win::getData(child, win::WindowData::oClient), "Refresh", {Value::logical(true)});
    UpdateWindow(grid);
    lap(2);
    // "Liquidados".
    HWND view = viewCombo(bar);
    SendMessageW(view, CB_SETCURSEL, 2, 0);
    SendMessageW(GetParent(view), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view), CBN_SELCHANGE), reinterpret_cast<LPARAM>(view));
    UpdateWindow(grid);
    pump();
    lap(3);
    rt::send(child, "End");
    pump();
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    rt::runtime().settings.deleted = true;   // deleted rows hidden, as the program runs
    win::registerWindowLibrary();
    win::registerGridLibrary();
    app::registerShellFunctions();
    app::payroll::registerPayrollDateFunctions();
    app::payroll::registerPayrollEngineFunctions();
    app::novelties::registerNoveltyEngineFunctions();
    app::ui::installScreens();
    call("SETRESOURCES", {text("RORER.DLL")});
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_employeefiles";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    app::declareAccessBookkeeping();
    makeCompany("GRANDE", kLarge);
    makeCompany("PEQUENA", kSmall);
    std::vector<Value> args(17);
    args[2] = Value::integer(700), args[3] = Value::integer(1020), args[16] = Value::logical(true);
    Value frame = rt::send(call("TMDIFRAME"), "New", std::span<const Value>(args));
    app::setPublic("OWIN", frame);
    ShowWindow(win::windowOf(frame), SW_SHOW);
    std::vector<Steps> large, small;
    for (int i = 0; i < kRuns; ++i) {
        large.push_back(oneRun("GRANDE"));
        small.push_back(oneRun("PEQUENA"));
    }
    auto medianOf = [](const std::vector<Steps>& runs, int step, bool reads = false) {
        std::vector<double> v;
        for (const Steps& r : runs) v.push_back(step < 0 ? r.total() : reads ? r.reads[step] : r.step[step]);
        return median(v);
    };
    const double l = medianOf(large, -1), s = medianOf(small, -1);
    std::printf("employee window over %d employees (open, last row, surname, Liquidados): %.1f ms (median of %d)\n", kLarge,
                l, kRuns);
    std::printf("the same over %d employees: %.1f ms\n", kSmall, s);
    const char* names[] = {"open", "last row", "surname", "Liquidados"};
    std::printf("  %-10s %10s %10s %12s %12s\n", "step", "large ms", "small ms", "large reads", "small reads");
    for (int i = 0; i < 4; ++i)
        std::printf("  %-10s %10.1f %10.1f %12.0f %12.0f\n", names[i], medianOf(large, i), medianOf(small, i),
                    medianOf(large, i, true), medianOf(small, i, true));
    std::printf("ratio %d / %d: %.2f (goal <= 2.00)\n", kLarge, kSmall, s > 0 ? l / s : 0.0);
    DestroyWindow(win::windowOf(frame));
    app::Table::closeAll();
    return 0;
}
