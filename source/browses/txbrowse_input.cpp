// TXBrowse's keys, mouse and scroll bars: each becomes a movement of the model (GoDown,
// PageDown, GoRight, Select, SetOrder, MoveCol ...), which the window then shows
// (txbrowse_rowmove.cpp).
// A header press sorts by its column on release, or moves the column when released over
// another; a press on a column's right border resizes it; a fast drag over the rows goes on
// by itself (the kinetic scroll).
#include <windows.h>

#include <algorithm>
#include <optional>

#include "runtime/ops.h"
#include "source/browses/browsenav.h"
#include "source/browses/twbrowse.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/browses/txbrowse_editing.h"
#include "source/data/browserules.h"
#include "source/winapi/gdi.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_input_local {

const rt::Selector kSetFocus("SetFocus"), kFontSize("FontSize"), kLKinetic("lKinetic"), kAllowRowSizing("lAllowRowSizing"),
    kHorzLine("HorzLine"), kHeaderLButtonDown("HeaderLButtonDown"), kHeaderLButtonUp("HeaderLButtonUp"),
    kFooterLButtonDown("FooterLButtonDown"), kFooterLButtonUp("FooterLButtonUp"), kResizeBeg("ResizeBeg"), kResizeEnd("ResizeEnd");

constexpr int64_t kBorderTolerance = 2;   // pixels either side of a column's right edge

bool keyHeld(int vk) { return GetKeyState(vk) < 0; }
bool multiSelect(const Value& s) { return nOf(xsel::nMarqueeStyle, s) == kMultiSelect; }

// While it lives, the browse's row moves scroll and draw the rows that came in but leave the
// rows that were and are current, and the seek text, to their caller (lRowsHeld).
class RowsHeld {
public:
    explicit RowsHeld(const Value& s) : s_(s) { put(wsel::set_lRowsHeld, s_, flag(true)); }
    ~RowsHeld() { put(wsel::set_lRowsHeld, s_, flag(false)); }
    RowsHeld(const RowsHeld&) = delete;
    RowsHeld& operator=(const RowsHeld&) = delete;

private:
    Value s_;
};

// A plain move in the multiple-selection style clears the selection before and selects the
// new row after; with Shift the range grows or shrinks by the row. The rows that were or are
// current and those whose selection changed are drawn once, after the selection.
template <class Move>
void selectingMove(const Value& s, Move move) {
    if (!multiSelect(s)) {
        move();
        return;
    }
    const bool extend = keyHeld(VK_SHIFT);
    const RowLooks before(s);
    xsel::Select(s, {num(extend ? 5 : 0)});
    {
        const RowsHeld held(s);
        move();
    }
    if (multiSelect(s)) xsel::Select(s, {num(extend ? 5 : 1)});
    before.showChanges();
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    const bool ctrl = keyHeld(VK_CONTROL);
    switch (f.arg(1).asInt64()) {
    case VK_ESCAPE:
        if (lOf(xsel::lEditMode, s)) {
            if (!escapeListButton(s)) xsel::CancelEdit.sendIf(s);
            return num(0);
        }
        break;
    case VK_UP: selectingMove(s, [&] { xsel::GoUp(s); }); return num(0);
    case VK_DOWN: selectingMove(s, [&] { xsel::GoDown(s); }); return num(0);
    case VK_HOME: selectingMove(s, [&] { xsel::GoTop(s); }); return num(0);
    case VK_END: selectingMove(s, [&] { xsel::GoBottom(s); }); return num(0);
    case VK_PRIOR: selectingMove(s, [&] { ctrl ? xsel::GoTop(s) : xsel::PageUp(s); }); return num(0);
    case VK_NEXT: selectingMove(s, [&] { ctrl ? xsel::GoBottom(s) : xsel::PageDown(s); }); return num(0);
    case VK_LEFT: ctrl ? xsel::GoLeftMost(s) : xsel::GoLeft(s); return num(0);
    case VK_RIGHT: ctrl ? xsel::GoRightMost(s) : xsel::GoRight(s); return num(0);
    case VK_ADD:
    case VK_SUBTRACT:
        if (ctrl) {
            kFontSize(s, {num(f.arg(1).asInt64() == VK_ADD ? 1 : -1)});
            return num(0);
        }
        break;
    case 'C':
        // Ctrl+C copies; its character 3 that follows moves nothing.
        if (ctrl && lOf(xsel::lAllowCopy, s)) {
            xsel::Copy(s);
            return num(0);
        }
        break;
    default: break;
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

// Through the column's Edit: a column class that overrides it changes what the keys start.
bool windowEdit(const Value& col, int64_t key) { return xsel::Edit(col, {num(key)}).asLogical(); }

Value mKeyChar(Frame& f) {
    if (lOf(xsel::lEditMode, f.self())) {
        passKeyToEditor(f.self(), f.arg(1).asInt64(), f.arg(2));
        return Value();
    }
    Value r = data::xbrw::keyChar(f, windowEdit);
    repaint(f.self());
    return r;
}

// The column whose right border lies within the tolerance of x (header only unless column
// dividers are drawn), when it may be resized.
Value borderColumn(const Value& s, int64_t x, int64_t y) {
    if (y > bandsOf(s).header && nOf(xsel::nColDividerStyle, s) == 0) return Value();
    for (const Placed& c : placedColumns(s))
        if (std::abs(c.left + c.width - x) <= kBorderTolerance && lOf(xsel::lAllowSizing, c.col)) return c.col;
    return Value();
}

// The screen row whose bottom line lies within a pixel of y, when rows may be resized (row
// dividers drawn); 0 for none.
int64_t rowBorderAt(const Value& s, int64_t x, int64_t y) {
    if (!kAllowRowSizing(s).asLogical() || nOf(xsel::nRowDividerStyle, s) == 0 || mouseColPos(s, x) <= 0) return 0;
    const Bands b = bandsOf(s);
    if (y <= b.header) return 0;
    const int64_t row = (y - b.header) / b.row + 1;
    for (int64_t r : {row - 1, row}) {
        const int64_t bottom = b.header + r * b.row - 1;
        if (r >= 1 && r <= nOf(xsel::nDataRows, s) && std::abs(y - bottom) <= 1) return r;
    }
    return 0;
}

}  // namespace txbrowse_input_local
}  // namespace

void moveToCell(const Value& s, int64_t row, int64_t pos) {
    const int64_t step = row - nOf(xsel::nRowSel, s);
    if (step != 0) {
        const Value skip = xsel::bSkip(s);
        const int64_t moved = skip.isBlock() ? rt::runtime().evalBlock(skip, {num(step)}).asInt64() : 0;
        putN(xsel::set_nRowSel, s, nOf(xsel::nRowSel, s) + moved);
        putN(xsel::set_nVScrollPos, s, std::max<int64_t>(1, xsel::KeyNo(s).asInt64()));
    }
    if (pos > 0) putN(xsel::set_nColSel, s, pos);
}

namespace {
namespace txbrowse_input_local {

// A press on a data row: the row and column under the mouse become current; in the multiple
// selection style Ctrl toggles the row, Shift extends to it, a plain press selects only it.
// True when the row changed.
bool pressOnData(const Value& s, int64_t row, int64_t pos) {
    const bool ctrl = keyHeld(VK_CONTROL), shift = keyHeld(VK_SHIFT);
    if (nOf(xsel::nMarqueeStyle, s) == 3 && shift) {
        put(xsel::set_nSaveMarq, s, num(3));
        putN(xsel::set_nMarqueeStyle, s, kMultiSelect);
        xsel::Select(s, {num(1)});
    } else if (multiSelect(s) && !ctrl && !shift) {
        xsel::Select(s, {num(0)});
    }
    const int64_t step = row - nOf(xsel::nRowSel, s);
    if (step != 0) {
        xsel::CancelEdit.sendIf(s);
        put(xsel::set_cSeek, s, Value::string(""));
    }
    moveToCell(s, row, pos);
    if (multiSelect(s)) xsel::Select(s, {num(ctrl ? 2 : shift ? 3 : 1)});
    return step != 0;
}

// LButtonDown(nRow, nCol, nFlags): y first.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    kSetFocus(s);
    if (lOf(xsel::lEditMode, s)) xsel::CancelEdit.sendIf(s);
    put(xsel::set_cSeek, s, Value::string(""));
    if (const Value col = borderColumn(s, x, y); col.isObject()) {
        kResizeBeg(col, {num(y), num(x), f.arg(3)});
        return num(0);
    }
    if (const int64_t row = rowBorderAt(s, x, y); row > 0) {
        kHorzLine(s, {num(y), num(1), num(row)});
        return num(0);
    }
    const Bands b = bandsOf(s);
    const int64_t pos = mouseColPos(s, x);
    if (y <= b.header && pos > 0) {
        kHeaderLButtonDown(data::xbrw::colAtPos(s, pos), {num(y), num(x), f.arg(3)});
        return num(0);
    }
    if (b.footer && y > b.height - b.footer) {
        if (pos > 0) kFooterLButtonDown(data::xbrw::colAtPos(s, pos), {num(y), num(x), f.arg(3)});
        return num(0);
    }
    const int64_t row = mouseRowPos(s, y);
    if (row < 1 || pos < 0) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    if (pos == 0 && nOf(xsel::nMarqueeStyle, s) < kFirstRowStyle) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    // A press that may start a kinetic drag: where and when.
    put(wsel::set_lPressed, s, flag(lOf(wsel::lKineticBrw, s) && kLKinetic(s).asLogical()));
    putN(wsel::set_nStartMRow, s, row);
    putN(wsel::set_nDragRow, s, row);
    putN(wsel::set_nDragCol, s, pos);
    putN(wsel::set_nStartTime, s, static_cast<int64_t>(GetTickCount()));
    // The press shows the rows whose look it changed, then Change is told the move is shown
    // already, so it does not show the whole browse again.
    const RowLooks before(s);
    const bool newRow = pressOnData(s, row, pos);
    updateBars(s);
    before.showChanges();
    xsel::Change(s, {flag(newRow), flag(true)});
    return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
}

// A drag released fast enough goes on by itself: up to nMaxRowToAdvance rows, each after a
// longer pause that serves the queue; it ends at a mouse button, and at once when the window
// closes meanwhile. False when the window went.
bool kineticScroll(const Value& s, int64_t y) {
    HWND h = windowOf(s);
    const Bands b = bandsOf(s);
    const int64_t rows = (y - b.header) / b.row + 1 - nOf(wsel::nStartMRow, s);
    const double time = static_cast<double>(static_cast<int64_t>(GetTickCount()) - nOf(wsel::nStartTime, s)) / 4000.0;
    const int64_t velocity = time > 0 ? static_cast<int64_t>(std::abs(static_cast<double>(rows)) / time) : 0;
    put(wsel::set_lPressed, s, flag(false));
    if (velocity <= nOf(wsel::nMinVelocity, s) || rows == 0) return true;
    const int64_t most = std::max<int64_t>(nOf(wsel::nMaxRowToAdvance, s), 1);
    const int64_t steps = std::max<int64_t>(std::min<int64_t>(most, static_cast<int64_t>(static_cast<double>(velocity) * 0.125)), 1);
    const double unit = static_cast<double>(nOf(wsel::nStopRatio, s)) * static_cast<double>(most) / static_cast<double>(steps);
    for (int64_t step = 1; step <= steps; ++step) {
        const Value before = xsel::BookMark(s);
        rows > 0 ? xsel::GoUp(s) : xsel::GoDown(s);
        if (!IsWindow(h)) return false;
        const Value after = xsel::BookMark(s);
        if (before.type() == after.type() && rt::opExactEqual(before, after).asLogical()) break;
        if (!wbrowse::pauseServing(h, static_cast<DWORD>(std::min<double>(120.0, static_cast<double>(step) * unit)))) break;
    }
    return IsWindow(h) != 0;
}

Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    if (lOf(wsel::lPressed, s) && nOf(wsel::nCapture, s) == kNoCapture && !kineticScroll(s, y)) return num(0);
    const int64_t kind = nOf(wsel::nCapture, s);
    const Value col = wsel::oCaptured(s);
    // The capture ends by its kind: each column message (or HorzLine) does what its press began,
    // its repaint included.
    const std::initializer_list<Value> at{num(y), num(x), f.arg(3)};
    if (kind == kHeaderPress) {
        release(s);
        kHeaderLButtonUp(col, at);
    } else if (kind == kColumnResize) {
        kResizeEnd(col, at);
    } else if (kind == kRowResize) {
        kHorzLine(s, {num(y), num(2)});
    } else if (kind == kFooterPress) {
        release(s);
        kFooterLButtonUp(col, at);
    } else {
        return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
    }
    return num(0);
}

// While a press on the rows is pending the rows follow the mouse: each row it goes up scrolls
// the data up one row (the next row comes), each row down the other way.
void dragRows(const Value& s, int64_t y) {
    const int64_t row = mouseRowPos(s, y);
    const int64_t moved = row - nOf(wsel::nDragRow, s);
    if (row < 1 || moved == 0) return;
    putN(wsel::set_nDragRow, s, row);
    if (moved < 0) xsel::GoDown(s, {num(-moved)});
    else xsel::GoUp(s, {num(moved)});
}

// ... and the columns: each column it goes left brings the next column on the right into view,
// each column right the previous one on the left, while there are columns out of view there.
void dragColumns(const Value& s, int64_t x) {
    const int64_t pos = mouseColPos(s, x), from = nOf(wsel::nDragCol, s);
    if (pos < 1 || pos == from) return;
    putN(wsel::set_nDragCol, s, pos);
    if (from < 1) return;   // pressed past the last column: the columns follow from here
    int64_t moved = pos - from;
    for (; moved < 0 && !data::xbrw::posVisible(s, data::xbrw::displayCount(s), true); ++moved)
        xsel::GoRight(s, {flag(true)});
    for (; moved > 0 && nOf(xsel::nColOffset, s) > 1; --moved) xsel::GoLeft(s, {flag(true)});
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    if (nOf(wsel::nCapture, s) == kColumnResize) {
        resizeLine(s, resizeEdge(s, wsel::oCaptured(s), x));
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return num(0);
    }
    if (nOf(wsel::nCapture, s) == kRowResize) {
        kHorzLine(s, {num(y), num(3)});
        SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
        return num(0);
    }
    if (nOf(wsel::nCapture, s) == kHeaderPress) {
        // Once out of its cell a pressed header follows the mouse, when columns may swap.
        const Value col = wsel::oCaptured(s);
        const int64_t left = leftOf(s, col);
        const bool out = y < 0 || y > bandsOf(s).header || x < left || x > left + widthOf(col);
        if (lOf(xsel::lAllowColSwapping, s) && (out || wsel::hDragWnd(s).asInt64())) dragHeader(s, col, x, y);
        return num(0);
    }
    if (lOf(wsel::lPressed, s) && nOf(wsel::nCapture, s) == kNoCapture && (f.arg(3).asInt64() & MK_LBUTTON)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        dragRows(s, y);
        dragColumns(s, x);
        return num(0);
    }
    if (borderColumn(s, x, y).isObject()) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return num(0);
    }
    if (nOf(wsel::nCapture, s) == kNoCapture && rowBorderAt(s, x, y) > 0) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
        return num(0);
    }
    if (nOf(wsel::nCapture, s) == kNoCapture) columnTip(s, x, y, f.arg(3));
    return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
}

// LDblClick: on the selected cell an editable column edits (a check box toggles); the
// column's double-click block runs; an array, hash or object value opens a browse of its own.
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    const int64_t row = mouseRowPos(s, y), pos = mouseColPos(s, x);
    if (row < 1 || pos < 1) return sel::LDblClick.sendSuper(s, f.methodClass, allArgs(f));
    const Value col = data::xbrw::colAtPos(s, pos);
    const Value block = xsel::bLDClickData(col);
    if (nOf(xsel::nEditType, col) != 0 && !block.isBlock()) {
        if (lOf(xsel::hChecked, col) && !xsel::bOnPostEdit(col).isBlock()) xsel::CheckToggle(col);
        else editCell(s, col, 0);
    } else if (block.isBlock()) {
        rt::runtime().evalBlock(block, {num(y), num(x), f.arg(3), col});
    } else {
        const Value v = xsel::Value(col);
        if (v.isArray() || v.isHash() || v.isObject()) {
            BrowserOptions shown{.data = v};
            if (const Value header = xsel::cHeader(col); header.isString()) shown.title = header.str();
            browseInDialog(shown);
        } else {
            return sel::LDblClick.sendSuper(s, f.methodClass, allArgs(f));
        }
    }
    repaint(s);
    return num(0);
}

// MouseWheel(nKeys, nDelta, nX, nY): over a data row, Shift pages, otherwise the system's wheel
// line count.
Value mMouseWheel(Frame& f) {
    const Value& s = f.self();
    const int64_t keys = f.arg(1).asInt64(), delta = signed16(f.arg(2));
    // Only over a data row of the browse (the point comes in screen coordinates).
    POINT at{static_cast<LONG>(signed16(f.arg(3))), static_cast<LONG>(signed16(f.arg(4)))};
    if (HWND h = windowOf(s)) ScreenToClient(h, &at);
    if (mouseRowPos(s, at.y) < 1 || mouseColPos(s, at.x) < 0) return Value();
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Each move shows itself (a few rows scroll, a page repaints).
    if (keys & MK_SHIFT) delta > 0 ? xsel::PageUp(s) : xsel::PageDown(s);
    else if (delta > 0) xsel::GoUp(s, {num(std::max<UINT>(lines, 1))});
    else xsel::GoDown(s, {num(std::max<UINT>(lines, 1))});
    return num(0);
}

// The thumb at a bar position: the top, the bottom, or the row the position stands for,
// shown with as many rows above it as there are (up to the current screen row).
void thumbTo(const Value& s, int64_t pos) {
    const int64_t len = xsel::KeyCount(s).asInt64();
    const int64_t max = std::max<int64_t>(2, std::min<int64_t>(data::kBarScale, len));
    if (pos <= 1) {
        xsel::GoTop(s);
    } else if (pos >= max) {
        xsel::GoBottom(s);
    } else {
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        xsel::KeyNo(s, {num(data::rowOfBarPos(pos, len))});
        SetCursor(old);
        const Value skip = xsel::bSkip(s);
        const int64_t back = skip.isBlock() ? -rt::runtime().evalBlock(skip, {num(1 - nOf(xsel::nRowSel, s))}).asInt64() : 0;
        if (skip.isBlock()) rt::runtime().evalBlock(skip, {num(back)});
        putN(xsel::set_nRowSel, s, back + 1);
        putN(xsel::set_nVScrollPos, s, data::rowOfBarPos(pos, len));
        xsel::Change(s, {flag(true)});
    }
    updateBars(s);
    repaint(s);
}

// VScroll(nWParam, nLParam): the window's own bar only; the row moves show themselves.
Value mVScroll(Frame& f) {
    const Value& s = f.self();
    const auto dropped = [&](int64_t pos) {
        thumbTo(s, pos);
        return num(0);
    };
    return browse::scrollRows(f, dropped);
}

Value mHScroll(Frame& f) {
    const Value& s = f.self();
    const std::optional<browse::BarNote> note = browse::ownBarNote(f);
    if (!note) return Value();
    const int64_t pos = note->pos;
    switch (note->code) {
    case SB_LINELEFT: xsel::GoLeft(s); break;
    case SB_LINERIGHT: xsel::GoRight(s); break;
    case SB_PAGELEFT: xsel::GoLeft(s, {flag(true)}); break;
    case SB_PAGERIGHT: xsel::GoRight(s, {flag(true)}); break;
    case SB_LEFT: xsel::GoLeftMost(s); break;
    case SB_RIGHT: xsel::GoRightMost(s); break;
    case SB_THUMBPOSITION: xsel::SelectCol(s, {num(pos), flag(true)}); break;
    default: return Value();
    }
    updateBars(s);
    repaint(s);
    return num(0);
}

Value mMouseRowPos(Frame& f) { return num(mouseRowPos(f.self(), f.arg(1).asInt64())); }
Value mMouseColPos(Frame& f) { return num(mouseColPos(f.self(), f.arg(1).asInt64())); }

// aCellCoor(nRow, nCol): {top, left, bottom, right} of a cell.
Value mCellCoor(Frame& f) {
    const Value& s = f.self();
    const Bands b = bandsOf(s);
    const int64_t row = rt::lib::intOr(f, 1, nOf(xsel::nRowSel, s)), pos = rt::lib::intOr(f, 2, nOf(xsel::nColSel, s));
    const auto cols = placedColumns(s);
    if (pos < 1 || static_cast<size_t>(pos) > cols.size()) return Value();
    const Placed& c = cols[static_cast<size_t>(pos - 1)];
    const int64_t top = (row - 1) * b.row + b.header;
    return Value::array({num(top), num(c.left), num(top + b.row - 1), num(c.left + c.width - 1)});
}

}  // namespace txbrowse_input_local
}  // namespace

void addInputMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_input_local;
    b.method("KeyDown", mKeyDown).method("KeyChar", mKeyChar).method("LButtonDown", mLButtonDown);
    b.method("LButtonUp", mLButtonUp).method("MouseMove", mMouseMove).method("LDblClick", mLDblClick);
    b.method("MouseWheel", mMouseWheel).method("VScroll", mVScroll).method("HScroll", mHScroll);
    b.method("MouseRowPos", mMouseRowPos).method("MouseColPos", mMouseColPos).method("aCellCoor", mCellCoor);
}

}  // namespace win::xbrowse
