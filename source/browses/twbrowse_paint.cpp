// TWBrowse's painting: the paint pass (header, rows from the blocks, the selection), one row,
// the selection alone, and the icon view. Rows are drawn by drawBrowseRow (WBRWLINE's work).
#include <windows.h>

#include <algorithm>
#include <vector>

#include "source/browses/twbrowse.h"
#include "source/browses/wbrwline.h"
#include "source/data/browserules.h"
#include "source/controls/picturecontrol.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::wbrowse {

namespace {
namespace twbrowse_paint_local {

// Draws a browse either as a header and rows of cells or as a grid of icons. A paint fills the
// client area, then walks the source itself from the top screen row down, drawing the row it
// stands on and stepping once per line. The source position and nRowPos are therefore shared
// state: the walk must end on the selected row before the selection is drawn over it. DrawLine,
// DrawSelect and the icon methods reuse the same helpers outside a full paint, taking their
// content from the source's current row.
const rt::Selector kGetRange("GetRange"), kSetRange("SetRange"), kDrawIcons("DrawIcons");

constexpr int64_t kGrey = 8421504;
// Drawing starts 10 pixels in from the client's corner; the last 9 pixels of a cell, across and
// down, count as margin when a point is looked up.
constexpr int kIconCell = 50, kIconMargin = 9;

// Screen row `row` with `cells`; `active` (cell style, a number) and the cell colours.
void drawRow(const Value& s, const Value& dc, int64_t row, const Value& cells, const Value& fore, const Value& back,
             const Value& active = Value(), const Value& cellFore = Value(), const Value& cellBack = Value()) {
    BrowseRow r{.window = toHwnd(getData(s, WindowData::hWnd)),
                .dc = toHandle<HDC>(dc),
                .row = static_cast<int>(row),
                .cells = cells.deref(),
                .sizes = columnSizes(s).deref(),
                .firstColumn = static_cast<int>(get(s, W::nColPos).asInt64()),
                .fore = fore.deref(),
                .back = back.deref(),
                .font = fontOf(s),
                .tree = !isAliasBrowse(s) && !isArrayBrowse(s) && getData(s, WindowData::Cargo).isObject(),
                .justify = get(s, W::aJustify).deref(),
                .logicLen = get(s, W::bLogicLen).deref(),
                .cellFore = cellFore.deref(),
                .cellBack = cellBack.deref()};
    const Value lineStyle = get(s, W::nLineStyle).deref();
    // A style or active cell that is not a number leaves the default in BrowseRow.
    if (lineStyle.isNumber()) r.lineStyle = static_cast<int>(lineStyle.asInt64());
    if (active.deref().isNumber()) r.activeCell = static_cast<int>(active.asInt64());
    drawBrowseRow(r);
}

void plainRow(const Value& s, const Value& dc, int64_t row) {
    drawRow(s, dc, row, rowCells(s), getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane));
}

// Draws the source's current row at nRowPos, so the two must already agree. In cell style the row
// is drawn plain first, then again with nColAct as the active cell and the pane's colours passed
// as the cell colours. Without the focus the background is grey.
void selectedRow(const Value& s, const Value& dc) {
    if (!isOn(s, W::lDrawSelected)) return;
    const int64_t row = count(s, W::nRowPos);
    const Value back = hasFocus(s) ? get(s, W::nClrBackFocus) : num(kGrey);
    if (isOn(s, W::lCellStyle)) {
        plainRow(s, dc, row);
        drawRow(s, dc, row, rowCells(s), get(s, W::nClrForeFocus), back, get(s, W::nColAct), getData(s, WindowData::nClrText),
                getData(s, WindowData::nClrPane));
    } else {
        drawRow(s, dc, row, rowCells(s), get(s, W::nClrForeFocus), back);
    }
}

// The pane colour may be a block, which is evaluated here; a result that is not a number gives the
// system window colour.
COLORREF paneColour(const Value& s) {
    Value pane = getData(s, WindowData::nClrPane);
    if (pane.deref().isBlock()) pane = evalBlock(pane, {});
    return pane.isNumber() ? static_cast<COLORREF>(pane.asInt64()) : GetSysColor(COLOR_WINDOW);
}

void paintRows(const Value& s, HDC hdc, const RECT& client) {
    paint::fill(hdc, client, paneColour(s));
    const Value dc = handleValue(hdc);
    if (isOn(s, W::lIconView)) {
        kDrawIcons.sendIf(s, {dc});
        return;
    }
    // With the selection on the top line, a step back tests for the start of the table. Meeting
    // bof leaves the record where it was, so the step forward is taken only when the step back
    // moved.
    if (isAliasBrowse(s) && count(s, W::nRowPos) == 1) {
        InArea area(s);
        if (!db::eof()) {
            db::skip(-1);
            if (!db::bof()) db::skip(1);
        }
    }
    drawRow(s, dc, 0, get(s, W::aHeaders), get(s, W::nClrForeHead), get(s, W::nClrBackHead));
    if (countRows(s) > 0) {
        const int64_t rows = std::max<int64_t>(visibleRows(s), 1);
        setNum(s, W::nRowPos, std::clamp<int64_t>(count(s, W::nRowPos), 1, rows));
        // Climbs to the row for the first screen line and corrects nRowPos if the source has fewer
        // rows above. With nRowPos 5 and two rows above, skipRows(-4) gives -2, so above is 2 and
        // nRowPos becomes 3.
        const int64_t above = -skipRows(s, 1 - count(s, W::nRowPos));
        setNum(s, W::nRowPos, std::min(above + 1, rows));
        int64_t row = 1;
        for (;;) {
            plainRow(s, dc, row);
            // The screen limit is tested before the skip, so the source stays on the row just
            // drawn when the loop ends.
            if (row >= rows || skipRows(s, 1) != 1) break;
            ++row;
        }
        skipRows(s, count(s, W::nRowPos) - row);
        setNum(s, W::nRowPos, std::min(count(s, W::nRowPos), count(s, W::nLen)));
        selectedRow(s, dc);
    }
    if (isAliasBrowse(s)) {
        InArea area(s);
        setFlag(s, W::lHitTop, db::bof());
        setFlag(s, W::lHitBottom, db::eof());
    }
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    return paintBuffered(s, [&](HDC dc, const RECT& client) { paintRows(s, dc, client); });
}

// Display: a row count that no longer matches the bar's range resets it; then the paint.
Value mDisplay(Frame& f) {
    const Value& s = f.self();
    const Value bar = getData(s, WindowData::oVScroll);
    const rt::ArrayData* range = kGetRange.sendIf(bar).arr();
    const int64_t len = countRows(s);
    // The bar's maximum is the position of the last row, at least 1, so it is compared with that
    // and not with the row count itself.
    if (range && range->size() == 2 && range->items[1].asInt64() != std::max<int64_t>(data::barPosOfRow(len, len), 1))
        resetBarRange(s);
    if (Value h = getData(s, WindowData::oHScroll); h.isObject())
        kSetRange(h, {num(1), num(std::max<int64_t>(static_cast<int64_t>(columnSizes(s).arr()->size()), 1))});
    return displayInBrackets(s);
}

// Draws the current source row on the given screen line, by default nRowPos. It does not move the
// source, so a caller drawing another line must position the source first.
Value mDrawLine(Frame& f) {
    const Value& s = f.self();
    plainRow(s, Value(), rt::lib::intOr(f, 1, count(s, W::nRowPos)));
    return Value();
}

Value mDrawSelect(Frame& f) {
    selectedRow(f.self(), Value());
    return Value();
}

// Nonzero tells Windows the background is done; paintRows fills it in the buffered paint, which
// avoids flicker.
Value mEraseBkGnd(Frame&) { return num(1); }

// ---- icon view ------------------------------------------------------------------------------

struct IconGrid {
    int64_t across, down;
};

// Whole cells that fit, at least one each way, which also keeps the divisions by across valid. A
// client area of 320 by 200 gives 6 across and 4 down.
IconGrid iconGrid(const Value& s) {
    RECT c{};
    GetClientRect(windowOf(s), &c);
    return {std::max<int64_t>(c.right / kIconCell, 1), std::max<int64_t>(c.bottom / kIconCell, 1)};
}

std::string iconText(const Value& s) {
    Value block = get(s, W::bIconText);
    if (block.deref().isBlock()) return textOf(evalBlock(block, {s}));
    InArea area(s);
    return textOf(Value::integer(db::recNo()));
}

// bIconDraw gives a 1-based index into aIcons, whose items may be handles or objects with an
// hIcon. An index out of range or a null handle falls through to the standard application icon.
HICON iconOf(const Value& s) {
    const Value icons = get(s, W::aIcons), draw = get(s, W::bIconDraw);
    if (icons.isArray() && draw.deref().isBlock()) {
        const int64_t n = evalBlock(draw, {s}).asInt64();
        const rt::ArrayData* a = icons.arr();
        if (n >= 1 && n <= static_cast<int64_t>(a->size())) {
            Value icon = a->items[static_cast<size_t>(n - 1)];
            if (icon.isObject()) icon = sel::hIcon.sendIf(icon);
            if (HICON h = toHandle<HICON>(icon)) return h;
        }
    }
    return LoadIconW(nullptr, IDI_APPLICATION);
}

// Cell n is counted from 1 along the rows: with 6 across, n = 8 is column 1, row 1 from zero, so x
// and y are both 60. Icon and caption come from the current source row, not from n.
void drawIconAt(const Value& s, HDC dc, int64_t n, bool focused) {
    const IconGrid g = iconGrid(s);
    const int x = static_cast<int>(10 + ((n - 1) % g.across) * kIconCell);
    const int y = static_cast<int>(10 + ((n - 1) / g.across) * kIconCell);
    DrawIcon(dc, x + 8, y, iconOf(s));
    std::wstring text = wideFromAnsi(iconText(s));
    RECT r{x - 4, y + 33, x + kIconCell - 6, y + 46};
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, 8388608);
    gdi::Selection small(dc, GetStockObject(ANSI_VAR_FONT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) DrawFocusRect(dc, &r);
}

// The current row becomes icon 1. Only skips that succeeded are counted in moved, so the closing
// skip returns to the starting row whether the grid or the rows ran out first.
Value mDrawIcons(Frame& f) {
    const Value& s = f.self();
    gdi::DeviceContext dc = f.arg(1).isNumber() ? gdi::DeviceContext::borrowed(toHandle<HDC>(f.arg(1)))
                                                : gdi::DeviceContext::ofWindow(windowOf(s));
    const IconGrid g = iconGrid(s);
    int64_t n = 1, moved = 0;
    for (; n <= g.across * g.down; ++n) {
        drawIconAt(s, dc, n, false);
        if (skipRows(s, 1) != 1) break;
        ++moved;
    }
    skipRows(s, -moved);
    return Value();
}

Value mDrawIcon(Frame& f) {
    const Value& s = f.self();
    gdi::WindowContext dc(windowOf(s));
    drawIconAt(s, dc, rt::lib::intOr(f, 1, 1), f.arg(2).asLogical());
    return Value();
}

// nAtIcon(nY, nX): the icon under the point; 0 in the margins of its cell.
Value mNAtIcon(Frame& f) {
    // Reverses the layout of drawIconAt. With 6 across, nY 65 and nX 75 become 55 and 65, which is
    // column 1, row 1 and so icon 8. An offset of 41 or more within a cell is margin.
    const IconGrid g = iconGrid(f.self());
    const int64_t y = f.arg(1).asInt64() - 10, x = f.arg(2).asInt64() - 10;
    if (x < 0 || y < 0 || x % kIconCell >= kIconCell - kIconMargin || y % kIconCell >= kIconCell - kIconMargin) return num(0);
    const int64_t col = x / kIconCell, row = y / kIconCell;
    return col < g.across ? num(row * g.across + col + 1) : num(0);
}

}  // namespace twbrowse_paint_local
}  // namespace

// The paint pass sends DrawIcons by name, so the name registered here must match the selector.
void addPaintMethods(rt::ClassBuilder& b) {
    using namespace twbrowse_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("DrawLine", mDrawLine).method("DrawSelect", mDrawSelect);
    b.method("EraseBkGnd", mEraseBkGnd).method("DrawIcons", mDrawIcons).method("DrawIcon", mDrawIcon);
    b.method("nAtIcon", mNAtIcon);
}

}  // namespace win::wbrowse
