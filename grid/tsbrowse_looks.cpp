// TSBrowse's look setters: alignments (SetAlign), the 3D look and the phantom column (Look3D),
// column widths (SetColSize), raised or sunk texts (Set3DText) and the headers (SetHeaders).
#include <windows.h>

#include <iterator>
#include <vector>

#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "source/core/tcontroldata.h"

namespace win {

namespace {
namespace tsbrowse_looks_local {

using namespace grid;

// The columns a setter touches: the one given (1..count), else all of them.
std::vector<Value> columnsOf(const Value& s, int64_t pos) {
    // Only 0 selects every column. A position outside 1..count matches none: in a grid of 3
    // columns, 2 gives that one column and 5 gives an empty list, so the calling setter writes to
    // no column but still refreshes.
    std::vector<Value> cols;
    for (int64_t i = 1; i <= columnCount(s); ++i)
        if (pos == 0 || pos == i) cols.push_back(column(s, i));
    return cols;
}

// SetAlign(nCol, nLevel, nAlign): level 1 cells, 2 headers, another above 0 footers, 0 all.
Value mSetAlign(Frame& f) {
    const Value& s = f.self();
    const int64_t level = rt::lib::intOr(f, 2, 0);
    // An omitted nAlign is stored as 0; it does not leave the present alignment alone.
    const Value align = num(rt::lib::intOr(f, 3, 0));
    for (const Value& col : columnsOf(s, rt::lib::intOr(f, 1, 0))) {
        if (level == 0 || level == 1) setData(col, C::nAlign, align);
        if (level == 0 || level == 2) setData(col, C::nHAlign, align);
        // Levels above 2 all mean footers here, so 3 and 7 act alike, while a negative level
        // matches none of the three tests and changes nothing.
        if (level == 0 || level > 2) setData(col, C::nFAlign, align);
    }
    refresh(s, false);
    return s;
}

// Look3D(lOn, nCol, nLevel, lPhantomLikeLast): level 1 cells, 2 headers, 3 footers, 0 all.
Value mLook3D(Frame& f) {
    const Value& s = f.self();
    const Value on = flag(rt::lib::boolOr(f, 1, true));
    const int64_t pos = rt::lib::intOr(f, 2, 0);
    int64_t level = rt::lib::intOr(f, 3, 0);
    // The cap applies only when all columns are addressed: level 5 with nCol 0 becomes 3 and sets
    // every footer, while level 5 with nCol 2 matches no test below and leaves column 2 as it was.
    if (pos == 0 && level > 3) level = 3;
    // The grid's own flag follows lOn whatever column or level is given, so a call meant for one
    // column changes it too.
    setData(s, ControlData::l3DLook, on);
    for (const Value& col : columnsOf(s, pos)) {
        if (level == 0 || level == 1) setData(col, C::l3DLook, on);
        if (level == 0 || level == 2) setData(col, C::l3DLookHead, on);
        if (level == 0 || level == 3) setData(col, C::l3DLookFoot, on);
    }
    // Written on every call: leaving out the fourth argument puts nPhantom back to -1, even after
    // an earlier call had set -2.
    setNum(s, D::nPhantom, rt::lib::boolOr(f, 4, true) ? -1 : -2);
    refresh(s, false);
    return s;
}

// SetColSize(nCol | aCols, nWidth | aWidths)
Value mSetColSize(Frame& f) {
    const Value& s = f.self();
    // Positions outside 1..count and widths that are not numbers are passed over silently, so one
    // bad entry in a list does not stop the rest.
    auto setWidth = [&](int64_t pos, const Value& width) {
        if (pos < 1 || pos > columnCount(s) || !width.isNumber()) return;
        setData(column(s, pos), C::nWidth, width);
        // The width is kept twice, in the column and in aColSizes, and both must agree. The array
        // may be missing or shorter than the column list, hence the size test; positions count
        // from 1 and items from 0.
        if (Value sizes = get(s, D::aColSizes); sizes.arr() && pos <= static_cast<int64_t>(sizes.arr()->size()))
            sizes.arr()->items[pos - 1] = width;
    };
    if (const rt::ArrayData* cols = f.arg(1).arr()) {
        const rt::ArrayData* widths = f.arg(2).arr();
        // A single width serves every listed column, while an array is paired by index. With
        // columns {2, 4} and widths {80}, column 2 gets 80 and column 4 gets nil, which setWidth
        // ignores.
        for (size_t i = 0; i < cols->size(); ++i)
            setWidth(cols->items[i].asInt64(), widths ? (i < widths->size() ? widths->items[i] : Value()) : f.arg(2));
    } else {
        setWidth(f.arg(1).asInt64(), f.arg(2));
    }
    if (isOn(s, D::lPainted)) refresh(s, false);
    return s;
}

// True for a grid with no columns or with a single one headed exactly "_Dummy"; Set3DText then
// returns without setting or refreshing anything.
bool onlyPlaceholder(const Value& s) {
    const Value heading = getData(column(s, 1), C::cHeading);
    return columnCount(s) == 0 || (columnCount(s) == 1 && heading.isString() && heading.str() == "_Dummy");
}

// Set3DText(lOn, lRaised, nCol, nLevel, nClrLight, nClrShadow): the text raised (or sunk) in
// the two colours; level nil cells, headers and footers, 1 cells, 2 headers, another footers.
Value mSet3DText(Frame& f) {
    const Value& s = f.self();
    if (onlyPlaceholder(s)) return s;
    const bool on = rt::lib::boolOr(f, 1, true);
    // Three states are stored: true for raised, false for sunk, and nil when the effect is turned
    // off.
    const Value raised = on ? flag(rt::lib::boolOr(f, 2, true)) : Value();
    // The system colours are read at the time of the call and stored as plain numbers, so a later
    // change of the Windows colours does not reach columns already set.
    const Value light = num(rt::lib::intOr(f, 5, GetSysColor(COLOR_BTNHIGHLIGHT)));
    const Value shadow = num(rt::lib::intOr(f, 6, GetSysColor(COLOR_BTNSHADOW)));
    // Nil has to be told apart from 0, because intOr turns both into 0: nil means all three parts,
    // but an explicit 0 falls through to the footers alone.
    const bool all = f.arg(4).isNil();
    const int64_t level = rt::lib::intOr(f, 4, 0);
    struct Part {
        bool wanted;
        C on, light, shadow;
    };
    const Part parts[] = {{all || level == 1, C::l3DTextCell, C::nClr3DLCell, C::nClr3DSCell},
                          {all || level == 2, C::l3DTextHead, C::nClr3DLHead, C::nClr3DSHead},
                          {all || (level != 1 && level != 2), C::l3DTextFoot, C::nClr3DLFoot, C::nClr3DSFoot}};
    for (const Value& col : columnsOf(s, rt::lib::intOr(f, 3, 0)))
        for (const Part& p : parts) {
            if (!p.wanted) continue;
            setData(col, p.on, raised);
            // Turning the effect off clears only the flag; the two colours of the column stay as
            // they were.
            if (!on) continue;
            setData(col, p.light, light);
            setData(col, p.shadow, shadow);
        }
    refresh(s, false);
    return s;
}

// SetHeaders(nHeight, aCols, aHeadings, aAligns, a3DLooks, aHeadings2, aActions)
Value mSetHeaders(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) put(s, D::nHeightHead, f.arg(1));
    const rt::ArrayData* given[] = {f.arg(3).arr(), f.arg(4).arr(), f.arg(5).arr(), f.arg(6).arr(), f.arg(7).arr()};
    // Runs parallel to the array above: given[g] is written to slots[g]. The cHeading slot appears
    // twice, so where both heading lists have an entry for a column, the one from the sixth
    // argument is written later and stays.
    const C slots[] = {C::cHeading, C::nHAlign, C::l3DLookHead, C::cHeading, C::bAction};
    std::vector<int64_t> cols;
    if (const rt::ArrayData* listed = f.arg(2).arr()) {
        for (const Value& n : listed->items) cols.push_back(n.asInt64());
    } else {
        // Without aCols, the first array present decides how many columns are touched, starting at
        // 1. Three headings with five alignments set columns 1 to 3, and the last two alignments
        // are unused.
        const rt::ArrayData* first = nullptr;
        for (const rt::ArrayData* a : given)
            if (a && !first) first = a;
        if (!first) return s;
        for (int64_t i = 1; i <= static_cast<int64_t>(first->size()); ++i) cols.push_back(i);
    }
    for (size_t k = 0; k < cols.size(); ++k) {
        // A skipped position still uses up its index k. In a grid of 4 columns, aCols {2, 9, 3}
        // ignores 9, and column 3 takes the third entry of each list, not the second.
        if (cols[k] < 1 || cols[k] > columnCount(s)) continue;
        const Value col = column(s, cols[k]);
        for (size_t g = 0; g < std::size(given); ++g)
            if (given[g] && k < given[g]->size()) setData(col, slots[g], given[g]->items[k]);
    }
    refresh(s, false);
    return s;
}

}  // namespace tsbrowse_looks_local
}  // namespace

void addSBrowseLookMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_looks_local;
    b.method("SetAlign", mSetAlign).method("Look3D", mLook3D).method("SetColSize", mSetColSize);
    b.method("Set3DText", mSet3DText).method("SetHeaders", mSetHeaders);
}

}  // namespace win
