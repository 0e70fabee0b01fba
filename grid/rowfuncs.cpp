// The data grid's row geometry callable by name: rows that fit (NSBROWS), the row under a y
// (NTSBROW), a cell's rectangle on the screen for an editor (ATSBRWPOSRECT) and the one-row
// scroll of the data area (TSBRWSCROLL). The arithmetic is in rowgeometry.h.
#include <windows.h>

#include "grid/rowgeometry.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "grid/gridlib.h"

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
    return Value::integer(rowsThatFit(win::toHwnd(f.arg(1)), RowHeights{intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)}));
}

// NTSBROW(hWnd, hDC, nY, hFont, nHeightCell, nHeightHead, nHeightFoot, nHeightSuper)
Value fnNtsbRow(Frame& f) {
    return Value::integer(
        rowUnderY(win::toHwnd(f.arg(1)), f.arg(3).asInt64(), RowHeights{intArg(f, 5), intArg(f, 6), intArg(f, 7), intArg(f, 8)}));
}

// ATSBRWPOSRECT(hWnd, nRow, nLeft, nWidth, hFont, nHeightCell, nHeightHead, nHeightSuper)
Value fnAtsbrwPosRect(Frame& f) {
    return win::args::rectArray(
        cellScreenRect(win::toHwnd(f.arg(1)), intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 6), intArg(f, 7), intArg(f, 8)));
}

// TSBRWSCROLL(hWnd, nDirection, hFont, nHeightCell, nHeightHead, nHeightFoot, nHeightSuper)
Value fnTsbrwScroll(Frame& f) {
    scrollRows(win::toHwnd(f.arg(1)), intArg(f, 2), RowHeights{intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)});
    return Value();
}

}  // namespace rowfuncs_local
}  // namespace

int rowsThatFit(HWND w, const RowHeights& h) { return rowsThatFit(rowfuncs_local::clientBottom(w), h); }

int rowUnderY(HWND w, int64_t y, const RowHeights& h) { return rowUnderY(y, rowfuncs_local::clientBottom(w), h); }

RECT cellScreenRect(HWND w, int row, int left, int width, int cellHeight, int headHeight, int superHeight) {
    RECT wr{};
    GetWindowRect(w, &wr);
    RECT r{};
    r.top = wr.top + headHeight + superHeight + (row - 1) * cellHeight + 1;
    r.bottom = r.top + cellHeight;
    r.left = wr.left + left;
    r.right = r.left + width;
    if (r.right >= wr.right) r.right = wr.right - 18;
    return r;
}

void scrollRows(HWND w, int direction, const RowHeights& h) {
    RECT c{};
    GetClientRect(w, &c);
    const Band band = scrolledBand(c.bottom, h);
    scrollRowBand(w, h.cell * direction, band.top, band.bottom - band.top);
}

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
