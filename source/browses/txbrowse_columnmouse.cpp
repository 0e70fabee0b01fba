// The mouse's work on a column and on the rows, as messages the browse's LButtonDown and
// LButtonUp send: a header pressed and released (a sort, a click block, or the column moved
// where it was dragged), a footer pressed and released (its click block), a column border
// dragged (ResizeBeg, ResizeEnd) and a row border dragged (the browse's HorzLine).
#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/winapi/gdi.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_columnmouse_local {

const rt::Selector kMoveCol("MoveCol"), kLClickFooter("bLClickFooter");

constexpr int64_t kMinColumnWidth = 10;
constexpr int64_t kMinRowHeight = 20;
constexpr int64_t kLineKeepsOff = 10;   // the resize line stays this far inside the column and the browse
constexpr int64_t kMoved = 2;           // a line moved by no more than this changes nothing

// An inverted line drawn straight on the window moves from where nLineAt says to `to` (-1: erased):
// the old one inverted back, the new one inverted, its place kept in nLineAt.
template <class Invert>
void moveInvertedLine(const Value& s, HWND h, int64_t to, const Invert& invert) {
    gdi::DeviceContext dc = gdi::DeviceContext::ofWindow(h);
    if (const int64_t old = nOf(wsel::nLineAt, s); old >= 0) invert(dc.get(), static_cast<int>(old));
    if (to >= 0) invert(dc.get(), static_cast<int>(to));
    putN(wsel::set_nLineAt, s, to);
}

bool sameCol(const Value& a, const Value& b) { return a.isObject() && b.isObject() && xsel::SameColAs(a, {b}).asLogical(); }

// A column's mouse message: `act`(column, browse), nil for a column without a browse.
template <class Act>
Value onColumn(const Frame& f, const Act& act) {
    const Value col = f.self();
    const Value s = xsel::oBrw(col);
    return s.isObject() ? act(col, s) : Value();
}
int64_t yOf(const Frame& f) { return f.arg(1).asInt64(); }
int64_t xOf(const Frame& f) { return f.arg(2).asInt64(); }

// The column under x, when the column is displayed there.
Value columnAt(const Value& s, int64_t x) {
    const int64_t pos = mouseColPos(s, x);
    return pos > 0 ? data::xbrw::colAtPos(s, pos) : Value();
}

// Ends a capture of `kind` by `col` (the browse's LButtonUp has ended it already).
void releaseIfHeld(const Value& s, Capture kind, const Value& col) {
    if (nOf(wsel::nCapture, s) == kind && sameCol(wsel::oCaptured(s), col)) release(s);
}

// A header or footer pressed: captured, and painted pressed.
Value press(const Frame& f, const Value& s, Capture kind, const Value& col) {
    capture(s, kind, col, xOf(f), yOf(f));
    repaint(s);
    return flag(true);
}

}  // namespace txbrowse_columnmouse_local
}  // namespace

void capture(const Value& s, Capture kind, const Value& col, int64_t x, int64_t y) {
    if (HWND h = windowOf(s)) SetCapture(h);
    putN(wsel::set_nCapture, s, kind);
    put(wsel::set_oCaptured, s, col);
    putN(wsel::set_nCaptureX, s, x);
    putN(wsel::set_nCaptureY, s, y);
}

void release(const Value& s) {
    putN(wsel::set_nCapture, s, kNoCapture);
    put(wsel::set_oCaptured, s, Value());
    if (GetCapture() == windowOf(s) && windowOf(s)) ReleaseCapture();
}

int64_t leftOf(const Value& s, const Value& col) {
    for (const Placed& c : placedColumns(s))
        if (xsel::SameColAs(c.col, {col}).asLogical()) return c.left;
    return 0;
}

int64_t resizeEdge(const Value& s, const Value& col, int64_t x) {
    const int64_t left = leftOf(s, col);
    const int64_t keep = txbrowse_columnmouse_local::kLineKeepsOff;
    return std::clamp<int64_t>(x, left + keep, std::max(left + keep, bandsOf(s).width - keep));
}

// 3 pixels wide for divider styles 5 and 6, else 1, over the browse's height; drawn straight on
// the window, so a second inversion takes it away.
void resizeLine(const Value& s, int64_t x) {
    HWND h = windowOf(s);
    if (!h) return;
    const int width = nOf(xsel::nColDividerStyle, s) >= 5 ? 3 : 1;
    const int height = static_cast<int>(bandsOf(s).height);
    txbrowse_columnmouse_local::moveInvertedLine(s, h, x, [&](HDC dc, int at) { PatBlt(dc, at - width / 2, 0, width, height, DSTINVERT); });
}

// 3 pixels high, across the browse.
void rowLine(const Value& s, int64_t y) {
    HWND h = windowOf(s);
    if (!h) return;
    const int width = static_cast<int>(bandsOf(s).width);
    txbrowse_columnmouse_local::moveInvertedLine(s, h, y, [&](HDC dc, int at) { PatBlt(dc, 0, at - 1, width, 3, DSTINVERT); });
}

// The row being resized has its number kept in nCaptureX.
int64_t resizedRowTop(const Value& s) {
    const Bands b = bandsOf(s);
    return b.header + (nOf(wsel::nCaptureX, s) - 1) * b.row;
}

// HeaderLButtonDown(nY, nX, nFlags): pressed (captured, painted white on navy) only when the
// press can do something: the columns swap, the column sorts or it has a click block.
Value colHeaderLButtonDown(Frame& f) {
    return txbrowse_columnmouse_local::onColumn(f, [&](const Value& col, const Value& s) {
        if (nOf(wsel::nCapture, s) != kNoCapture) return Value();
        const Value order = xsel::cSortOrder(col);
        const bool sorts = !order.isNil() && !(order.isString() && order.str().empty());
        if (!lOf(xsel::lAllowColSwapping, s) && !sorts && !xsel::bLClickHeader(col).isBlock()) return Value();
        return txbrowse_columnmouse_local::press(f, s, kHeaderPress, col);
    });
}

// HeaderLButtonUp(nY, nX, nFlags): released on its own header it sorts by the column (or runs
// its click block); dragged and released over another column it moves there.
Value colHeaderLButtonUp(Frame& f) {
    using namespace txbrowse_columnmouse_local;
    return onColumn(f, [&](const Value& col, const Value& s) {
        releaseIfHeld(s, kHeaderPress, col);
        const bool dragged = dropHeader(s);
        const int64_t y = yOf(f), x = xOf(f);
        const Value over = columnAt(s, x);
        if (sameCol(over, col)) {
            if (dragged) return Value();   // taken away and brought back: neither a sort nor a click
            const Value click = xsel::bLClickHeader(col);
            if (click.isBlock()) rt::runtime().evalBlock(click, {num(y), num(x), f.arg(3), col});
            else xsel::SetOrder(col);
        } else if (over.isObject() && lOf(xsel::lAllowColSwapping, s)) {
            const auto& cols = data::xbrw::columns(s).items;
            int64_t from = 0, to = 0;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (sameCol(cols[i], col)) from = static_cast<int64_t>(i) + 1;
                if (sameCol(cols[i], over)) to = static_cast<int64_t>(i) + 1;
            }
            if (from && to) kMoveCol(s, {num(from), num(to), flag(true), flag(true)});
        }
        showAgain(s);   // a new order moves the bar, a moved column the display list
        return Value();
    });
}

// FooterLButtonDown(nY, nX, nFlags): with a click block, pressed (captured, white on navy).
Value colFooterLButtonDown(Frame& f) {
    using namespace txbrowse_columnmouse_local;
    return onColumn(f, [&](const Value& col, const Value& s) {
        if (!kLClickFooter(col).isBlock()) return Value();
        return press(f, s, kFooterPress, col);
    });
}

// FooterLButtonUp(nY, nX, nFlags): repainted; the click block runs when released inside the
// footer cell.
Value colFooterLButtonUp(Frame& f) {
    using namespace txbrowse_columnmouse_local;
    return onColumn(f, [&](const Value& col, const Value& s) {
        releaseIfHeld(s, kFooterPress, col);
        repaint(s);
        const Bands b = bandsOf(s);
        const int64_t y = yOf(f), x = xOf(f);
        const bool inside = b.footer > 0 && y > b.height - b.footer && y < b.height && sameCol(columnAt(s, x), col);
        const Value click = kLClickFooter(col);
        if (inside && click.isBlock()) rt::runtime().evalBlock(click, {num(y), num(x), f.arg(3), col});
        return flag(inside);
    });
}

// ResizeBeg(nY, nX, nFlags): captured, the inverted line at the column's right edge.
Value colResizeBeg(Frame& f) {
    using namespace txbrowse_columnmouse_local;
    return onColumn(f, [&](const Value& col, const Value& s) {
        if (!windowOf(s)) return Value();
        const int64_t edge = leftOf(s, col) + widthOf(col);
        capture(s, kColumnResize, col, edge, yOf(f));
        resizeLine(s, edge);
        return flag(true);
    });
}

// ResizeEnd(nY, nX, nFlags): the line erased; moved more than 2 pixels from the edge, the
// width becomes the line's distance from the left edge (10 at least), the stretch column
// follows and the browse repaints. Without nX the line ends where it was drawn last.
Value colResizeEnd(Frame& f) {
    using namespace txbrowse_columnmouse_local;
    return onColumn(f, [&](const Value& col, const Value& s) {
        const int64_t begun = nOf(wsel::nCaptureX, s);
        releaseIfHeld(s, kColumnResize, col);
        const int64_t edge = f.arg(2).isNumber() ? resizeEdge(s, col, xOf(f)) : nOf(wsel::nLineAt, s);
        resizeLine(s, -1);
        if (std::abs(edge - begun) <= kMoved) return flag(false);
        putN(xsel::set_nWidth, col, std::max<int64_t>(edge - leftOf(s, col), kMinColumnWidth));
        colStretch(s);
        showAgain(s);
        return flag(true);
    });
}

namespace {
namespace txbrowse_columnmouse_local {

// HorzLine(nY, nStep, nRow): step 1 captures the mouse for the row and draws the line at nY;
// step 3 moves it while it stays 20 pixels below the row's top and 20 above the bottom; step 2
// erases it and, moved more than 2 pixels, the row height becomes its distance from the row's
// top (20 at least, leaving 20 below) and the browse repaints.
Value mHorzLine(Frame& f) {
    const Value& s = f.self();
    if (!windowOf(s)) return Value();
    const int64_t y = f.arg(1).asInt64();
    switch (rt::lib::intOr(f, 2, 1)) {
    case 1:
        capture(s, kRowResize, Value(), rt::lib::intOr(f, 3, nOf(xsel::nRowSel, s)), y);
        rowLine(s, y);
        break;
    case 3:
        if (y >= resizedRowTop(s) + kMinRowHeight && y <= bandsOf(s).height - kMinRowHeight) rowLine(s, y);
        break;
    case 2: {
        const int64_t line = nOf(wsel::nLineAt, s), top = resizedRowTop(s), begun = nOf(wsel::nCaptureY, s);
        if (nOf(wsel::nCapture, s) == kRowResize) release(s);
        rowLine(s, -1);
        if (line < 0 || std::abs(line - begun) <= kMoved) return flag(false);
        const int64_t most = std::max<int64_t>(kMinRowHeight, bandsOf(s).height - top - kMinRowHeight);
        putN(xsel::set_nRowHeight, s, std::clamp<int64_t>(line - top, kMinRowHeight, most));
        updateBars(s);
        repaint(s);
        return flag(true);
    }
    default: break;
    }
    return Value();
}

}  // namespace txbrowse_columnmouse_local
}  // namespace

void addRowSizingMethods(rt::ClassBuilder& b) { b.method("HorzLine", txbrowse_columnmouse_local::mHorzLine); }

}  // namespace win::xbrowse
