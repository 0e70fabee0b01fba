// WBRWLINE: one row of the record browse (header row 0 or a data row), cell by cell from the
// first shown column, with its colours, alignment and border style.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/drawwatch.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"
#include "source/browses/browses.h"
#include "source/browses/wbrwline.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

constexpr COLORREF kGrey = 8421504;

// Counts from 1, as the script arrays do. A value that is no array, or an n outside 1 to its size,
// gives a nil Value instead of an error, so sizes and justify may be absent or shorter than the
// cells.
Value itemOf(const Value& array, int64_t n) {
    const rt::ArrayData* a = array.arr();
    return a && n >= 1 && static_cast<size_t>(n) <= a->size() ? a->items[static_cast<size_t>(n - 1)] : Value();
}

// A colour argument: a block is evaluated (with `col` when given), a number is the colour.
COLORREF colourOf(const Value& v, COLORREF fallback, const Value& col = Value()) {
    // The block runs anew on each call, so its colour can differ from cell to cell. An answer that
    // is no number, nil included, ends in the fallback.
    Value c = v.deref().isBlock() ? rt::runtime().evalBlock(v, col.isNil() ? std::initializer_list<Value>{}
                                                                          : std::initializer_list<Value>{col})
                                  : v;
    return c.isNumber() ? static_cast<COLORREF>(c.asInt64()) : fallback;
}

// Sets every other pixel in black. The right and bottom of r lie outside the frame, as in any
// Win32 RECT, hence the - 1 on those two sides.
void dottedFrame(HDC dc, const RECT& r) {
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, 0);
        SetPixel(dc, x, r.bottom - 1, 0);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, 0);
        SetPixel(dc, r.right - 1, y, 0);
    }
}

// The border of a data cell (left..right, top..bottom inclusive) by line style.
void cellBorder(HDC dc, int style, int left, int top, int right, int bottom) {
    switch (style) {
        case 1: {
            // The edges come in inclusive while FrameRect stops short of right and bottom, so + 2
            // puts the frame one pixel outside the cell. For a cell from 0 to 49 the right side
            // falls on x = 50; the next cell fills over it and draws its own left side on 49.
            RECT r{left - 1, top - 1, right + 2, bottom + 2};
            gdi::Brush black(CreateSolidBrush(0));
            FrameRect(dc, &r, black);
            break;
        }
        case 2:
            paint::line(dc, left - 2, top - 2, left - 2, bottom + 1, kGrey);
            paint::line(dc, left - 2, bottom, right + 1, bottom, kGrey);
            break;
        case 3: paint::frame3D(dc, left, top, right, bottom, paint::Look::Raised); break;
        case 4: dottedFrame(dc, RECT{left - 1, top - 1, right + 2, bottom + 2}); break;
        case 5: paint::line(dc, left - 1, top, left - 1, bottom + 1, 0); break;
        case 6: paint::line(dc, left - 1, top, left - 1, bottom + 1, kGrey); break;
        case 7: paint::line(dc, left, bottom, right + 1, bottom, 0); break;
        case 8: paint::line(dc, left, bottom, right + 1, bottom, kGrey); break;
        default: break;
    }
}

// WBRWLINE(hWnd, hDC, nRow, aCells, aSizes, nColPos, nClrFore, nClrBack, hFont, lTree, aJustify,
//          nil, nLineStyle, nColAct, lFocused, oVScroll, bLogicLen, nClrCellFore, nClrCellBack)
Value fnWBrwLine(Frame& f) {
    BrowseRow r{.window = toHwnd(f.arg(1)),
                .dc = dcArg(f, 2),
                .row = intArg(f, 3),
                .cells = f.arg(4),
                .sizes = f.arg(5),
                .firstColumn = intArg(f, 6),
                .fore = f.arg(7),
                .back = f.arg(8),
                .font = toHandle<HFONT>(f.arg(9)),
                .tree = f.arg(10).asLogical(),
                .justify = f.arg(11),
                .logicLen = f.arg(17),
                .cellFore = f.arg(18),
                .cellBack = f.arg(19)};
    // Both stay unset unless a number is passed, and that matters for nColAct: a 0 still turns the
    // cell colours on, with no column as the active one, while nil leaves the whole row in the
    // row's colours.
    if (f.arg(13).isNumber()) r.lineStyle = intArg(f, 13);
    if (f.arg(14).isNumber()) r.activeCell = intArg(f, 14);
    drawBrowseRow(r);
    return Value();
}

}  // namespace

void drawBrowseRow(const BrowseRow& r) {
    DrawWatch<BrowseRow>::seen(r);
    HWND w = r.window;
    if (!w) return;
    gdi::DeviceContext dc = contextFor(w, r.dc);
    HFONT font = r.font;
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    gdi::Selection keepFont(dc, font);
    const TEXTMETRICW tm = metricsOf(dc, nullptr);
    // Rows are placed by the font's height alone. With a tmHeight of 16 each row takes 17 pixels:
    // row 0 covers 0 to 16 and row 3 covers 51 to 67, bottom included.
    const int height = tm.tmHeight + 1, row = r.row, top = row * height, bottom = top + height - 1;
    const rt::ArrayData* cells = r.cells.deref().arr();
    if (!cells) return;
    const bool tree = r.tree, cellStyle = r.activeCell.has_value();
    const int style = r.lineStyle.value_or(2), active = r.activeCell.value_or(0);
    const COLORREF fore = colourOf(r.fore, GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF back = colourOf(r.back, GetSysColor(COLOR_WINDOW));
    RECT client{};
    GetClientRect(w, &client);
    RECT outer{};
    GetWindowRect(w, &outer);
    int usable = outer.right - outer.left;
    const bool vBar = (GetWindowLongPtrW(w, GWL_STYLE) & WS_VSCROLL) != 0;
    if (vBar && r.logicLen.deref().isBlock() && rt::runtime().evalBlock(r.logicLen, {}).asInt64() > 1)
        usable -= GetSystemMetrics(3) + 3;
    // The outer width also counts the window's borders, so the client width is the final limit.
    usable = std::min<int>(usable, client.right);
    const int cellsCount = static_cast<int>(cells->size());
    // Starting at -1 makes the first shown cell begin at 0, whatever firstColumn is.
    int right = -1;
    for (int col = std::max(1, r.firstColumn); col <= cellsCount; ++col) {
        const int left = right + 1;
        if (left > usable) break;
        // Edges are inclusive: sizes 50 and 80 give 0 to 49 and 50 to 129. The last column ignores
        // its size and stretches to the usable width.
        right = col == cellsCount ? usable : std::min(left + static_cast<int>(itemOf(r.sizes.deref(), col).asInt64()) - 1, usable);
        COLORREF ink = fore, pane = back;
        // The active cell keeps the row's own colours; the other data cells take theirs from
        // cellFore and cellBack, whose blocks receive the column number.
        if (row > 0 && cellStyle && col != active) {
            ink = colourOf(r.cellFore, GetSysColor(COLOR_WINDOWTEXT), Value::integer(col));
            pane = colourOf(r.cellBack, GetSysColor(COLOR_WINDOW), Value::integer(col));
        }
        // These styles draw no vertical line, so the background runs two pixels further, and
        // right-aligned text moves with it: for a right edge of 49 its x is 49 instead of 47.
        const bool widened = row > 0 && (style == 0 || style == 7 || style == 8);
        RECT cell{left, top, right + (widened ? 2 : 0) + 1, bottom + 1};
        const Value& value = cells->items[static_cast<size_t>(col - 1)];
        // A number is taken as a bitmap handle, so a numeric field must arrive already turned into
        // text. A 0 leaves just the filled background.
        if (value.isNumber()) {
            paint::fill(dc, cell, pane);
            if (HBITMAP bmp = toHandle<HBITMAP>(value)) bitmaps::drawMasked(dc, bmp, left, top);
        } else {
            std::wstring text = wideFromAnsi(value.isString() ? value.str() : std::string());
            SetTextColor(dc, ink);
            SetBkColor(dc, pane);
            if (tree) {
                // DrawTextW does not fill the whole cell, so the background goes first; the other
                // branch gets both from one ExtTextOutW with ETO_OPAQUE.
                paint::fill(dc, cell, pane);
                RECT r{left + 4, top, cell.right, cell.bottom};
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            } else {
                const bool rightAligned = itemOf(r.justify.deref(), col).asLogical();
                SetTextAlign(dc, rightAligned ? TA_RIGHT : TA_LEFT);
                const int x = rightAligned ? cell.right - 1 - 2 : left + 2;
                ExtTextOutW(dc, x, top, ETO_OPAQUE | ETO_CLIPPED, &cell, text.c_str(), static_cast<UINT>(text.size()), nullptr);
                // The alignment stays set in the device context, and DrawTextW expects the left
                // one.
                SetTextAlign(dc, TA_LEFT);
            }
        }
        if (row == 0) {
            paint::frame3D(dc, left - 1, top - 1, right + 1, bottom + 1, paint::Look::Sunken);
            paint::frame3D(dc, left, top, right, bottom, paint::Look::Raised);
        } else {
            // Comes after the fill, which would cover it. Several styles draw left of the cell, on
            // pixels of the previous one, so the columns must be painted from left to right.
            cellBorder(dc, style, left, top, right, bottom);
        }
    }
}


void registerBrowseRowFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"WBRWLINE", fnWBrwLine}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
