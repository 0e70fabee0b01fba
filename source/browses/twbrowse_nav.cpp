// TWBrowse's movements: rows (GoUp .. PageDown, UpStable), columns (GoLeft, GoRight), the scroll
// messages, the keys and the wheel. Every vertical move reads the row count first and does
// nothing on an empty browse.
#include <windows.h>

#include <algorithm>

#include "source/browses/browsebuild.h"
#include "source/browses/browsenav.h"
#include "source/browses/twbrowse.h"
#include "source/data/browserules.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/graphics/gdifuncs.h"

namespace win::wbrowse {

namespace {
namespace twbrowse_nav_local {

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kPageUp("PageUp"), kPageDown("PageDown"), kIsColVisible("IsColVisible"), kEnd("End"),
    kToggle("Toggle"), kGetRange("GetRange");

// Not a pure test: it recounts the rows first, and mGoBottom relies on nLen being refreshed by
// this call.
bool rowsPresent(const Value& s) { return countRows(s) >= 1; }

void scrollBy(const Value& s, int64_t direction) {
    scrollBrowseRows(windowOf(s), static_cast<int>(direction), fontOf(s));
}

// skipRows returns the signed number of rows moved, and only a full -1 counts as a step. The
// selection then climbs one screen row, or on the first row the painted rows are scrolled instead.
// A failed step sets lHitTop, which makes later calls return at once until a downward move clears
// it.
Value mGoUp(Frame& f) {
    const Value& s = f.self();
    if (!rowsPresent(s) || isOn(s, W::lHitTop)) return Value();
    drawLine(s, count(s, W::nRowPos));
    if (skipRows(s, -1) == -1) {
        setFlag(s, W::lHitBottom, false);
        if (count(s, W::nRowPos) > 1) setNum(s, W::nRowPos, count(s, W::nRowPos) - 1);
        else scrollBy(s, -1);
        barBy(s, -1);
    } else {
        setFlag(s, W::lHitTop, true);
    }
    // Needed on both paths, because drawLine has already redrawn the selected row even when no
    // record lies above.
    drawSelect(s);
    changed(s);
    return Value();
}

Value mGoDown(Frame& f) {
    const Value& s = f.self();
    if (!rowsPresent(s) || isOn(s, W::lHitBottom)) return Value();
    drawLine(s, count(s, W::nRowPos));
    if (skipRows(s, 1) == 1) {
        setFlag(s, W::lHitTop, false);
        // Mirror of mGoUp: with 10 visible rows, row 9 moves to row 10, while on row 10 the
        // selection stays and the content scrolls.
        if (count(s, W::nRowPos) < visibleRows(s)) setNum(s, W::nRowPos, count(s, W::nRowPos) + 1);
        else scrollBy(s, 1);
        barBy(s, 1);
    } else {
        setFlag(s, W::lHitBottom, true);
    }
    drawSelect(s);
    changed(s);
    return Value();
}

Value mGoTop(Frame& f) {
    const Value& s = f.self();
    if (!rowsPresent(s) || isOn(s, W::lHitTop)) return Value();
    goTopRows(s);
    setFlag(s, W::lHitTop, true);
    setFlag(s, W::lHitBottom, false);
    setNum(s, W::nRowPos, 1);
    repaint(s);
    barTo(s, 1);
    changed(s);
    return Value();
}

Value mGoBottom(Frame& f) {
    const Value& s = f.self();
    // Read before rowsPresent recounts. If rows were added since, lHitBottom refers to an older
    // last row and is dropped, or the early return below would keep the browse from reaching the
    // new end.
    const int64_t before = count(s, W::nLen);
    if (!rowsPresent(s)) return Value();
    if (count(s, W::nLen) > before) setFlag(s, W::lHitBottom, false);
    if (isOn(s, W::lHitBottom)) return Value();
    setFlag(s, W::lHitBottom, true);
    setFlag(s, W::lHitTop, false);
    goBottomRows(s);
    // Walks back from the last record to learn how many rows fit above it, then returns. With 10
    // visible rows and 4 records the skip of -9 moves 3, so back is 3 and nRowPos 4; with 100
    // records back is 9 and nRowPos 10.
    const int64_t back = -skipRows(s, -(std::max<int64_t>(visibleRows(s), 1) - 1));
    skipRows(s, back);
    setNum(s, W::nRowPos, back + 1);
    resetBarRange(s);
    repaint(s);
    barTo(s, count(s, W::nLen));
    changed(s);
    return Value();
}

Value mPageUp(Frame& f) {
    const Value& s = f.self();
    if (!rowsPresent(s)) return Value();
    // The page length may be passed as the first argument; otherwise it is the number of visible
    // rows.
    const int64_t n = rt::lib::intOr(f, 1, visibleRows(s));
    if (isOn(s, W::lHitTop)) {
        barTo(s, 1);
        return Value();
    }
    const int64_t moved = -skipRows(s, -n);
    if (moved == 0) {
        setFlag(s, W::lHitTop, true);
        return Value();
    }
    setFlag(s, W::lHitBottom, false);
    // Fewer rows than a page means the first record was reached, so the selection goes to row 1.
    // After a full page nRowPos is left alone and the selection keeps its place on screen.
    if (moved < n) {
        setNum(s, W::nRowPos, 1);
        barTo(s, 1);
    } else {
        barBy(s, -moved);
    }
    repaint(s);
    changed(s);
    return Value();
}

Value mPageDown(Frame& f) {
    const Value& s = f.self();
    if (!rowsPresent(s) || isOn(s, W::lHitBottom)) return Value();
    const int64_t n = rt::lib::intOr(f, 1, visibleRows(s)), row = count(s, W::nRowPos);
    // Looks ahead to the last row of the next page. With n = 10 and row = 3 it skips 17; if all 17
    // exist, going back n - row = 7 leaves a net move of 10 on the same screen row.
    const int64_t look = skipRows(s, std::max<int64_t>(2 * n - row, 0));
    if (look > 0) setFlag(s, W::lHitTop, false);
    if (look < n) {
        // Less than a page was left, so the skip has already ended on the last record. From row 3
        // with 5 records left the selection lands on row 8, and it never goes below row n.
        setNum(s, W::nRowPos, std::min(row + look, std::max<int64_t>(n, 1)));
        setFlag(s, W::lHitBottom, true);
        barTo(s, count(s, W::nLen));
    } else {
        skipRows(s, -(n - row));
        barBy(s, look - (n - row));
    }
    repaint(s);
    changed(s);
    return Value();
}

// Objects match only by identity, and an object never matches a plain value. Other values need
// equal integers and must both be numbers or both not, so 0 and nil differ.
bool sameRow(const Value& a, const Value& b) {
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && a.obj() == b.obj();
    return a.asInt64() == b.asInt64() && a.isNumber() == b.isNumber();
}

// UpStable: the remembered row stays where it was on screen when it is within the first page
// from the top, else the browse goes back to it at its old screen row.
Value mUpStable(Frame& f) {
    const Value& s = f.self();
    const int64_t oldRow = count(s, W::nRowPos);
    // Must be taken before goTopRows, which moves the data away from this row.
    const Value remembered = currentRow(s);
    countRows(s);
    goTopRows(s);
    setNum(s, W::nRowPos, 1);
    setFlag(s, W::lHitTop, false);
    setFlag(s, W::lHitBottom, false);
    bool met = false;
    const int64_t rows = std::max<int64_t>(visibleRows(s), 1);
    for (int64_t k = 1; k <= rows; ++k) {
        // Compared before skipping, so k = 1 tests the top record itself. If the remembered row is
        // the fourth record, three skips are made and nRowPos becomes 4.
        if (sameRow(currentRow(s), remembered)) {
            setNum(s, W::nRowPos, k);
            met = true;
            break;
        }
        if (skipRows(s, 1) != 1) break;
    }
    if (!met) {
        // The search moved the data position, so it has to be put back. The old screen row is
        // clamped because the number of visible rows may be smaller now.
        backToRow(s, remembered);
        setNum(s, W::nRowPos, std::clamp<int64_t>(oldRow, 1, rows));
    }
    changed(s);
    return Value();
}

int64_t columnCount(const Value& s) { return static_cast<int64_t>(columnSizes(s).arr()->size()); }

// Adds the sizes from the first shown column through the asked one and requires the whole sum to
// fit; a column left of nColPos is not visible. A vertical bar takes 16 pixels: sizes 100 and 80
// in a width of 200 give 180 against 184, so the second column is visible.
Value mIsColVisible(Frame& f) {
    const Value& s = f.self();
    const int64_t col = f.arg(1).asInt64(), from = count(s, W::nColPos);
    if (col < from) return flag(false);
    const Value sizes = columnSizes(s);
    int64_t width = 0;
    for (int64_t i = from; i <= col; ++i) width += columnSize(sizes, i);
    HWND h = windowOf(s);
    const bool vBar = h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_VSCROLL);
    return flag(width <= windowWidth(s) - (vBar ? 16 : 0));
}

bool colVisible(const Value& s, int64_t col) { return kIsColVisible(s, {num(col)}).asLogical(); }

Value mGoLeft(Frame& f) {
    const Value& s = f.self();
    const int64_t act = count(s, W::nColAct);
    if (act <= 1) return Value();
    // With cell style and the target column in view only the selection moves. Otherwise the first
    // shown column also steps left, which needs a full repaint.
    if (isOn(s, W::lCellStyle) && act - 1 >= count(s, W::nColPos) && colVisible(s, act - 1)) {
        setNum(s, W::nColAct, act - 1);
        drawSelect(s);
    } else {
        setNum(s, W::nColPos, std::max<int64_t>(count(s, W::nColPos) - 1, 1));
        setNum(s, W::nColAct, act - 1);
        repaint(s);
    }
    hBarTo(s, count(s, W::nColAct));
    return Value();
}

// GoRight: the first shown column advances while the active one is not visible, and stops
// when it reaches the active column (a column wider than the browse is never all visible).
Value mGoRight(Frame& f) {
    const Value& s = f.self();
    const int64_t act = count(s, W::nColAct);
    if (act >= columnCount(s)) return Value();
    setNum(s, W::nColAct, act + 1);
    // Taken before the loop scrolls, since afterwards it could no longer tell whether redrawing
    // the selection is enough. With columns of 100 in a width of 250, going from column 3 to 4
    // with nColPos 1 advances nColPos to 3, where 200 pixels fit.
    const bool wasVisible = colVisible(s, act + 1);
    while (!colVisible(s, act + 1) && count(s, W::nColPos) < act + 1) setNum(s, W::nColPos, count(s, W::nColPos) + 1);
    if (!isOn(s, W::lCellStyle)) {
        // Without cell style the result of the loop is overridden: the active column becomes the
        // first one shown.
        setNum(s, W::nColPos, act + 1);
        repaint(s);
    } else if (wasVisible) {
        drawSelect(s);
    } else {
        repaint(s);
    }
    hBarTo(s, count(s, W::nColAct));
    return Value();
}

Value mNAtCol(Frame& f) {
    const Value& s = f.self();
    const int64_t x = rt::lib::intOr(f, 1, 0), cols = columnCount(s);
    const Value sizes = columnSizes(s);
    // Uses the same border positions as borderAt. Sizes 50 and 30 give column 1 for x up to 50 and
    // column 2 up to 81; any x further right gives the last column. With no columns the answer is
    // 1.
    int64_t right = -1;
    for (int64_t i = count(s, W::nColPos); i <= cols; ++i) {
        right += columnSize(sizes, i) + 1;
        if (right >= x) return num(i);
    }
    return num(std::max<int64_t>(cols, 1));
}

// ReSize(nType, nWidth, nHeight)
Value mReSize(Frame& f) {
    const Value& s = f.self();
    const int64_t rows = std::max<int64_t>(visibleRows(s), 1);
    if (count(s, W::nRowPos) > rows) setNum(s, W::nRowPos, rows);
    const Value sizes = columnSizes(s);
    const int64_t width = f.arg(2).isNumber() ? f.arg(2).asInt64() : windowWidth(s);
    // last ends as the last column whose left edge lies within the new width. With columns of 100
    // and a width of 250 the left edges are 0, 101, 202 and 303, so last is 3 and a higher nColAct
    // is pulled back to it.
    int64_t left = 0, last = count(s, W::nColPos);
    for (int64_t i = count(s, W::nColPos); i <= columnCount(s); ++i) {
        if (left > width) break;
        last = i;
        left += columnSize(sizes, i) + 1;
    }
    if (count(s, W::nColAct) > last) setNum(s, W::nColAct, last);
    return sel::ReSize.sendSuper(s, f.methodClass, allArgs(f));
}

Value thumbTo(const Value& s, int64_t pos) {
    if (count(s, W::nLen) < 1) return num(0);
    Value bar = getData(s, WindowData::oVScroll);
    const rt::ArrayData* range = kGetRange.sendIf(bar).arr();
    // The bar's own range gives the maximum when it has two elements; otherwise the position that
    // belongs to the last row is used. pos is a bar position, not a row, and rowOfBarPos converts
    // it further down.
    const int64_t max = range && range->size() == 2 ? range->items[1].asInt64() : data::barPosOfRow(count(s, W::nLen), count(s, W::nLen));
    if (pos <= 1) return kGoTop(s);
    if (pos >= max) return kGoBottom(s);
    const int64_t len = count(s, W::nLen), row = data::rowOfBarPos(pos, len), rows = visibleRows(s);
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const int64_t moved = skipRows(s, row - count(s, W::nVScrollPos));
    SetCursor(old);
    setFlag(s, W::lHitTop, false);
    setFlag(s, W::lHitBottom, false);
    // Built from the rows really moved, so the bar matches the data even when the skip fell short.
    const int64_t at = count(s, W::nVScrollPos) + moved;
    barTo(s, at);
    // Near either end the screen row is corrected so that no blank rows appear. With 10 visible
    // rows, record 4 goes to row 4, and record 97 of 100 goes to 10 - 3 = row 7. In between
    // nRowPos stays as it was.
    if (at - 1 < rows) setNum(s, W::nRowPos, at);
    else if (len - at < rows) setNum(s, W::nRowPos, std::max<int64_t>(std::min(rows, len) - (len - at), 1));
    repaint(s);
    changed(s);
    return num(0);
}

// VScroll(wParam, lParam): only the browse's own bar (lParam 0).
Value mVScroll(Frame& f) {
    return browse::scrollRows(f, [&](int64_t pos) { return thumbTo(f.self(), pos); });
}

Value mHScroll(Frame& f) {
    const Value& s = f.self();
    // An open editor is ended before the columns move under it.
    if (Value editor = get(s, W::oGet); editor.isObject()) kEnd.sendIf(editor);
    const auto [code, pos] = browse::barNote(f.arg(1));
    const int64_t cols = columnCount(s);
    const Value sizes = columnSizes(s);
    // The line codes return at once because mGoLeft and mGoRight update the bar and paint
    // themselves. The other handled codes only choose nColPos and share the code after the switch,
    // which makes that column the active one.
    switch (code) {
        case SB_LINELEFT: kGoLeft(s); return num(0);
        case SB_LINERIGHT: kGoRight(s); return num(0);
        case SB_PAGELEFT: {
            // Takes in columns on the left while their sizes fit the window: with columns of 100
            // and a width of 250, column 5 goes back to column 3.
            int64_t col = count(s, W::nColPos), width = 0;
            while (col > 1 && width + columnSize(sizes, col - 1) <= windowWidth(s)) width += columnSize(sizes, --col);
            setNum(s, W::nColPos, col);
            break;
        }
        case SB_PAGERIGHT: {
            int64_t col = count(s, W::nColPos);
            while (col < cols && colVisible(s, col)) ++col;
            setNum(s, W::nColPos, col);
            break;
        }
        case SB_LEFT: setNum(s, W::nColPos, 1); break;
        case SB_RIGHT: setNum(s, W::nColPos, std::max<int64_t>(cols, 1)); break;
        case SB_THUMBPOSITION: setNum(s, W::nColPos, std::clamp<int64_t>(pos, 1, std::max<int64_t>(cols, 1))); break;
        default: return Value();
    }
    setNum(s, W::nColAct, count(s, W::nColPos));
    hBarTo(s, count(s, W::nColPos));
    repaint(s);
    return num(0);
}

bool isTreeBrowse(const Value& s) {
    Value item = getData(s, WindowData::Cargo);
    return item.isObject() && rt::upperName(rt::className(item)) == "TTREEITEM";
}

// Enter on a tree item with a subtree opens or closes it.
void toggleTreeItem(const Value& s) {
    Value item = getData(s, WindowData::Cargo);
    kToggle(item);
    // The order matters: toggling changes the rows shown, the recount updates their number, and
    // only then can the bar range be set from it.
    countRows(s);
    resetBarRange(s);
    repaint(s);
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    // GetKeyState returns a negative value while the key is down.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (f.arg(1).asInt64()) {
        case VK_UP: kGoUp(s); return num(0);
        case VK_DOWN: kGoDown(s); return num(0);
        case VK_LEFT: kGoLeft(s); return num(0);
        case VK_RIGHT: kGoRight(s); return num(0);
        case VK_HOME: kGoTop(s); return num(0);
        case VK_END: kGoBottom(s); return num(0);
        case VK_PRIOR: ctrl ? kGoTop(s) : kPageUp(s); return num(0);
        case VK_NEXT: ctrl ? kGoBottom(s) : kPageDown(s); return num(0);
        // Enter goes to the superclass when the browse holds no tree item.
        case VK_RETURN:
            if (isTreeBrowse(s)) {
                toggleTreeItem(s);
                return num(0);
            }
            [[fallthrough]];
        default: return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    }
}

// MouseWheel(nKeys, nDelta, nX, nY): columns over the lowest fifth, pages with the middle
// button held, else one row.
Value mMouseWheel(Frame& f) {
    const Value& s = f.self();
    const int64_t keys = f.arg(1).asInt64(), delta = f.arg(2).asInt64();
    POINT p{static_cast<LONG>(f.arg(3).asInt64()), static_cast<LONG>(f.arg(4).asInt64())};
    HWND h = windowOf(s);
    RECT c{};
    if (h) {
        // The wheel position comes in screen coordinates and is compared with the client area
        // below.
        ScreenToClient(h, &p);
        GetClientRect(h, &c);
    }
    const bool up = delta > 0;
    // The lowest fifth is tested before the middle button: in a client area 500 pixels high, y
    // above 400 moves columns. Each call makes one step whatever the size of delta, and a delta of
    // 0 counts as down.
    if (h && p.y > c.bottom - c.bottom / 5) up ? kGoLeft(s) : kGoRight(s);
    else if (keys & MK_MBUTTON) up ? kPageUp(s) : kPageDown(s);
    else up ? kGoUp(s) : kGoDown(s);
    return num(0);
}

// The vertical bar's methods, on the logical row 1..nLen.
Value mVSetPos(Frame& f) {
    // Like the other VGo methods, this calls only barTo or barBy and never skipRows, so moving the
    // data row is left to the caller.
    barTo(f.self(), f.arg(1).asInt64());
    return Value();
}
Value mVGetPos(Frame& f) { return num(count(f.self(), W::nVScrollPos)); }
Value mVGoUp(Frame& f) {
    barBy(f.self(), -1);
    return Value();
}
Value mVGoDown(Frame& f) {
    barBy(f.self(), 1);
    return Value();
}
Value mVGoTop(Frame& f) {
    barTo(f.self(), 1);
    return Value();
}
Value mVGoBottom(Frame& f) {
    barTo(f.self(), count(f.self(), W::nLen));
    return Value();
}
Value mVSetRange(Frame& f) {
    // The first argument is not read, as the rows start at 1. A later recount in rowsPresent may
    // replace this nLen.
    setNum(f.self(), W::nLen, f.arg(2).asInt64());
    resetBarRange(f.self());
    return Value();
}
Value mVGetMax(Frame& f) { return num(count(f.self(), W::nLen)); }
// VThumbPos(nPos): the row of a bar position; VGetThumbPos: the row of the dragged thumb.
Value mVThumbPos(Frame& f) { return num(data::rowOfBarPos(f.arg(1).asInt64(), count(f.self(), W::nLen))); }
Value mVGetThumbPos(Frame& f) {
    // SIF_TRACKPOS asks for the live thumb position in 32 bits, while the scroll message carries
    // only 16. Without a window nTrackPos stays 0.
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (HWND h = windowOf(f.self())) GetScrollInfo(h, SB_VERT, &si);
    return num(data::rowOfBarPos(si.nTrackPos, count(f.self(), W::nLen)));
}

}  // namespace twbrowse_nav_local
}  // namespace

void addNavMethods(rt::ClassBuilder& b) {
    using namespace twbrowse_nav_local;
    // UpStable and BugUp are two names for the same function.
    browse::addMethods(b, {{"GoUp", mGoUp}, {"GoDown", mGoDown}, {"GoTop", mGoTop}, {"GoBottom", mGoBottom},
                           {"PageUp", mPageUp}, {"PageDown", mPageDown}, {"UpStable", mUpStable}, {"BugUp", mUpStable},
                           {"IsColVisible", mIsColVisible}, {"GoLeft", mGoLeft}, {"GoRight", mGoRight},
                           {"nAtCol", mNAtCol}, {"ReSize", mReSize}, {"VScroll", mVScroll}, {"HScroll", mHScroll},
                           {"KeyDown", mKeyDown}, {"MouseWheel", mMouseWheel}, {"VSetPos", mVSetPos},
                           {"VGetPos", mVGetPos}, {"VGoUp", mVGoUp}, {"VGoDown", mVGoDown}, {"VGoTop", mVGoTop},
                           {"VGoBottom", mVGoBottom}, {"VSetRange", mVSetRange}, {"VGetMax", mVGetMax},
                           {"VThumbPos", mVThumbPos}, {"VGetThumbPos", mVGetThumbPos}});
}

}  // namespace win::wbrowse
