// The extended browse's columns across its width: each display column's left edge, which of
// them show, and the moves to the left and right. Scrolling a column into view stops once
// nothing more scrolls in, so a column wider than the browse ends the move instead of looping.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

// The gap is added after each column when edges are summed; the record selector's width counts
// only while the browse shows it.
constexpr int64_t kRecordSelector = 25, kColumnGap = 2, kDefaultWidth = 100;

// Asks through the BrowseWidth method, which here returns nBrowseWidth.
int64_t browseWidth(const Value& brw) { return xsel::BrowseWidth(brw).asInt64(); }
int64_t widthOf(const Value& col) {
    const Value w = dget(col, xsel::nWidth);
    // Only a width that is not a number falls back to the default; a numeric 0 is kept.
    return w.isNumber() ? w.asInt64() : kDefaultWidth;
}

// The left edge of display position p.
int64_t leftEdge(const Value& brw, int64_t p) {
    int64_t x = lget(brw, xsel::lRecordSelector) ? kRecordSelector : 0;
    // Sums the columns before p and not p itself: with the selector and widths of 100, position 3
    // starts at 25 + 102 + 102 = 229.
    for (int64_t i = 1; i < p; ++i) x += widthOf(colAtPos(brw, i)) + kColumnGap;
    return x;
}

}  // namespace

// A complete column must fit with its gap, while a partial one need only start inside. In a browse
// 300 wide with no selector and widths of 100, position 3 starts at 204 and shows, but ends at 306
// and is not complete.
bool posVisible(const Value& brw, int64_t p, bool complete) {
    if (p < 1 || p > displayCount(brw)) return false;
    const int64_t edge = leftEdge(brw, p) + (complete ? widthOf(colAtPos(brw, p)) + kColumnGap : 0);
    return complete ? edge <= browseWidth(brw) : edge < browseWidth(brw);
}

namespace {

int64_t lastDisplayPos(const Value& brw, bool complete) {
    int64_t last = 0;
    for (int64_t p = 1; p <= displayCount(brw) && leftEdge(brw, p) < browseWidth(brw); ++p) last = p;
    // Only the last column that starts inside can be cut off, so one step back is enough. Position
    // 1 is kept even when cut.
    if (complete && last > 1 && !posVisible(brw, last, true)) --last;
    return std::max<int64_t>(1, last);
}

// Counts over the browse's whole column list, not just the display positions, because it sets the
// limit for the scroll offset.
int64_t visibleCount(const Value& brw) {
    int64_t n = 0;
    for (const Value& c : columns(brw).items)
        if (!lget(c, xsel::lHide)) ++n;
    return n;
}

// One column more scrolled out on the left; false when none can be.
bool scrollRight(const Value& brw) {
    const int64_t offset = nget(brw, xsel::nColOffset);
    // With 10 unhidden columns and 2 frozen, the offset stops at 8. This false is what ends the
    // scrolling loops below.
    if (offset >= visibleCount(brw) - nget(brw, xsel::nFreeze)) return false;
    dset(brw, xsel::set_nColOffset, num(offset + 1));
    // The display columns must be worked out again after each offset change, before any position
    // is tested or the change is announced.
    getDisplayCols(brw);
    return true;
}

// For these marquee styles a move scrolls the columns first instead of moving the selection,
// unless a bClrRowFocus block is set.
bool forcesOffset(const Value& brw) {
    const int64_t style = nget(brw, xsel::nMarqueeStyle);
    return (style == 0 || style == 5 || style == 6) && !dget(brw, xsel::bClrRowFocus).isBlock();
}

// Sent last, once offset and selection are both settled.
void moved(const Value& brw) {
    if (xsel::Change.answeredBy(brw)) xsel::Change(brw, {Value::logical(false)});
}

Value brwGoRight(Frame& f) {
    const Value brw = f.self();
    // Already on the last column and it shows whole: nothing moves, so no Change is sent.
    if (nget(brw, xsel::nColSel) >= displayCount(brw) && posVisible(brw, displayCount(brw), true)) return Value();
    if (rt::lib::boolOr(f, 1, false) || forcesOffset(brw)) {
        // The selected position stays put while columns scroll under it; it advances only once the
        // last column shows whole.
        if (!posVisible(brw, displayCount(brw), true)) scrollRight(brw);
        else dset(brw, xsel::set_nColSel, num(std::min(displayCount(brw), nget(brw, xsel::nColSel) + 1)));
    } else {
        int64_t sel = std::min(displayCount(brw), nget(brw, xsel::nColSel) + 1);
        // Scroll while the selected column is cut off and right of the frozen ones, until
        // nothing more scrolls in.
        while (!posVisible(brw, sel, true) && sel > nget(brw, xsel::nFreeze) + 1 && scrollRight(brw)) --sel;
        dset(brw, xsel::set_nColSel, num(std::max<int64_t>(1, sel)));
    }
    moved(brw);
    return Value();
}

Value brwGoLeft(Frame& f) {
    const Value brw = f.self();
    const int64_t sel = nget(brw, xsel::nColSel), offset = nget(brw, xsel::nColOffset), freeze = nget(brw, xsel::nFreeze);
    const bool offsetMove = rt::lib::boolOr(f, 1, false) || forcesOffset(brw);
    // The selection moves by itself while it is right of the first unfrozen position, or when
    // nothing is scrolled out. With 1 frozen column, selection 2 and offset 3, the offset becomes
    // 2 instead and the selection stays at 2.
    if (!offsetMove && (sel > freeze + 1 || offset <= 1)) {
        if (sel > 1) dset(brw, xsel::set_nColSel, num(sel - 1));
    } else if (offset > 1) {
        dset(brw, xsel::set_nColOffset, num(offset - 1));
        getDisplayCols(brw);
    } else if (sel > 1) {
        dset(brw, xsel::set_nColSel, num(sel - 1));
    }
    moved(brw);
    return Value();
}

Value brwGoLeftMost(Frame& f) {
    dset(f.self(), xsel::set_nColOffset, num(1));
    dset(f.self(), xsel::set_nColSel, num(1));
    getDisplayCols(f.self());
    moved(f.self());
    return Value();
}

// GoRightMost: scrolls until the last column shows whole (or nothing more scrolls in).
Value brwGoRightMost(Frame& f) {
    const Value brw = f.self();
    // The body is empty because scrollRight does the work in the condition.
    while (!posVisible(brw, displayCount(brw), true) && scrollRight(brw)) {
    }
    // With no display columns the selection still becomes 1, not 0.
    dset(brw, xsel::set_nColSel, num(std::max<int64_t>(1, displayCount(brw))));
    moved(brw);
    return Value();
}

Value brwSelectCol(Frame& f) {
    const Value brw = f.self();
    const int64_t n = std::max<int64_t>(1, rt::lib::intOr(f, 1, 1));
    if (rt::lib::boolOr(f, 2, false) || forcesOffset(brw)) {
        // Puts column n first after the frozen ones: n = 5 with 2 frozen gives offset 3. The
        // selection is left as it was, apart from the limit below.
        dset(brw, xsel::set_nColOffset, num(std::max<int64_t>(n - nget(brw, xsel::nFreeze), 1)));
    } else {
        dset(brw, xsel::set_nColSel, num(n));
    }
    getDisplayCols(brw);
    // Must follow the rebuild, since the last position depends on the new columns. A partly shown
    // column may stay selected.
    dset(brw, xsel::set_nColSel, num(std::min(nget(brw, xsel::nColSel), lastDisplayPos(brw, false))));
    moved(brw);
    return Value();
}

Value brwIsDisplayPosVisible(Frame& f) {
    // A missing position counts as 0, which is never visible.
    return Value::logical(posVisible(f.self(), rt::lib::intOr(f, 1, 0), rt::lib::boolOr(f, 2, false)));
}
Value brwLastDisplayPos(Frame& f) { return num(lastDisplayPos(f.self(), rt::lib::boolOr(f, 1, false))); }
Value brwDisplayCol(Frame& f) { return num(leftEdge(f.self(), rt::lib::intOr(f, 1, 1))); }
Value brwBrowseWidth(Frame& f) { return num(nget(f.self(), xsel::nBrowseWidth)); }

}  // namespace

void declareBrowseColumnMoves(rt::ClassBuilder& b) {
    b.data("nBrowseWidth", "", Value::integer(600)).data("bClrRowFocus");
    b.method("GoRight", brwGoRight).method("GoLeft", brwGoLeft).method("GoLeftMost", brwGoLeftMost);
    b.method("GoRightMost", brwGoRightMost).method("SelectCol", brwSelectCol);
    b.method("IsDisplayPosVisible", brwIsDisplayPosVisible).method("LastDisplayPos", brwLastDisplayPos);
    b.method("DisplayColLeft", brwDisplayCol).method("BrowseWidth", brwBrowseWidth);
}

}  // namespace data::xbrw
