// TSBrowse's columns and horizontal movement: the current cell (nCell), the first scrolled
// column (nColPos) behind the frozen ones (nFreeze), the horizontal bar, and inserting, deleting,
// exchanging and moving columns with the order marker kept on its column. A text grid's
// horizontal moves shift its character offset instead.
#include <algorithm>
#include <vector>

#include "grid/gridbase.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "runtime/lib/fileobjects.h"
#include "source/base/twindowdata.h"
#include "source/winapi/gdi.h"
#include "source/core/messageloop.h"

namespace win {

namespace {
namespace tsbrowse_columns_local {

using namespace grid::access;
using C = SColumnData;

// Moves the current cell and the scrolled view, and edits the column list. Movements first settle
// nCell and nColPos, then bring the screen into line by repainting, placing the bar and sending
// HiliteCell. What fits is worked out from aColSizes at each question, so that array must match
// aColumns entry for entry; inserting, deleting, swapping and moving change both together and
// adjust nColOrder. HScroll translates bar codes into the same Go and Pan messages, and HThumbDrag
// turns a bar position into a cell. Column numbers are 1-based, and 0 in nColOrder means no order
// column.
const rt::Selector kGoLeft("GoLeft"), kPanEnd("PanEnd"), kPanHome("PanHome"), kPanLeft("PanLeft"), kGoRight("GoRight"),
    kSetRange("SetRange"), kSetOrder("SetOrder"), kGoDown("GoDown"), kHThumbDrag("HThumbDrag"), kHScroll("HScroll"),
    kWinNew("WinNew"), kSetPage("SetPage"), kBarBottom("GoBottom");

int64_t cols(const Value& s) { return grid::columnCount(s); }
int64_t cell(const Value& s) { return count(s, D::nCell); }
int64_t colPos(const Value& s) { return count(s, D::nColPos); }
int64_t frozen(const Value& s) { return count(s, D::nFreeze); }
bool cellMode(const Value& s) { return isOn(s, D::lCellBrw); }

// The pixel widths of the columns (aColSizes, evaluated when it is a block).
std::vector<int64_t> widths(const Value& s) {
    Value sizes = get(s, D::aColSizes);
    // A block in aColSizes is evaluated at each call, so its widths may change between calls, and
    // it runs often because widthOf comes through here.
    if (sizes.deref().isBlock()) sizes = evalBlock(sizes, {});
    std::vector<int64_t> out;
    if (const rt::ArrayData* a = sizes.arr())
        for (const Value& v : a->items) out.push_back(v.asInt64());
    // The result has exactly one entry per column: missing widths count as 0 and surplus ones are
    // cut off.
    out.resize(static_cast<size_t>(cols(s)), 0);
    return out;
}
int64_t widthOf(const Value& s, int64_t col) {
    std::vector<int64_t> w = widths(s);
    // A column number out of range has width 0, so sums that run past either end simply gain
    // nothing.
    return col >= 1 && col <= static_cast<int64_t>(w.size()) ? w[static_cast<size_t>(col - 1)] : 0;
}
int64_t frozenWidth(const Value& s) {
    int64_t sum = 0;
    for (int64_t i = 1; i <= frozen(s); ++i) sum += widthOf(s, i);
    return sum;
}

// The grid's width, less the vertical bar's 16 pixels when it has one.
int64_t visibleWidth(const Value& s) {
    // Both are tested because the bar object can exist while lNoVScroll says it is not to be used.
    bool bar = getData(s, WindowData::oVScroll).isObject() && !isOn(s, D::lNoVScroll);
    return grid::gridWidth(s) - (bar ? 16 : 0);
}

// Text grids: the widest offset, the longest line less what fits.
int64_t widestOffset(const Value& s) {
    int64_t longest = rt::readData(get(s, D::oTxtFile), rt::fileobj::TxtFileData::nMaxLineLength).asInt64();
    // This value stands in for the character width while the grid has no window to measure in.
    int64_t charWidth = 8;
    if (HWND h = windowOf(s)) {
        gdi::WindowContext dc(h);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
        gdi::Selection keep(dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        SIZE sz{};
        GetTextExtentPoint32W(dc, L"B", 1, &sz);
        charWidth = std::max<LONG>(sz.cx, 1);
    }
    // With a longest line of 200 characters, 800 visible pixels and a B 8 pixels wide, the widest
    // offset is 200 - 100 = 100. Offsets start at 1, so text that fits whole also gives 1.
    return std::max<int64_t>(longest - visibleWidth(s) / charWidth, 1);
}

void textOffset(const Value& s, int64_t offset) {
    // Just the low end is limited here; GoRight and PanRight take their upper limit from
    // widestOffset. The bar is then placed from the stored offset and not from the argument.
    setNum(s, D::nOffset, std::max<int64_t>(offset, 1));
    grid::refresh(s);
    grid::hBarTo(s, count(s, D::nOffset));
}

void painted(const Value& s) { grid::refresh(s); }

bool noHiLite(const Value& s, int64_t col) { return getData(grid::column(s, col), C::lNoHiLite).asLogical(); }
bool editable(const Value& s, int64_t col) {
    Value c = grid::column(s, col);
    // bWhen is the program's own block and runs at each test, so its answer can differ from row to
    // row. It is reached just when the column is editable and may be lit.
    Value when = getData(c, C::bWhen);
    return getData(c, C::lEdit).asLogical() && !noHiLite(s, col) &&
           (!when.deref().isBlock() || rt::runtime().evalBlock(when, {}).asLogical());
}

// True when the column fits whole. With 50 frozen pixels, scrolled columns of 100 and 240 visible
// pixels, the second scrolled column ends at 250 and fails. Columns left of nColPos answer false,
// and that includes frozen ones although they are on screen.
bool isColVisible(const Value& s, int64_t col) {
    if (col < colPos(s)) return false;
    int64_t sum = frozenWidth(s);
    for (int64_t i = colPos(s); i <= col; ++i) sum += widthOf(s, i);
    return sum <= visibleWidth(s);
}

// True when at least the start of the column is in view. With the numbers 50, 100, 100 and 240,
// the second scrolled column starts at 150 and passes, though isColVisible refuses it.
bool isColVis2(const Value& s, int64_t col) {
    if (col < colPos(s)) return false;
    int64_t sum = frozenWidth(s), limit = visibleWidth(s);
    for (int64_t i = colPos(s); i <= cols(s) && sum < limit; ++i) {
        if (i == col) return true;
        sum += widthOf(s, i);
    }
    return false;
}

// nAtCol(x, lActual): the column under x.
int64_t atCol(const Value& s, int64_t x, bool actual) {
    // Without actual, counting starts at nColPos with the frozen width already used up; with it,
    // counting starts at column 1 as if nothing were scrolled. For widths 50, 80, 90, one frozen
    // column and nColPos 3, x 60 gives 3 plain and 2 actual.
    int64_t n = colPos(s) - 1, sum = 0;
    if (frozen(s) > 0) {
        if (actual) n = 0;
        else sum = frozenWidth(s);
    }
    while (sum < x && n < cols(s)) sum += widthOf(s, ++n);
    return n;
}

Value mNAtCol(Frame& f) { return num(atCol(f.self(), f.arg(1).asInt64(), f.arg(2).asLogical())); }
Value mIsColVisible(Frame& f) { return flag(isColVisible(f.self(), f.arg(1).asInt64())); }
Value mIsColVis2(Frame& f) { return flag(isColVis2(f.self(), f.arg(1).asInt64())); }

// In cell mode only the current cell and the fixed-lite columns light on the cursor row.
void lightCells(const Value& s) {
    // Outside cell mode the columns' lNoLite flags are left as they are.
    if (!cellMode(s)) return;
    for (int64_t i = 1; i <= cols(s); ++i) {
        Value c = grid::column(s, i);
        setData(c, C::lNoLite, flag(i != cell(s) && !getData(c, C::lFixLite).asLogical()));
    }
}

// HiliteCell(nCol, nX): whether the current cell changed.
Value mHiliteCell(Frame& f) {
    const Value& s = f.self();
    bool withX = f.arg(2).isNumber();
    // Without cell mode and without an x there is nothing to do, so the HiliteCell sent by the
    // movements has an effect just in cell mode.
    if (!cellMode(s) && !withX) return flag(false);
    // The upper bound is at least 1, because std::clamp needs its bounds in order even when the
    // grid has no columns.
    int64_t col = std::clamp<int64_t>(f.arg(1).asInt64(), 1, std::max<int64_t>(cols(s), 1));
    bool changed = false;
    if (withX) {
        int64_t x = f.arg(2).asInt64(), plain = atCol(s, x, false), actual = atCol(s, x, true);
        // Over the frozen part the actual count is right, elsewhere the plain one. With one frozen
        // column 50 wide and nColPos 3, x 30 gives plain 2 and actual 1, and the target is 1.
        int64_t target = plain >= frozen(s) && actual <= frozen(s) ? actual : plain;
        bool scroll = true;
        if (frozen(s) > 0 && target > cell(s)) {
            target = plain;
            // From a frozen cell the view stays put. The walk below would otherwise add up the
            // columns hidden between the frozen part and nColPos and scroll for widths that are
            // not on screen.
            scroll = cell(s) > frozen(s);
        }
        int64_t sum = 0;
        // The cell advances one column at a time while sum collects the widths passed, so nColPos
        // moves on a step whenever the next cell would not fit.
        while (cell(s) < target && cell(s) < cols(s)) {
            sum += widthOf(s, cell(s));
            setNum(s, D::nCell, cell(s) + 1);
            if (visibleWidth(s) < sum + widthOf(s, cell(s)) && colPos(s) < cols(s) && scroll) {
                setNum(s, D::nColPos, colPos(s) + 1);
                painted(s);
            }
        }
        while (cell(s) > target && cell(s) > 1) setNum(s, D::nCell, cell(s) - 1);
        changed = true;
        setNum(s, D::nCell, cell(s));
    } else {
        changed = cell(s) != col;
        setNum(s, D::nCell, col);
        // The first scrolled column must lie behind the frozen ones, and with lLockFreeze the cell
        // must too: with nFreeze 2, a request for cell 1 leaves nCell at 3.
        if (colPos(s) < frozen(s) + 1) setNum(s, D::nColPos, frozen(s) + 1);
        if (frozen(s) > 0 && isOn(s, D::lLockFreeze) && cell(s) < frozen(s) + 1) setNum(s, D::nCell, frozen(s) + 1);
        if (changed && getData(s, WindowData::oHScroll).isObject()) {
            grid::hBarTo(s, cell(s));
            painted(s);
        }
    }
    // Runs after nCell has its final value, since the flags are derived from it.
    lightCells(s);
    return flag(changed);
}

void highlight(const Value& s) { grid::kHiliteCell.sendIf(s, {get(s, D::nCell)}); }

Value mGoLeft(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        int64_t off = count(s, D::nOffset);
        // Five characters at a time, stopping at 1: offset 8 becomes 3 and offset 4 becomes 1.
        textOffset(s, off <= 5 ? 1 : off - 5);
        return s;
    }
    grid::resetSeek(s);
    if (cellMode(s)) {
        // Columns that may not be lit are skipped; if nothing to the left qualifies, the cell
        // stays.
        int64_t to = cell(s) - 1;
        while (to >= 1 && noHiLite(s, to)) --to;
        if (to < 1) return s;
        setNum(s, D::nCell, to);
        // A frozen target is on screen already, so nColPos moves just for a scrolled column left
        // of the view.
        if (to < colPos(s) && to > frozen(s)) {
            setNum(s, D::nColPos, to);
            painted(s);
        }
        grid::hBarTo(s, to);
        highlight(s);
        grid::drawSelect(s);
    } else if (cell(s) > frozen(s) + 1) {
        // Outside cell mode this is no single step: the view returns at once to the first column
        // behind the frozen ones.
        setNum(s, D::nColPos, frozen(s) + 1);
        setNum(s, D::nCell, frozen(s) + 1);
        painted(s);
        grid::hBarTo(s, 1);
    }
    return s;
}

Value mGoRight(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        int64_t off = count(s, D::nOffset), widest = widestOffset(s);
        if (off < widest) textOffset(s, std::min(off + 5, widest));
        return s;
    }
    grid::resetSeek(s);
    // A last cell cut off at the right edge does not stop here, which lets the page-down branch
    // below bring it fully into view.
    if (cell(s) == cols(s) && isColVisible(s, cell(s))) return s;
    if (cellMode(s)) {
        int64_t to = cell(s) + 1;
        while (to <= cols(s) && noHiLite(s, to)) ++to;
        if (to > cols(s)) return s;
        bool scrolled = false;
        // The second condition ends the loop for a column wider than the view: it can never fit
        // whole, so it is enough that it comes first.
        while (!isColVisible(s, to) && colPos(s) < to) {
            setNum(s, D::nColPos, colPos(s) + 1);
            scrolled = true;
        }
        setNum(s, D::nCell, to);
        highlight(s);
        // Shifted columns need the whole grid painted. Otherwise drawSelect is enough, and it is
        // left out while a cell is being edited.
        if (scrolled) painted(s);
        else if (!isOn(s, D::lEditing)) grid::drawSelect(s);
        grid::hBarTo(s, to);
    } else if (getData(s, WindowData::oHScroll).isObject()) {
        // Outside cell mode a move right is a page of columns. Going through HScroll also clears
        // lEditing and takes the focus.
        kHScroll(s, {num(SB_PAGEDOWN)});
    }
    return s;
}

Value mGoHome(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        if (count(s, D::nOffset) > 1) textOffset(s, 1);
        return s;
    }
    // Home here is the first scrolled column of the present view, not column 1, which is what
    // PanHome looks for.
    if (cell(s) != colPos(s)) {
        setNum(s, D::nCell, colPos(s));
        painted(s);
        grid::hBarTo(s, cell(s));
        highlight(s);
    }
    return s;
}

Value mGoEnd(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        if (count(s, D::nOffset) < widestOffset(s)) textOffset(s, widestOffset(s));
        return s;
    }
    if (colPos(s) < frozen(s) + 1) setNum(s, D::nColPos, frozen(s) + 1);
    int64_t before = cell(s), sum = 0;
    for (int64_t i = colPos(s) - frozen(s); i <= colPos(s); ++i) sum += widthOf(s, i);
    // The cell moves on over the columns behind nColPos for as long as they still fit whole. This
    // loop does not scroll, and if no further column fits the cell stays where it was.
    for (int64_t i = colPos(s) + 1; i <= cols(s) && sum + widthOf(s, i) <= visibleWidth(s); ++i) {
        sum += widthOf(s, i);
        setNum(s, D::nCell, i);
    }
    if (cell(s) != before) {
        painted(s);
        grid::hBarTo(s, cell(s));
        highlight(s);
    }
    return s;
}

// GoNext(): the next editable cell, on the next row after the last one.
Value mGoNext(Frame& f) {
    const Value& s = f.self();
    for (int64_t i = cell(s) + 1; i <= cols(s); ++i) {
        if (!editable(s, i)) continue;
        // In view, redrawing the selection is enough; out of view, nColPos advances until the
        // column fits or is itself the first, and the whole grid is painted.
        if (isColVisible(s, i)) {
            setNum(s, D::nCell, i);
            highlight(s);
            if (!isOn(s, D::lEditing)) grid::drawSelect(s);
        } else {
            while (!isColVisible(s, i) && colPos(s) < i) setNum(s, D::nColPos, colPos(s) + 1);
            setNum(s, D::nCell, i);
            highlight(s);
            painted(s);
        }
        grid::hBarTo(s, i);
        return s;
    }
    // Nothing editable is left on this row, so the search starts over at column 1. If no column
    // qualifies, neither cell nor row changes.
    int64_t first = 0;
    for (int64_t i = 1; i <= cols(s) && !first; ++i)
        if (editable(s, i)) first = i;
    if (!first) return s;
    setNum(s, D::nCell, first);
    if (!isColVisible(s, first)) {
        // Scrolling starts again from the frozen edge. A frozen first cell comes here as well,
        // since isColVisible refuses columns left of nColPos, and for it the loop ends at once.
        setNum(s, D::nColPos, frozen(s) + 1);
        while (!isColVisible(s, first) && colPos(s) < first) setNum(s, D::nColPos, colPos(s) + 1);
    }
    highlight(s);
    painted(s);
    grid::hBarTo(s, first);
    sysRefresh();
    // The row moves last, when cell and view are already back at the first editable column.
    kGoDown(s);
    return s;
}

Value mPanHome(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        textOffset(s, 1);
        return s;
    }
    setNum(s, D::nColPos, 1);
    // Stops at the first column that may be lit, or at the last column if there is none.
    int64_t first = 1;
    while (first < cols(s) && noHiLite(s, first)) ++first;
    setNum(s, D::nCell, first);
    painted(s);
    grid::hBarTo(s, first);
    highlight(s);
    return s;
}

Value mPanEnd(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        textOffset(s, widestOffset(s));
        return s;
    }
    int64_t last = cols(s);
    setNum(s, D::nCell, last);
    // Starts with the last column alone in view and takes in columns to its left while the sum
    // stays below the visible width, never reaching into the frozen ones. With columns of 100 and
    // 300 pixels, nColPos ends one before the last, because an exact fit is not taken.
    setNum(s, D::nColPos, last);
    int64_t sum = widthOf(s, last);
    for (int64_t i = last - 1; i > frozen(s) && sum + widthOf(s, i) < visibleWidth(s); --i) {
        sum += widthOf(s, i);
        setNum(s, D::nColPos, i);
    }
    painted(s);
    if (Value bar = getData(s, WindowData::oHScroll); bar.isObject()) {
        // The bar's range is corrected first if columns were added or removed since it was set, so
        // that the last position exists.
        if (getData(bar, SBScrlBarData::nMax).asInt64() != last) kSetRange(bar, {num(1), num(last)});
        grid::hBarTo(s, last);
    }
    highlight(s);
    return s;
}

Value mPanLeft(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        int64_t off = count(s, D::nOffset);
        textOffset(s, off > 11 ? off - 10 : 1);
        return s;
    }
    if (frozen(s) >= cols(s)) return s;
    // With lLockFreeze the cell may not enter the frozen part, so the walk to the left ends just
    // behind it.
    int64_t lowest = isOn(s, D::lLockFreeze) && frozen(s) > 0 ? frozen(s) + 1 : 1, before = cell(s);
    int64_t all = 0;
    for (int64_t w : widths(s)) all += w;
    // When the columns fit together there is no page to turn, and the move goes straight to the
    // leftmost allowed cell.
    if (all <= visibleWidth(s)) {
        setNum(s, D::nCell, lowest);
        setNum(s, D::nColPos, 1);
    } else {
        // Goes back about one page, counting the column that passes the limit: with columns of 100
        // in 300 pixels, nColPos 8 becomes 5, and columns 5 to 7 fill the view.
        int64_t sum = widthOf(s, colPos(s));
        for (int64_t i = colPos(s) - 1; i >= lowest && sum <= visibleWidth(s); --i) {
            sum += widthOf(s, i);
            setNum(s, D::nCell, i);
        }
        setNum(s, D::nColPos, cell(s));
        if (!cellMode(s) && !isOn(s, D::lLockFreeze) && frozen(s) > 0 && cell(s) == 2) {
            setNum(s, D::nCell, frozen(s));
            setNum(s, D::nColPos, frozen(s));
        }
    }
    if (cell(s) != before) painted(s);
    grid::hBarTo(s, cell(s));
    if (cellMode(s)) highlight(s);
    return s;
}

Value mPanRight(Frame& f) {
    const Value& s = f.self();
    if (grid::isTextGrid(s)) {
        int64_t off = count(s, D::nOffset), widest = widestOffset(s);
        // Moves 20 characters and snaps to the end when close to it: with a widest offset of 100,
        // 78 becomes 98 and 79 becomes 100.
        textOffset(s, off < widest - 21 ? off + 20 : widest);
        return s;
    }
    if (frozen(s) >= cols(s)) return s;
    int64_t before = cell(s), limit = visibleWidth(s), last = cols(s);
    // The width needed by the frozen columns together with the scrolled ones from a given column
    // to the last.
    auto widthFrom = [&](int64_t from) {
        int64_t sum = frozenWidth(s);
        for (int64_t i = from; i <= last; ++i) sum += widthOf(s, i);
        return sum;
    };
    // The rest of the columns is already in view, so the cell moves to the last one and nColPos
    // stays.
    if (widthFrom(colPos(s)) <= limit) {
        setNum(s, D::nCell, last);
    } else {
        int64_t start = colPos(s);
        // If dropping one column makes the rest fit, a single step is enough. Setting start to the
        // last column keeps the loop below from moving the cell further.
        if (widthFrom(colPos(s) + 1) <= limit && colPos(s) != last) {
            setNum(s, D::nCell, colPos(s) + 1);
            start = last;
        }
        int64_t sum = widthOf(s, start);
        // The first step is taken regardless of width, so columns wider than the view cannot block
        // the move. With columns of 100, a limit of 300 and nColPos 1, the cell reaches 3 and
        // column 3 becomes the first in view.
        for (int64_t i = start + 1; i <= last && (i == start + 1 || sum + widthOf(s, i) <= limit); ++i) {
            sum += widthOf(s, i);
            setNum(s, D::nCell, i);
        }
        setNum(s, D::nColPos, cell(s));
        if (!cellMode(s) && isColVis2(s, last)) setNum(s, D::nCell, last);
    }
    if (cell(s) != before) painted(s);
    grid::hBarTo(s, cell(s));
    highlight(s);
    return s;
}

// HScroll(nCode, nPos): the horizontal bar's notifications.
Value mHScroll(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, WindowData::oWnd);
    // An open edit leaves Escape as the owner's last key. This and clearing lEditing come before
    // the focus is taken, so code that runs on the focus change already finds the edit ended.
    setData(parent, WindowData::nLastKey, num(isOn(s, D::lEditing) ? VK_ESCAPE : 0));
    if (isOn(s, D::lEditing)) setFlag(s, D::lEditing, false);
    if (windowOf(s) && GetFocus() != windowOf(s)) grid::setFocus(s);
    switch (f.arg(1).asInt64()) {
        case SB_LINEUP: kGoLeft(s); break;
        case SB_LINEDOWN: kGoRight(s); break;
        case SB_PAGEUP: kPanLeft(s); break;
        case SB_PAGEDOWN: {
            // The next page begins with the first column that does not fit whole. The search
            // starts behind nColPos, so each page moves on by at least one column.
            int64_t next = 0;
            for (int64_t i = colPos(s) + 1; i <= cols(s) && !next; ++i)
                if (!isColVisible(s, i)) next = i;
            if (next && next < cols(s)) {
                setNum(s, D::nColPos, next);
                setNum(s, D::nCell, next);
                painted(s);
                grid::hBarTo(s, next);
            } else {
                // At the end the view scrolls just far enough to show the last column whole,
                // instead of putting it alone at the left.
                setNum(s, D::nCell, cols(s));
                while (!isColVisible(s, cols(s)) && colPos(s) < cols(s)) setNum(s, D::nColPos, colPos(s) + 1);
                grid::hBarTo(s, cols(s));
                painted(s);
            }
            if (cellMode(s)) highlight(s);
            break;
        }
        case SB_TOP: kPanHome(s); break;
        case SB_BOTTOM: kPanEnd(s); break;
        // Windows sends this code when the thumb is released. Tracking codes during the drag fall
        // to the default, so the view does not follow until then.
        case SB_THUMBPOSITION: kHThumbDrag(s, {f.arg(2)}); break;
        default: break;
    }
    return num(0);
}

Value mHThumbDrag(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, WindowData::oHScroll).isObject() || !f.arg(1).isNumber()) return s;
    int64_t pos = f.arg(1).asInt64();
    // A position at or past the last column means the end. Text grids are excepted because their
    // position is a character offset, which may well exceed the column count.
    if (pos >= cols(s) && !grid::isTextGrid(s)) {
        if (isColVisible(s, cols(s))) {
            setNum(s, D::nCell, cols(s));
            highlight(s);
            painted(s);
        } else {
            kPanEnd(s);
        }
        grid::hBarTo(s, cols(s));
        return s;
    }
    if (grid::isTextGrid(s)) {
        textOffset(s, pos);
        return s;
    }
    // A position within locked frozen columns goes to the first column behind them.
    setNum(s, D::nCell, isOn(s, D::lLockFreeze) && pos <= frozen(s) ? frozen(s) + 1 : std::min(pos, cols(s)));
    grid::hBarTo(s, cell(s));
    int64_t sum = frozenWidth(s);
    // nColPos moves left from the new cell while columns fit beside the frozen ones: with 50
    // frozen pixels, columns of 100, 300 visible pixels and cell 6, it ends at 5.
    for (int64_t i = cell(s); i > frozen(s) && sum + widthOf(s, i) < visibleWidth(s); --i) {
        sum += widthOf(s, i);
        setNum(s, D::nColPos, i);
    }
    highlight(s);
    painted(s);
    return s;
}

Value mFreezeCol(Frame& f) {
    const Value& s = f.self();
    bool more = rt::lib::boolOr(f, 1, true);
    int64_t before = frozen(s);
    setNum(s, D::nFreeze, more ? std::min(before + 1, cols(s)) : std::max<int64_t>(before - 1, 0));
    // At either limit, with all columns frozen or none, the count does not change and nothing else
    // happens.
    if (frozen(s) != before) {
        // The column just released may lie left of nColPos and would be out of view, so the view
        // goes back to the start.
        if (!more) kPanHome(s);
        grid::kHiliteCell.sendIf(s, {num(frozen(s) + 1)});
    }
    return s;
}

void insertAt(const Value& s, D list, int64_t pos, const Value& v) {
    Value a = get(s, list);
    // A missing list, or a value that is not an array, is replaced by a new array; a position past
    // the end appends.
    if (!a.isArray()) put(s, list, a = Value::array());
    auto& items = a.arr()->items;
    items.insert(items.begin() + std::clamp<int64_t>(pos - 1, 0, static_cast<int64_t>(items.size())), v);
}

Value removeAt(const Value& s, D list, int64_t pos) {
    Value a = get(s, list);
    // Answers nil and changes nothing when the position is out of range.
    if (!a.isArray() || pos < 1 || pos > static_cast<int64_t>(a.arr()->items.size())) return Value();
    auto& items = a.arr()->items;
    Value out = items[static_cast<size_t>(pos - 1)];
    items.erase(items.begin() + (pos - 1));
    return out;
}

void hBarRange(const Value& s) {
    if (Value bar = getData(s, WindowData::oHScroll); bar.isObject()) kSetRange(bar, {num(1), num(cols(s))});
}

// InsColumn(nPos, oCol): the column inserted; an order column after it moves up by one.
Value mInsColumn(Frame& f) {
    const Value& s = f.self();
    Value col = f.arg(2);
    if (!col.isObject()) return Value();
    // One more than the column count is allowed, which appends the column.
    int64_t pos = std::clamp<int64_t>(rt::lib::intOr(f, 1, 1), 1, cols(s) + 1);
    insertAt(s, D::aColumns, pos, col);
    insertAt(s, D::aColSizes, pos, getData(col, C::nWidth));
    bool wasPainted = isOn(s, D::lPainted);
    // Once the grid has been painted, the inserted column becomes the current one; before that the
    // cell is left alone.
    if (cell(s) != pos && wasPainted) setNum(s, D::nCell, pos);
    Value order = getData(col, C::cOrder);
    if (order.isString() && !order.str().empty()) {
        // A column with an order of its own takes over the marker. The old number is dropped
        // first, as the insertion may have shifted the column it stood for.
        setNum(s, D::nColOrder, 0);
        kSetOrder(s, {num(pos)});
    } else if (count(s, D::nColOrder) >= pos) {
        // The order column was pushed right: marker 3 becomes 4 when inserting at 2 and stays 3
        // when inserting at 4.
        setNum(s, D::nColOrder, count(s, D::nColOrder) + 1);
    }
    if (wasPainted) {
        highlight(s);
        hBarRange(s);
        grid::hBarTo(s, cell(s));
        painted(s);
        grid::setFocus(s);
    }
    return col;
}

// DelColumn(nPos): the column removed; the order marker stays with its column.
Value mDelColumn(Frame& f) {
    const Value& s = f.self();
    // The last remaining column is not removed, and the answer is then nil.
    if (cols(s) <= 1) return Value();
    int64_t pos = std::clamp<int64_t>(rt::lib::intOr(f, 1, 1), 1, cols(s));
    Value col = removeAt(s, D::aColumns, pos);
    removeAt(s, D::aColSizes, pos);
    int64_t order = count(s, D::nColOrder);
    // Deleting the order column clears the marker and the order type. Deleting a column before it
    // lowers the number: marker 4 becomes 3 when column 2 goes.
    if (order == pos) {
        setNum(s, D::nColOrder, 0);
        put(s, D::cOrderType, Value::string(""));
    } else if (order > pos) {
        setNum(s, D::nColOrder, order - 1);
    }
    // True just when the cell was on the last column and one was removed. GoLeft is used if the
    // new last column is out of view, as it can scroll, and the check after it makes sure that
    // nCell ends within range.
    if (cell(s) > cols(s)) {
        if (isColVisible(s, cell(s) - 1)) setNum(s, D::nCell, cell(s) - 1);
        else kGoLeft(s);
        if (cell(s) > cols(s)) setNum(s, D::nCell, cols(s));
    }
    highlight(s);
    if (!isOn(s, D::lNoHScroll) && windowOf(s)) {
        // The bar is made anew for the new column count, with the same 1-to-count range and page
        // of 1 as in Default.
        Value bar = rt::newObject(rt::runtime().classes.find("TSBSCRLBAR"));
        kWinNew(bar, {num(1), num(cols(s)), num(1), flag(false), s});
        kSetPage(bar, {num(1)});
        setData(s, WindowData::oHScroll, bar);
        if (cell(s) == cols(s)) kBarBottom(bar);
        else grid::hBarTo(s, cell(s));
    }
    if (windowOf(s)) grid::setFocus(s);
    painted(s);
    return col;
}

void swapIn(const Value& s, D list, int64_t a, int64_t b) {
    // Positions past the end are ignored. The low end is not tested, so callers must pass 1 or
    // more, which SwitchCols ensures by refusing positions up to nFreeze.
    if (rt::ArrayData* arr = get(s, list).arr(); arr && a <= static_cast<int64_t>(arr->size()) && b <= static_cast<int64_t>(arr->size()))
        std::swap(arr->items[static_cast<size_t>(a - 1)], arr->items[static_cast<size_t>(b - 1)]);
}

Value mSwitchCols(Frame& f) {
    const Value& s = f.self();
    int64_t a = f.arg(1).asInt64(), b = f.arg(2).asInt64();
    // Frozen columns take no part in a swap, and positions past the end leave the grid unchanged.
    if (a <= frozen(s) || b <= frozen(s) || a > cols(s) || b > cols(s)) return s;
    swapIn(s, D::aColumns, a, b);
    swapIn(s, D::aColSizes, a, b);
    int64_t order = count(s, D::nColOrder);
    // The marker goes with its column: swapping 2 and 5 turns an order marker of 2 into 5.
    if (order == a) setNum(s, D::nColOrder, b);
    else if (order == b) setNum(s, D::nColOrder, a);
    if (isOn(s, D::lPainted)) painted(s);
    return s;
}

Value mExchange(Frame& f) {
    // Runs the swap on the same call frame, so both arguments pass through. The focus is taken
    // even if the swap was refused.
    mSwitchCols(f);
    if (windowOf(f.self())) grid::setFocus(f.self());
    return f.self();
}

// MoveColumn(nFrom, nTo): the column taken out and put back at its new place, the order marker
// following its column.
Value mMoveColumn(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return s;
    int64_t from = f.arg(1).asInt64(), to = f.arg(2).asInt64();
    if (from <= frozen(s) || to <= frozen(s) || from > cols(s) || to > cols(s) || from == to) return s;
    int64_t order = count(s, D::nColOrder);
    Value col = grid::column(s, from);
    Value keep = getData(col, C::cOrder);
    setData(col, C::cOrder, Value::string(""));
    // Read before the arrays change. It comes from aColSizes, so a width there that differs from
    // the column's nWidth is kept through the move.
    int64_t width = widthOf(s, from);
    removeAt(s, D::aColumns, from);
    removeAt(s, D::aColSizes, from);
    // The target counts in the list after the removal: moving 2 to 4 in A B C D E gives A C D B E,
    // with B at 4.
    insertAt(s, D::aColumns, to, col);
    insertAt(s, D::aColSizes, to, num(width));
    setData(col, C::cOrder, keep);
    // Columns between the two places shift by one, and the marker with them: with the marker at 3,
    // moving 2 to 4 makes it 2, and moving 5 to 2 makes it 4.
    if (order == from) setNum(s, D::nColOrder, to);
    else if (from < order && to >= order) setNum(s, D::nColOrder, order - 1);
    else if (from > order && to <= order && order > 0) setNum(s, D::nColOrder, order + 1);
    if (isOn(s, D::lPainted)) painted(s);
    return s;
}

Value mGetColSizes(Frame& f) {
    Value sizes = get(f.self(), D::aColSizes);
    // An array is handed out as the grid's own, so changes made to it by the caller are changes to
    // the grid's widths.
    return sizes.deref().isBlock() ? evalBlock(sizes, {}) : sizes;
}

}  // namespace tsbrowse_columns_local
}  // namespace

void addSBrowseColumnMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_columns_local;
    // The movements reach one another by message under these names, so a renamed method needs its
    // selector changed too; Exchange, which calls mSwitchCols directly, does not depend on them.
    b.method("nAtCol", mNAtCol).method("IsColVisible", mIsColVisible).method("IsColVis2", mIsColVis2);
    b.method("HiliteCell", mHiliteCell).method("GoLeft", mGoLeft).method("GoRight", mGoRight).method("GoHome", mGoHome);
    b.method("GoEnd", mGoEnd).method("GoNext", mGoNext).method("PanHome", mPanHome).method("PanEnd", mPanEnd);
    b.method("PanLeft", mPanLeft).method("PanRight", mPanRight).method("HScroll", mHScroll);
    b.method("HThumbDrag", mHThumbDrag).method("FreezeCol", mFreezeCol).method("InsColumn", mInsColumn);
    b.method("DelColumn", mDelColumn).method("SwitchCols", mSwitchCols).method("Exchange", mExchange);
    b.method("MoveColumn", mMoveColumn).method("GetColSizes", mGetColSizes);
}

}  // namespace win
