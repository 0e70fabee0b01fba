// TSBrowse's vertical movement: skipping, top and bottom, one row and one page, absolute rows,
// the vertical bar (one scale: range capped at 65,535, positions written scaled and read back
// through GetRealPos), the logical position, Reset and Display, and the wheel and bar messages.
#include <algorithm>
#include <cstdlib>

#include "grid/gridbase.h"
#include "grid/model/gridrules.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "source/browses/browsebuild.h"
#include "source/browses/browsenav.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_nav_local {

using namespace grid::access;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kNLogicPos("nLogicPos"), kVScroll("VScroll"), kHScroll("HScroll"), kGoLeft("GoLeft"),
    kGoRight("GoRight"), kGetPos("GetPos"), kGetRange("GetRange"), kSetRange("SetRange"), kSetPage("SetPage"),
    kSetFilter("SetFilter"), kIsColVisible("IsColVisible"), kPaint("Paint"), kSetPos("SetPos");

int64_t vis(const Value& s) { return grid::visibleRows(s); }
int64_t logicPos(const Value& s) { return kNLogicPos(s).asInt64(); }
void leaveAppend(const Value& s) { setFlag(s, D::lAppendMode, false); }
bool keyOrdered(const Value& s) {
    Value driver = get(s, D::cDriver);
    return grid::isTableGrid(s) && driver.isString() && driver.str() == "ADS";
}

// The current record of a table grid, else the logical position.
Value currentRecord(const Value& s) {
    if (grid::isTableGrid(s)) {
        grid::InArea area(s);
        return area.open() ? Value::integer(db::recNo()) : num(0);
    }
    return get(s, D::nAt);
}

bool anyEditable(const Value& s) {
    for (int64_t i = 1; i <= grid::columnCount(s); ++i)
        if (getData(grid::column(s, i), SColumnData::lEdit).asLogical()) return true;
    return false;
}

bool whenAllows(const Value& col) {
    Value when = getData(col, SColumnData::bWhen);
    return !when.deref().isBlock() || rt::runtime().evalBlock(when, {}).asLogical();
}

// The text-grid rules when its bar is switched off: true when the move is refused.
bool textWithoutBar(const Value& s, int64_t row) {
    if (!grid::isTextGrid(s) || !isOn(s, D::lNoVScroll)) return false;
    if (row > 1 && count(s, D::nLen) <= vis(s)) return true;
    setNum(s, D::nRowPos, row > 1 ? vis(s) : 1);
    return false;
}

Value mSkip(Frame& f) { return num(grid::skipRows(f.self(), rt::lib::intOr(f, 1, 1))); }

Value mGoTop(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    if (grid::countRows(s) == 0) return Value();
    leaveAppend(s);
    if (!isOn(s, D::lHitTop)) {
        grid::goTopRows(s);
        setFlag(s, D::lHitBottom, false);
        setNum(s, D::nRowPos, 1);
        setNum(s, D::nAt, 1);
        grid::refresh(s);
        grid::barToTop(s);
        grid::changed(s, num(VK_UP));
        grid::kHiliteCell.sendIf(s, {get(s, D::nCell)});
    }
    setFlag(s, D::lHitTop, true);
    return Value();
}

Value mGoBottom(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    int64_t rows = grid::countRows(s);
    if (rows == 0) return Value();
    leaveAppend(s);
    if (!isOn(s, D::lHitBottom)) {
        grid::goBottomRows(s);
        setFlag(s, D::lHitBottom, true);
        setFlag(s, D::lHitTop, false);
        setNum(s, D::nRowPos, std::min(vis(s), rows));
        setNum(s, D::nAt, keyOrdered(s) ? logicPos(s) : rows);
        grid::changed(s);
        grid::barToBottom(s);
        grid::refresh(s, rows < vis(s));
    }
    return Value();
}

// Starts appending below the last row: the first editable column that its bWhen allows becomes
// current, the cursor goes onto the phantom row and the editor is asked for with Enter.
void startAppending(const Value& s) {
    int64_t target = 0;
    for (int64_t i = 1; i <= grid::columnCount(s) && !target; ++i) {
        Value col = grid::column(s, i);
        if (getData(col, SColumnData::lEdit).asLogical() && whenAllows(col)) target = i;
    }
    if (!target) return;
    for (int guard = 0; !kIsColVisible(s, {num(target)}).asLogical() && guard < grid::columnCount(s); ++guard)
        kGoRight(s);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    setNum(s, D::nCell, target);
    grid::kHiliteCell.sendIf(s, {num(target)});
    grid::drawLine(s, get(s, D::nRowPos));
    setFlag(s, D::lAppendMode, true);
    kGoDown(s);
    setData(getData(s, WindowData::oWnd), WindowData::nLastKey, num(VK_RETURN));
    grid::drawSelect(s);
    PostMessageW(windowOf(s), WM_KEYDOWN, VK_RETURN, 0);
}

Value mGoDown(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    bool canAppend = isOn(s, D::lCanAppend);
    if (count(s, D::nLen) == 0 && !isOn(s, D::lAppendMode)) {
        if (!canAppend) return Value();
        setNum(s, D::nRowPos, 1);
    }
    if (textWithoutBar(s, 2)) return Value();
    bool appendable = canAppend && anyEditable(s);
    bool appending = isOn(s, D::lAppendMode);
    if (!isOn(s, D::lHitBottom)) {
        if (!appending && !grid::isTextGrid(s)) grid::drawLine(s, get(s, D::nRowPos));
        if (grid::skipRows(s, 1) == 1) {
            setFlag(s, D::lHitTop, false);
            int64_t rows = vis(s), row = count(s, D::nRowPos);
            if (row < rows) {
                setNum(s, D::nRowPos, row + 1);
            } else if (isOn(s, D::lPageMode)) {
                setNum(s, D::nRowPos, 1);
                grid::refresh(s, logicPos(s) + rows - 1 > count(s, D::nLen));
            } else {
                grid::scrollRows(s, 1);
                setNum(s, D::nRowPos, rows);
            }
        } else {
            setFlag(s, D::lHitBottom, true);
        }
        if (!appending && !isOn(s, D::lEditing)) grid::drawSelect(s);
        if (!appending) grid::barTo(s, logicPos(s));
        grid::changed(s);
    }
    if (appendable && isOn(s, D::lHitBottom) && !isOn(s, D::lAppendMode)) {
        put(s, D::nPrevRec, currentRecord(s));
        startAppending(s);
    }
    return Value();
}

// Up goes back to the record kept when appending started only to leave the phantom row of a
// key range; a record kept by an earlier Down never moves the cursor.
Value mGoUp(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    bool appending = isOn(s, D::lAppendMode);
    if (count(s, D::nLen) == 0 && !appending) return Value();
    if (count(s, D::nLen) == 0) {
        leaveAppend(s);
        setFlag(s, D::lHitBottom, false);
        setNum(s, D::nRowPos, std::max<int64_t>(count(s, D::nRowPos) - 1, 1));
        appending = false;
    }
    if (textWithoutBar(s, 1)) return Value();
    if (appending && isOn(s, D::lFilterMode) && get(s, D::nPrevRec).isNumber()) {
        grid::InArea area(s);
        if (area.open()) db::goTo(get(s, D::nPrevRec).asInt64());
    }
    if (!isOn(s, D::lHitTop)) {
        if (!appending) grid::drawLine(s, get(s, D::nRowPos));
        int64_t rows = vis(s);
        bool moved = appending && isOn(s, D::lFilterMode) ? true : grid::skipRows(s, -1) == -1;
        if (moved) {
            setFlag(s, D::lHitBottom, false);
            int64_t row = count(s, D::nRowPos);
            if (row > 1) {
                if (!appending || count(s, D::nLen) < rows) setNum(s, D::nRowPos, row - 1);
                if (appending) {
                    grid::refresh(s, count(s, D::nLen) < rows);
                    grid::kHiliteCell.sendIf(s, {get(s, D::nCell)});
                }
            } else if (isOn(s, D::lPageMode)) {
                setNum(s, D::nRowPos, rows);
                grid::refresh(s);
            } else {
                grid::scrollRows(s, -1);
            }
        } else if (!appending) {
            setFlag(s, D::lHitTop, true);
        }
        grid::drawSelect(s);
        if (!appending) grid::barTo(s, logicPos(s));
        grid::changed(s, num(VK_UP));
    }
    leaveAppend(s);
    put(s, D::nPrevRec, Value());
    return Value();
}

Value mPageDown(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    leaveAppend(s);
    if (grid::countRows(s) == 0 || isOn(s, D::lHitBottom)) return Value();
    int64_t n = rt::lib::intOr(f, 1, vis(s)), row = count(s, D::nRowPos);
    grid::drawLine(s, num(row));
    bool pageMode = isOn(s, D::lPageMode);
    int64_t skipped;
    if (pageMode && row < n) {
        skipped = grid::skipRows(s, n - row);
        pageMode = false;
    } else {
        skipped = grid::skipRows(s, 2 * n - row);
    }
    if (skipped > 0) setFlag(s, D::lHitTop, false);
    else setFlag(s, D::lHitBottom, true);
    if (skipped < n && !pageMode) {
        setNum(s, D::nRowPos, std::min(row + skipped, n));
        if (skipped > n - row) grid::refresh(s);
    } else if (skipped < n) {
        grid::refresh(s);
    } else {
        grid::skipRows(s, -n);
        grid::skipRows(s, row);
        grid::refresh(s, count(s, D::nLen) < vis(s));
    }
    grid::drawSelect(s);
    grid::changed(s, num(VK_NEXT));
    if (isOn(s, D::lHitBottom)) grid::barToBottom(s);
    else grid::barTo(s, logicPos(s));
    return Value();
}

Value mPageUp(Frame& f) {
    const Value& s = f.self();
    grid::resetSeek(s);
    setFlag(s, D::lHitBottom, false);
    leaveAppend(s);
    int64_t n = rt::lib::intOr(f, 1, vis(s)), row = count(s, D::nRowPos);
    if (isOn(s, D::lPageMode) && row > 1) {
        grid::drawLine(s, num(row));
        grid::skipRows(s, 1 - row);
        setNum(s, D::nRowPos, 1);
        grid::refresh(s);
        grid::barTo(s, logicPos(s));
        grid::changed(s, num(VK_PRIOR));
        return Value();
    }
    int64_t skipped = -grid::skipRows(s, -n);
    if (grid::countRows(s) == 0) return Value();
    if (!isOn(s, D::lHitTop)) {
        if (skipped == 0) {
            setFlag(s, D::lHitTop, true);
        } else if (skipped < n) {
            setNum(s, D::nRowPos, 1);
            grid::barTo(s, 1);
        } else {
            grid::barTo(s, logicPos(s));
        }
        grid::refresh(s);
        grid::changed(s, num(VK_PRIOR));
    } else {
        grid::barToTop(s);
    }
    return Value();
}

// GoPos(nRow, nCol): one column and one row at a time, bChange once at the end.
Value mGoPos(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return Value();
    int64_t row = f.arg(1).asInt64(), col = f.arg(2).asInt64();
    auto rowNow = [&] { return grid::isArrayGrid(s) ? count(s, D::nAt) : count(s, D::nRowPos); };
    int64_t start = rowNow();
    Value change = getData(s, ControlData::bChange);
    setData(s, ControlData::bChange, Value());
    Value parent = getData(s, WindowData::oWnd);
    for (int64_t guard = grid::columnCount(s); count(s, D::nCell) != col && guard-- > 0;) {
        int64_t before = count(s, D::nCell);
        (before < col ? kGoRight : kGoLeft)(s);
        if (count(s, D::nCell) == before) break;
    }
    for (int64_t guard = std::abs(row - start) + 1; rowNow() != row && guard-- > 0;) {
        int64_t before = rowNow();
        bool down = before < row;
        setData(parent, WindowData::nLastKey, num(down ? VK_DOWN : VK_UP));
        (down ? kGoDown : kGoUp)(s);
        if (rowNow() == before) break;
    }
    setData(s, ControlData::bChange, change);
    if (rowNow() != start) grid::changed(s);
    return Value();
}

Value mNLogicPos(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) setNum(s, D::nAt, grid::kRecNo(get(s, D::oTxtFile)).asInt64());
    if (!keyOrdered(s)) return get(s, D::nAt);
    int64_t key;
    {
        grid::InArea area(s);
        key = evalBlock(get(s, D::bKeyNo), {}).asInt64();
    }
    if (key > 0 && isOn(s, D::lFilterMode))
        key = gridmodel::rowOfKey(key, count(s, D::nFirstKey), isOn(s, D::lDescend));
    return num(key <= 0 ? count(s, D::nLen) + 1 : key);
}

Value mGetRealPos(Frame& f) { return num(gridmodel::realPos(f.arg(1).asInt64(), count(f.self(), D::nLen))); }

// A long thumb drop in a key-ordered table reaches its key position in one jump of the order
// (as the other drivers' bGoToPos does), never record by record; a record the area hides gives
// way to the next one shown.
bool jumpsByKey(const Value& s, int64_t distance) {
    return keyOrdered(s) && !isOn(s, D::lFilterMode) && !get(s, D::oDbf).isObject() && std::llabs(distance) > vis(s);
}

void jumpToKey(const Value& s, int64_t target) {
    {
        grid::InArea area(s);
        rt::tables::WorkArea* wa = rt::tables::currentArea();
        if (!area.open() || !wa) return;
        db::orderKeyGoTo(target);
        if (!wa->eof() && !wa->visible()) wa->skip(1);
        if (wa->eof()) wa->skip(-1);
    }
    setNum(s, D::nAt, logicPos(s));
}

// VScroll(nCode, nPos): the bar's notifications; a thumb drop skips from where the grid is to
// the row the thumb stands for, read back through the bar's scale.
Value mVScroll(Frame& f) {
    const Value& s = f.self();
    if (GetFocus() != windowOf(s)) grid::setFocus(s);
    const int64_t code = f.arg(1).asInt64();
    if (code == SB_LINEDOWN && isOn(s, D::lHitBottom)) return num(0);
    if (code != SB_THUMBPOSITION) return browse::sendRowMove(s, code) ? num(0) : Value();
    int64_t rows = grid::countRows(s);
    if (rows == 0) return num(0);
    Value bar = getData(s, WindowData::oVScroll);
    int64_t pos = f.arg(2).asInt64(), page = std::min(vis(s), rows);
    const rt::ArrayData* range = kGetRange(bar).arr();
    int64_t lo = range && range->size() == 2 ? range->items[0].asInt64() : 1;
    int64_t hi = range && range->size() == 2 ? range->items[1].asInt64() : gridmodel::barMaximum(rows);
    if (pos <= 1) {
        kGoTop(s);
        return num(0);
    }
    if (pos + page - 1 >= hi) {
        kGoBottom(s);
        return num(0);
    }
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    int64_t target = gridmodel::realPos(pos, rows);
    if (get(s, D::bGoToPos).deref().isBlock()) {
        grid::InArea area(s);
        evalBlock(get(s, D::bGoToPos), {num(target)});
    } else if (jumpsByKey(s, target - logicPos(s))) {
        jumpToKey(s, target);
    } else {
        grid::skipRows(s, target - logicPos(s));
    }
    SetCursor(old);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    kSetPos.sendIf(bar, {num(pos)});
    int64_t shown = std::min(vis(s), rows);
    if (pos + page - 1 - lo < vis(s)) setNum(s, D::nRowPos, 1);
    else if (hi - pos < shown) setNum(s, D::nRowPos, std::max<int64_t>(shown - (hi - pos), 1));
    grid::refresh(s);
    grid::changed(s, num(0));
    return num(0);
}

// Reset(): cursor to the first cell, the key range re-applied or the rows recounted, a new bar.
Value mReset(Frame& f) {
    const Value& s = f.self();
    setNum(s, D::nRowPos, 1);
    setNum(s, D::nCell, 1);
    int64_t rows;
    if (grid::isTableGrid(s) && isOn(s, D::lFilterMode)) {
        kSetFilter(s, {get(s, D::cField), get(s, D::uValue1), get(s, D::uValue2)});
        rows = count(s, D::nLen);
    } else {
        rows = grid::countRows(s);
    }
    if (!isOn(s, D::lNoVScroll)) {
        Value bar = getData(s, WindowData::oVScroll);
        if (rows <= vis(s) && bar.isObject()) kSetRange(bar, {num(0), num(-1)});
        else grid::makeVerticalBar(s, rows);
    }
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    grid::refresh(s, true);
    return Value();
}

// Display(): the bars' ranges brought up to date, then the paint.
Value mDisplay(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, WindowData::oWnd);
    HWND ph = windowOf(parent);
    if (!ph || !IsWindowVisible(ph) || (grid::aliasOf(s).empty() && !grid::isTreeGrid(s))) return num(0);
    if (grid::isTableGrid(s) && !grid::InArea(s).open()) {
        // Its table was closed under it (its window closing): nothing to read, the paint is over.
        sel::BeginPaint(s);
        sel::EndPaint(s);
        return num(0);
    }
    sel::BeginPaint(s);
    int64_t before = count(s, D::nLen), rows = grid::countRows(s);
    Value bar = getData(s, WindowData::oVScroll);
    if (bar.isObject()) {
        // The bar's own maximum, as it was last set: a window class that keeps a bar of its
        // own (a list box the grid took over) puts the native range back on every resize, and
        // judging by that range set it again on every paint, each one asking for the next.
        const int64_t hi = getData(bar, SBScrlBarData::nMax).asInt64();
        if (rows != before || hi != gridmodel::barMaximum(std::max<int64_t>(rows, 1)))
            kSetRange(bar, {num(1), num(gridmodel::barMaximum(std::max<int64_t>(rows, 1)))});
    }
    if (Value hbar = getData(s, WindowData::oHScroll); hbar.isObject() && !grid::isTextGrid(s))
        kSetRange(hbar, {num(1), num(std::max<int64_t>(grid::columnCount(s), 1))});
    kPaint(s);
    sel::EndPaint(s);
    if (grid::isTableGrid(s) && isOn(s, D::lHasFocus) && (rows == 0 || count(s, D::nRowPos) == 0)) kGoDown(s);
    grid::changed(s, num(0));
    return num(0);
}

// HandleEvent: the wheel over the grid scrolls it a row a notch; the bars' messages move it.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64(), w = f.arg(2).asInt64(), l = f.arg(3).asInt64();
    if (msg == WM_MOUSEWHEEL) {
        RECT r{};
        GetWindowRect(windowOf(s), &r);
        POINT p{static_cast<short>(l & 0xFFFF), static_cast<short>((l >> 16) & 0xFFFF)};
        if (PtInRect(&r, p)) {
            int64_t delta = static_cast<short>((w >> 16) & 0xFFFF);
            int64_t notches = std::max<int64_t>(std::abs(delta / 120), 1);
            for (int64_t i = 0; i < notches; ++i) kVScroll(s, {num(delta > 0 ? 0 : 1)});
            return num(0);
        }
    } else if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
        const rt::Selector& to = msg == WM_VSCROLL ? kVScroll : kHScroll;
        const browse::BarNote note = browse::barNote(f.arg(2));
        return to(s, {num(note.code), num(note.pos)});
    }
    return sel::HandleEvent.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

}  // namespace tsbrowse_nav_local
}  // namespace

void addSBrowseNavMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_nav_local;
    browse::addMethods(b, {{"Skip", mSkip}, {"GoTop", mGoTop}, {"GoBottom", mGoBottom}, {"GoDown", mGoDown},
                           {"GoUp", mGoUp}, {"PageDown", mPageDown}, {"PageUp", mPageUp}, {"GoPos", mGoPos},
                           {"nLogicPos", mNLogicPos}, {"GetRealPos", mGetRealPos}, {"VScroll", mVScroll},
                           {"Reset", mReset}, {"Display", mDisplay}, {"HandleEvent", mHandleEvent}});
}

}  // namespace win
