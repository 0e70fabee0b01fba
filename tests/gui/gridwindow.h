// An array grid in a window for the grid's screen tests: three rows of a name, a salary and a
// logical shown as a check box, run inside a GuiScript once it has painted itself with the focus.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/canvas.h"
#include "tests/gui/harness.h"

namespace gridwindow {

using rt::Value;
using guitest::call;
using guitest::GuiScript;
using guitest::num;

constexpr int64_t kGreen = 58368, kNavy = 8388608, kWhite = 16777215, kSeleBack = 12632256;

using rt::lib::text;

// The cell editor once it has opened: the focused control of that window class (the edit field
// of the pop-up, or "ComboBox" for a list); null until then.
inline HWND focusedEdit(const wchar_t* cls = L"Edit") {
    HWND h = GetFocus();
    return h && guitest::classOf(h) == cls ? h : nullptr;
}

// An editable column over element i of the grid's current array row (a value given stores).
inline Value arrayColumn(const Value& grid, const char* heading, int i, bool bitmap = false) {
    Value block = rt::nativeBlock([grid, i](rt::Frame& f) {
        const rt::ArrayData* rows = win::getData(grid, "aArray").arr();
        const int64_t at = win::getData(grid, "nAt").asInt64();
        if (!rows || at < 1 || at > static_cast<int64_t>(rows->size())) return Value();
        Value& cell = rows->items[static_cast<size_t>(at - 1)].arr()->items[static_cast<size_t>(i - 1)];
        if (f.count() >= 1 && !f.arg(1).isNil()) cell = f.arg(1);
        return cell;
    });
    std::vector<Value> args(19);
    args[0] = text(heading), args[1] = block, args[5] = num(80), args[6] = Value::logical(bitmap), args[18] = grid;
    args[7] = Value::logical(true);
    return rt::send(call("TSCOLUMN"), "New", args);
}

// A window 400 x 300 holding a 300 x 200 array grid at (0, 0): three rows of a name, a salary
// and a logical shown as a check box; cursor black on green, headers a white-to-navy gradient.
struct GridWindow {
    Value window, grid;
    HWND hwnd = nullptr;

    GridWindow() {
        window = rt::send(call("TWINDOW"), "New", {num(2), num(2), num(25), num(60), text("Rejilla")});
        std::vector<Value> colours(15);
        colours[0] = num(0), colours[1] = num(kWhite);
        colours[3] = Value::array({num(kWhite), num(kNavy)});
        colours[4] = num(0), colours[5] = num(kGreen);
        colours[10] = num(0), colours[11] = num(kSeleBack);
        std::vector<Value> args(29);
        args[0] = num(0), args[1] = num(0), args[2] = num(300), args[3] = num(200);
        args[7] = window, args[16] = Value::array(colours), args[20] = Value::logical(true);
        args[24] = Value::logical(true);   // cell mode
        grid = rt::send(call("TSBROWSE"), "New", args);
        rt::send(grid, "SetArray", {Value::array({row("Ana", 1500, true), row("Luis & Co", 2300, false), row("Eva", 900, true)})});
        rt::send(grid, "AddColumn", {arrayColumn(grid, "Nombre", 1)});
        rt::send(grid, "AddColumn", {arrayColumn(grid, "Sueldo", 2)});
        rt::send(grid, "AddColumn", {arrayColumn(grid, "Activo", 3, true)});
        hwnd = win::toHwnd(win::getData(grid, "hWnd"));
    }
    static Value row(const char* name, int salary, bool active) {
        return Value::array({text(name), num(salary), Value::logical(active)});
    }
    int64_t data(const char* name) const { return win::getData(grid, name).asInt64(); }
    bool editing() const { return win::getData(grid, "lEditing").asLogical(); }
    bool appending() const { return win::getData(grid, "lAppendMode").asLogical(); }
    size_t rows() const { return win::getData(grid, "aArray").arr()->size(); }
    Value column(int n) const { return rt::send(grid, "GetColumn", {num(n)}); }
    // Element i of array row n.
    Value cell(int n, int i) const {
        return win::getData(grid, "aArray").arr()->items[static_cast<size_t>(n - 1)].arr()->items[static_cast<size_t>(i - 1)];
    }
    bool painted() const { return win::getData(grid, "lPainted").asLogical(); }
    // A pixel of the grid's client area as the display shows it.
    COLORREF pixel(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        win::gdi::WindowContext screen(nullptr);
        return GetPixel(screen, p.x, p.y);
    }
    void repaint() const { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
};

// Steps that open the editor of cell `cell` of the cursor row with Enter and wait for it (a
// focused control of class `cls`), kept in `editor`.
inline void openCellEditor(GuiScript& s, const GridWindow& g, int cell, HWND& editor, const wchar_t* cls = L"Edit") {
    s.then([&g, cell] {
        win::setData(g.grid, "nCell", num(cell));
        guitest::postKey(g.hwnd, VK_RETURN);
    });
    s.waitUntil([&editor, cls] { return (editor = focusedEdit(cls)) != nullptr; });
}

// Runs the script's steps on a loop of its own until `steps` of them are done (for a window
// that is not activated).
inline void runSteps(GuiScript& script, size_t steps) {
    script.run([&] {
        MSG m;
        while (script.stepsDone() < steps && !script.timedOut() && GetMessageW(&m, nullptr, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    });
    EXPECT_FALSE(script.timedOut());
}

// Runs `steps` once the grid has drawn itself with the focus, then closes the window.
// `limitMs` only for a run that needs longer than the harness's floor.
inline void withGrid(GridWindow& g, const std::function<void(GuiScript&)>& steps, DWORD limitMs = GuiScript::kLeastLimitMs) {
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(g.hwnd) != 0; })
        .then([&] {
            SetFocus(g.hwnd);
            g.repaint();
        })
        .waitUntil([&] {
            if (!g.painted()) g.repaint();
            return g.painted();
        });
    steps(script);
    script.then([&] { rt::send(g.window, "End"); });
    script.run([&] { rt::send(g.window, "Activate"); }, limitMs);
    EXPECT_FALSE(script.timedOut());
}

}  // namespace gridwindow
