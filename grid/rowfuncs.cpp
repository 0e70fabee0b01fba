// The data grid's row geometry callable by name: rows that fit (NSBROWS), the row under a y
// (NTSBROW), a cell's rectangle on the screen for an editor (ATSBRWPOSRECT) and the one-row
// scroll of the data area (TSBRWSCROLL). The arithmetic is in rowgeometry.h.
#include <windows.h>

#include "grid/rowgeometry.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/handles.h"

namespace win::grid {

namespace {
namespace rowfuncs_local {

using rt::Frame;
using rt::Value;
using win::args::intArg;

int clientBottom(HWND w) {
    RECT c{};
    GetClientRect(w, &c);
    return c.bottom;
}

// NSBROWS(hWnd, hDC, hFont, nHeightCell, nHeightHead, nHeightFoot, nHeightSuper)
Value fnNsbRows(Frame& f) {
    const RowHeights h{intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)};
    return Value::integer(rowsThatFit(clientBottom(win::toHwnd(f.arg(1))), h));
}

// NTSBROW(hWnd, hDC, nY, hFont, nHeightCell, nHeightHead, nHeightFoot, nHeightSuper)
Value fnNtsbRow(Frame& f) {
    const RowHeights h{intArg(f, 5), intArg(f, 6), intArg(f, 7), intArg(f, 8)};
    return Value::integer(rowUnderY(f.arg(3).asInt64(), clientBottom(win::toHwnd(f.arg(1))), h));
}

// ATSBRWPOSRECT(hWnd, nRow, nLeft, nWidth, hFont, nHeightCell, nHeightHead, nHeightSuper):
// {top, left, bottom, right} on the screen, kept clear of the vertical scroll bar.
Value fnAtsbrwPosRect(Frame& f) {
    RECT wr{};
    GetWindowRect(win::toHwnd(f.arg(1)), &wr);
    const int cell = intArg(f, 6);
    RECT r{};
    r.top = wr.top + intArg(f, 7) + intArg(f, 8) + (intArg(f, 2) - 1) * cell + 1;
    r.bottom = r.top + cell;
    r.left = wr.left + intArg(f, 3);
    r.right = r.left + intArg(f, 4);
    if (r.right >= wr.right) r.right = wr.right - 18;
    return win::args::rectArray(r);
}

// TSBRWSCROLL(hWnd, nDirection, hFont, nHeightCell, nHeightHead, nHeightFoot, nHeightSuper):
// 1 moves the rows up by one, -1 down; nothing is invalidated (the caller draws the new row).
Value fnTsbrwScroll(Frame& f) {
    HWND w = win::toHwnd(f.arg(1));
    const RowHeights h{intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)};
    RECT c{};
    GetClientRect(w, &c);
    const Band band = scrolledBand(c.bottom, h);
    const RECT area{c.left, band.top, c.right, band.bottom};
    ScrollWindowEx(w, 0, -h.cell * intArg(f, 2), &area, &area, nullptr, nullptr, 0);
    return Value();
}

}  // namespace rowfuncs_local
}  // namespace

}  // namespace win::grid

namespace win {

void registerGridRowFunctions() {
    using namespace grid;
    using namespace rowfuncs_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NSBROWS", fnNsbRows}, {"NTSBROW", fnNtsbRow}, {"ATSBRWPOSRECT", fnAtsbrwPosRect}, {"TSBRWSCROLL", fnTsbrwScroll},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
