// TCBrowse's painting (headers, rows and the selection cell by cell through drawColumnCell)
// and its mouse: header borders resize a column, a header drag exchanges two columns, a
// header double click orders by the column, a double click on an editable cell edits it.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "source/browses/tcbrowse.h"
#include "source/controls/picturecontrol.h"
#include "source/graphics/gdifuncs.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::cbrowse {

namespace {
namespace tcbrowse_paint_local {

using wbrowse::call;

// A full paint sends DrawHeaders as a message but calls drawRow directly for the rows, so DrawLine
// and DrawSelect are not sent from paintAll.
const rt::Selector kDrawHeaders("DrawHeaders"), kDrawLine("DrawLine"), kDrawSelect("DrawSelect"), kSetOrder("SetOrder"),
    kExchange("Exchange"), kNAtCol("nAtCol"), kSetFocus("SetFocus"), kRestore("Restore"),
    kSave("Save"), kNRowCount("nRowCount");

// 8421504 is 0x808080, so red, green and blue are 128 each and the byte order of a COLORREF makes
// no difference.
constexpr int64_t kGrey = 8421504;

// A colour given as a number; none (the cell's default) for anything else.
std::optional<COLORREF> colourIf(const Value& v) {
    // A code block is not a number and gives none here, so a colour that may be a block has to
    // pass through colourOf first.
    return v.deref().isNumber() ? std::optional<COLORREF>(static_cast<COLORREF>(v.asInt64())) : std::nullopt;
}

// One cell at the placed column's left and width, in the browse's font.
ColumnCell cellAt(const Value& s, const Value& dc, int64_t row, const Placed& p) {
    // Value, alignment and colours are left for the caller to fill in. Row 0 is the header and the
    // data rows count from 1.
    return ColumnCell{.window = toHwnd(getData(s, WindowData::hWnd)),
                      .dc = toHandle<HDC>(dc),
                      .row = static_cast<int>(row),
                      .left = static_cast<int>(p.left),
                      .width = static_cast<int>(p.width),
                      .font = wbrowse::fontOf(s)};
}

// A colour block is called with the screen row and the column number, not with a record number. A
// plain value passes through unchanged.
Value colourOf(const Value& v, int64_t row, int64_t col) {
    return v.deref().isBlock() ? evalBlock(v, {num(row), num(col)}) : v;
}

// Expects fore and back already evaluated by colourOf. Anything that is still not a number leaves
// the cell with its default colour.
void drawCell(const Value& s, const Value& dc, int64_t row, const Placed& p, const Value& value, int64_t align,
              const Value& fore, const Value& back, bool bitmap) {
    ColumnCell cell = cellAt(s, dc, row, p);
    cell.value = value.deref();
    cell.align = static_cast<UINT>(align);
    cell.ink = colourIf(fore);
    cell.pane = colourIf(back);
    cell.bitmap = bitmap;
    cell.lineStyle = static_cast<int>(wbrowse::get(s, W::nLineStyle).asInt64());
    drawColumnCell(cell);
}

// Takes its positions from placedColumns, as drawRow does, which keeps the headings above their
// cells when columns are frozen or scrolled.
Value mDrawHeaders(Frame& f) {
    const Value& s = f.self();
    const Value dc = f.arg(1);
    const int64_t ordered = count(s, B::nColOrder);
    for (const Placed& p : placedColumns(s)) {
        const Value col = column(s, p.col);
        const Value tag = getData(col, C::cOrder);
        const bool tagged = tag.isString() && !tag.str().empty();
        // Text and background follow different tests: the text colour asks whether the column has
        // an order at all, the background whether it is the current one. With nColOrder 2, a
        // column 3 that has a cOrder gets nOClrForeHead on the normal nClrBackHead.
        const Value fore = tagged ? get(s, B::nOClrForeHead) : wbrowse::get(s, W::nClrForeHead);
        const Value back = p.col == ordered ? get(s, B::nOClrBackHead) : wbrowse::get(s, W::nClrBackHead);
        ColumnCell cell = cellAt(s, dc, 0, p);
        cell.value = getData(col, C::cHeading).deref();
        cell.align = static_cast<UINT>(getData(col, C::nAlign).asInt64());
        cell.ink = colourIf(fore);
        cell.pane = colourIf(back);
        cell.lineStyle = 3;
        drawColumnCell(cell);
    }
    return Value();
}

// Draws whatever row the data source stands on, at the given screen row, and does not move the
// source. Callers must position it first, as paintAll does with skipRows.
void drawRow(const Value& s, const Value& dc, int64_t row, bool selected) {
    if (wbrowse::isArrayBrowse(s)) {
        const int64_t len = wbrowse::count(s, W::nLen);
        // Pulls the array position back when the last count is smaller: nAt 9 with nLen 6 becomes
        // 6, and with nLen 0 it becomes 1. nLen is used as stored, without counting again.
        if (wbrowse::count(s, W::nAt) > len) wbrowse::setNum(s, W::nAt, std::max<int64_t>(len, 1));
    }
    const bool focused = wbrowse::hasFocus(s), cellStyle = wbrowse::isOn(s, W::lCellStyle);
    const int64_t active = wbrowse::count(s, W::nColAct);
    // A selected row is drawn like any other when the bar is switched off, or when the grey bar is
    // switched off and the focus is elsewhere.
    const bool plain = !selected || isOn(s, B::lNoLiteBar) || (isOn(s, B::lNoGrayBar) && !focused);
    for (const Placed& p : placedColumns(s)) {
        const Value col = column(s, p.col);
        const bool bitmapCol = getData(col, C::lBitMap).asLogical();
        Value value = cellValue(s, p.col);
        // The column's own block wins over the window's text colour, and the window's colour may
        // be a block too, so both go through colourOf. The background on the next line follows the
        // same rule.
        Value fore = colourOf(getData(col, C::bClrFore).deref().isBlock() ? getData(col, C::bClrFore) : getData(s, WindowData::nClrText), row, p.col);
        Value back = colourOf(getData(col, C::bClrBack).deref().isBlock() ? getData(col, C::bClrBack) : getData(s, WindowData::nClrPane), row, p.col);
        bool bitmap = bitmapCol;
        if (!plain) {
            // In the selected row the cursor bitmap takes the place of column 1's value, and that
            // cell keeps its normal colours. The test is on the column number, so nothing shows it
            // while column 1 is scrolled out.
            if (p.col == 1 && get(s, B::hBmpCursor).isNumber()) {
                value = get(s, B::hBmpCursor);
                bitmap = true;
            } else if (!getData(col, C::lNoLite).asLogical() && (!cellStyle || p.col == active)) {
                // With lCellStyle just the active column is lit, otherwise the whole row except
                // columns with lNoLite. Without the focus the background turns grey while the text
                // keeps the focus colour.
                fore = colourOf(wbrowse::get(s, W::nClrForeFocus), row, p.col);
                back = focused ? colourOf(wbrowse::get(s, W::nClrBackFocus), row, p.col) : num(kGrey);
            }
        }
        drawCell(s, dc, row, p, value, getData(col, C::nAlign).asInt64(), fore, back, bitmap);
    }
}

Value mDrawLine(Frame& f) {
    // The row comes first and the device context second, while DrawSelect takes the context as its
    // first argument. Without a row number the current nRowPos is drawn.
    drawRow(f.self(), f.arg(2), rt::lib::intOr(f, 1, wbrowse::count(f.self(), W::nRowPos)), false);
    return Value();
}

Value mDrawSelect(Frame& f) {
    // Relies on the source already standing on the selected row. LDblClick sends this after
    // storing an edit, to show the new value.
    drawRow(f.self(), f.arg(1), wbrowse::count(f.self(), W::nRowPos), true);
    return Value();
}

// Fills the background, draws the headers, walks the source from the top visible row downwards and
// then brings it back to the selected row, so that painting leaves the record position where the
// selection is.
void paintAll(const Value& s, HDC hdc, const RECT& client) {
    const Value dc = handleValue(hdc);
    Value pane = getData(s, WindowData::nClrPane);
    // The background block gets no row or column here, unlike the cell colours, because it covers
    // the whole client area. A result that is no number falls back to the system window colour.
    if (pane.deref().isBlock()) pane = evalBlock(pane, {});
    paint::fill(hdc, client, pane.isNumber() ? static_cast<COLORREF>(pane.asInt64()) : GetSysColor(COLOR_WINDOW));
    kDrawHeaders(s, {dc});
    // The focus is read once, so that the Restore before the walk and the Save after it stay a
    // pair even if the focus changes between them.
    const bool focused = wbrowse::hasFocus(s);
    if (!focused) kRestore.sendIf(get(s, B::oCtx));
    // countRows also refreshes nLen, which the limit on nRowPos further down relies on. With no
    // rows, just the background and the headers are painted.
    if (wbrowse::countRows(s) > 0) {
        HWND h = windowOf(s);
        const bool hBar = h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_HSCROLL) && !isOn(s, B::lNoHScroll);
        // Without a horizontal bar one more row is painted than nRowCount gives, to cover the
        // strip at the bottom: 10 becomes 11. At least one row is tried even in a very low window.
        const int64_t rows = std::max<int64_t>(kNRowCount(s).asInt64() + (hBar ? 0 : 1), 1);
        // A window made smaller can leave nRowPos below the last painted row, so it is brought
        // into range before the walk is measured from it.
        wbrowse::setNum(s, W::nRowPos, std::clamp<int64_t>(wbrowse::count(s, W::nRowPos), 1, rows));
        // Goes up from the selected row to the top one and learns how many rows really lie above.
        // With nRowPos 4 the wish is -3; if the source moves just -2, above is 2 and nRowPos
        // becomes 3, which leaves no gap under the header.
        const int64_t above = -wbrowse::skipRows(s, 1 - wbrowse::count(s, W::nRowPos));
        wbrowse::setNum(s, W::nRowPos, above + 1);
        int64_t row = 1;
        for (;;) {
            drawRow(s, dc, row, false);
            // The row limit is tested before the skip, so the source is not moved past the last
            // painted row. A skip that returns anything but 1 means the data has ended, and row
            // still names the last row drawn.
            if (row >= rows || wbrowse::skipRows(s, 1) != 1) break;
            ++row;
        }
        // The source stands on the last painted row, so the difference takes it back: nRowPos 3
        // after painting 8 rows skips -5.
        wbrowse::skipRows(s, wbrowse::count(s, W::nRowPos) - row);
        wbrowse::setNum(s, W::nRowPos, std::min(wbrowse::count(s, W::nRowPos), wbrowse::count(s, W::nLen)));
        // Drawn a second time, over its plain version from the loop, now that the source is back
        // on the selected row.
        drawRow(s, dc, wbrowse::count(s, W::nRowPos), true);
    }
    if (!focused) kSave.sendIf(get(s, B::oCtx));
}

// Paint, BeginPaint: only while lRePaint; EndPaint turns it back on (the first paint message
// and the one after a one-row scroll are let go).
Value mPaint(Frame& f) {
    const Value& s = f.self();
    // Returning 0 marks the message as handled without drawing anything.
    if (!isOn(s, B::lRePaint)) return num(0);
    return paintBuffered(s, [&](HDC dc, const RECT& client) { paintAll(s, dc, client); });
}

Value mBeginPaint(Frame& f) {
    // Must follow the same flag as EndPaint, so that the inherited BeginPaint and EndPaint run as
    // a pair or not at all.
    if (!isOn(f.self(), B::lRePaint)) return num(0);
    return sel::BeginPaint.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mEndPaint(Frame& f) {
    const Value& s = f.self();
    if (isOn(s, B::lRePaint)) return sel::EndPaint.sendSuper(s, f.methodClass, allArgs(f));
    // The flag goes on before the window is invalidated, so the paint message this causes finds
    // painting enabled. FALSE leaves the background unerased, since paintAll fills it.
    put(s, B::lRePaint, flag(true));
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, FALSE);
    return num(0);
}

// nAtCol(nX, lFromFirst)
Value mNAtCol(Frame& f) {
    const Value& s = f.self();
    const int64_t x = rt::lib::intOr(f, 1, 0);
    // With nothing frozen the columns simply run on from nColPos, which the inherited method
    // handles.
    if (count(s, B::nFreeze) == 0) return kNAtCol.sendSuper(s, f.methodClass, allArgs(f));
    for (const Placed& p : placedColumns(s)) {
        // Unless the second argument is true, frozen columns are passed over, and a click on one
        // gives the first scrolling column, because its right border lies further right than x.
        if (!f.arg(2).asLogical() && p.col <= count(s, B::nFreeze)) continue;
        // A width of -1 marks the last column, which takes the rest of the row and so matches
        // whatever x is left.
        if (p.width < 0 || x < p.left + p.width) return num(p.col);
    }
    // To the right of the last border the last column is meant. The result is at least 1, even
    // with no columns, so callers must still check that the column exists.
    return num(std::max<int64_t>(columnCount(s), 1));
}

// The header is as high as one row, so it is row 0: with a height of 17, y 16 gives 0 and y 17
// gives 1. The minimum of 1 guards the division.
int64_t rowAt(const Value& s, int64_t y) { return y / std::max<int64_t>(wbrowse::rowHeight(s), 1); }
// While the mouse is captured, coordinates can lie left of or above the window. The low word 65531
// must then be read as -5.
int64_t signed16(const Value& v) { return static_cast<int16_t>(static_cast<uint16_t>(v.asInt64() & 0xFFFF)); }

// The column whose right border is within 2 pixels of x (after the frozen columns); 0: none.
int64_t borderAt(const Value& s, int64_t x) {
    for (const Placed& p : placedColumns(s)) {
        // Frozen columns cannot be resized, and the last column with width -1 has no border to
        // catch.
        if (p.col <= count(s, B::nFreeze) || p.width < 0) continue;
        if (std::abs(p.left + p.width - x) <= 2) return p.col;
    }
    return 0;
}

// VertLineTc(nX, nCol) starts, VertLineTc(nX) moves, VertLineTc() applies a column resize to
// the size and the column object; the width keeps a minimum of 5 pixels.
Value mVertLineTc(Frame& f) {
    const Value& s = f.self();
    const wbrowse::ResizeEnd end = wbrowse::resizeLine(s, f, 1, -1);
    // Starting or moving the line gives no column. Just the closing call gets past this point,
    // with the column and the distance moved.
    if (end.col < 1) return Value();
    Value col = column(s, end.col);
    // A width of 80 moved by 25 becomes 105, and moved by -90 it becomes 5 instead of a negative
    // width.
    const int64_t width = std::max<int64_t>(getData(col, C::nWidth).asInt64() + end.gain, 5);
    setData(col, C::nWidth, num(width));
    // aColSizes may be a block or shorter than the columns, so it is written just where an entry
    // exists. The inherited code reads this array, so it has to agree with the column object.
    if (rt::ArrayData* sizes = wbrowse::get(s, W::aColSizes).arr(); sizes && end.col <= static_cast<int64_t>(sizes->size()))
        sizes->items[static_cast<size_t>(end.col - 1)] = num(width);
    wbrowse::repaint(s);
    return Value();
}

const rt::Selector kVertLineTc("VertLineTc");

// The record browse's handling of a mouse message, with mouse resizing off for the call.
Value withoutResizing(Frame& f, const rt::Selector& sel) {
    const Value& s = f.self();
    // The old value is kept as it was and put back after the call, so the user's setting survives.
    // Header messages with resizing on are handled by the callers before they get here.
    const Value resizing = wbrowse::get(s, W::lMChange);
    wbrowse::setFlag(s, W::lMChange, false);
    Value r = sel.sendSuper(s, f.methodClass, allArgs(f));
    wbrowse::put(s, W::lMChange, resizing);
    return r;
}

Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    // In design mode the click belongs to moving and sizing the control itself, so none of the
    // header handling may start.
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    kSetFocus(s);
    if (rowAt(s, y) == 0 && wbrowse::isOn(s, W::lMChange)) {
        // A border within reach wins over dragging the column. Exactly one of the two drag flags
        // is set here, and the mouse move and release act on it.
        if (int64_t border = borderAt(s, x); border > 0) {
            put(s, B::lLineDrag, flag(true));
            kVertLineTc(s, {num(x), num(border)});
        } else {
            put(s, B::lColDrag, flag(true));
            // LButtonUp compares this starting column with the one under the mouse to decide
            // whether to exchange them.
            put(s, B::nDragCol, kNAtCol(s, {num(x)}));
        }
        // With the capture, the release reaches this window even when the mouse has left it.
        // lCaptured tells LButtonUp that there is a drag to finish.
        SetCapture(windowOf(s));
        setData(s, ControlData::lCaptured, flag(true));
        return num(0);
    }
    // Rows: the record browse's handling, with no mouse resizing there.
    return withoutResizing(f, sel::LButtonDown);
}

Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    if (getData(s, ControlData::lCaptured).asLogical()) {
        ReleaseCapture();
        setData(s, ControlData::lCaptured, flag(false));
        if (isOn(s, B::lLineDrag)) {
            put(s, B::lLineDrag, flag(false));
            // Called without arguments, VertLineTc removes the line and applies the new width.
            kVertLineTc(s);
        } else if (isOn(s, B::lColDrag)) {
            put(s, B::lColDrag, flag(false));
            const int64_t target = kNAtCol(s, {num(x)}).asInt64(), from = count(s, B::nDragCol);
            // A release in the rows, at the left edge, in the last 16 pixels of the window or on
            // the starting column drops the drag without an exchange. A simple click on a header
            // therefore changes no order.
            if (rowAt(s, y) == 0 && x > 0 && x < wbrowse::windowWidth(s) - 16 && target != from)
                kExchange(s, {num(from), num(target)});
        }
    }
    // Runs after the drag handling too, so a release on a header calls that column's action
    // whether or not a drag has just ended.
    if (rowAt(s, y) == 0) {
        const rt::ArrayData* actions = wbrowse::get(s, W::aActions).arr();
        const int64_t col = kNAtCol(s, {num(x)}).asInt64();
        // aActions may be missing, shorter than the columns or hold entries that are no blocks.
        // Such a release goes on to the inherited method.
        if (actions && col >= 1 && col <= static_cast<int64_t>(actions->size()) &&
            actions->items[static_cast<size_t>(col - 1)].deref().isBlock()) {
            evalBlock(actions->items[static_cast<size_t>(col - 1)], {s, num(y), num(x)});
            return num(0);
        }
    }
    return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    // Over the frozen headers there is nothing to resize or drag, so the mouse is treated there as
    // being outside the header.
    if (rowAt(s, y) == 0 && wbrowse::isOn(s, W::lMChange) && x >= frozenWidth(s)) {
        if (isOn(s, B::lLineDrag)) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            kVertLineTc(s, {num(x)});
        } else if (isOn(s, B::lColDrag)) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
        } else {
            SetCursor(LoadCursorW(nullptr, borderAt(s, x) > 0 ? IDC_SIZEWE : IDC_HAND));
        }
        return num(0);
    }
    // Leaving the header ends a drag at once. A resize is applied at the place the line last
    // reached, while a column drag is dropped without an exchange.
    if (isOn(s, B::lLineDrag) || isOn(s, B::lColDrag)) {
        if (isOn(s, B::lLineDrag)) kVertLineTc(s);
        put(s, B::lLineDrag, flag(false));
        put(s, B::lColDrag, flag(false));
        ReleaseCapture();
        setData(s, ControlData::lCaptured, flag(false));
    }
    return withoutResizing(f, sel::MouseMove);
}

// LDblClick(nY, nX, nFlags): the header orders by the column; an editable cell of the
// selected row is edited and stored through its block (alias browses under a record lock).
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2)), row = rowAt(s, y);
    const int64_t n = kNAtCol(s, {num(x)}).asInt64();
    if (row == 0) {
        kSetOrder(s, {num(n)});
        return num(0);
    }
    const Value col = column(s, n);
    // Editing needs three things: the click is on the selected row, where the source stands, the
    // browse allows editing, and so does the column.
    if (row == wbrowse::count(s, W::nRowPos) && wbrowse::isOn(s, W::lAutoEdit) && getData(col, C::lEdit).asLogical()) {
        Value value;
        {
            // The browse's work area is needed just to read the value. The scope closes before the
            // editor opens, so the editor does not run inside it.
            wbrowse::InArea area(s);
            value = evalBlock(getData(col, C::bData), {});
        }
        // The editor works on a copy, which reaches the data only if the edit is accepted.
        Value edited = value;
        if (editColumn(s, n, edited, getData(col, C::cPicture), getData(col, C::bValid), Value(), Value())) {
            bool stored = true;
            if (wbrowse::isAliasBrowse(s)) {
                wbrowse::InArea area(s);
                // Noted before the write, so that the unlock names the same record even if the
                // store block moves the record pointer.
                const Value record = Value::integer(db::recNo());
                stored = db::lockRecord(record.asInt64());
                if (stored) {
                    // The same block reads without an argument and stores with one. The order is
                    // lock, store, commit, unlock, so the record is written before others can lock
                    // it.
                    evalBlock(getData(col, C::bData), {edited});
                    db::commit();
                    db::unlockRecord(record.asInt64());
                } else {
                    // Without the lock nothing is stored and the cell is not redrawn, so the edit
                    // has to be entered again.
                    call("MSGSTOP", {Value::string("Record in use"), Value::string("Please, try again")});
                }
            } else {
                evalBlock(getData(col, C::bData), {edited});
            }
            if (stored) kDrawSelect(s);
        }
    }
    // Called for double clicks on the rows, also after an edit. A double click on the header has
    // returned before this.
    evalIfBlock(s, WindowData::bLDblClick, {f.arg(1), f.arg(2), f.arg(3)});
    return num(0);
}

}  // namespace tcbrowse_paint_local
}  // namespace

void addPaintMethods(rt::ClassBuilder& b) {
    using namespace tcbrowse_paint_local;
    // The names must match the selectors these methods are sent by. Where TWBrowse has a method of
    // the same name, this one is found first and reaches the other through sendSuper.
    b.method("DrawHeaders", mDrawHeaders).method("DrawLine", mDrawLine).method("DrawSelect", mDrawSelect);
    b.method("Paint", mPaint).method("BeginPaint", mBeginPaint).method("EndPaint", mEndPaint).method("nAtCol", mNAtCol);
    b.method("VertLineTc", mVertLineTc).method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp);
    b.method("MouseMove", mMouseMove).method("LDblClick", mLDblClick);
}

}  // namespace win::cbrowse
