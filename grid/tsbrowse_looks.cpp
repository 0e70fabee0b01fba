// TSBrowse's look setters: alignments (SetAlign), the 3D look and the phantom column (Look3D)
// and column widths (SetColSize).
#include "grid/paintparts.h"
#include "grid/tsbrowse.h"

namespace win {

namespace {

using namespace grid;

// The columns a setter touches: the one given (1..count), else all of them.
std::vector<Value> columnsOf(const Value& s, int64_t pos) {
    std::vector<Value> cols;
    for (int64_t i = 1; i <= columnCount(s); ++i)
        if (pos == 0 || pos == i) cols.push_back(column(s, i));
    return cols;
}

// SetAlign(nCol, nLevel, nAlign): level 1 cells, 2 headers, another above 0 footers, 0 all.
Value mSetAlign(Frame& f) {
    const Value& s = f.self();
    const int64_t level = rt::lib::intOr(f, 2, 0);
    const Value align = num(rt::lib::intOr(f, 3, 0));
    for (const Value& col : columnsOf(s, rt::lib::intOr(f, 1, 0))) {
        if (level == 0 || level == 1) setData(col, C::nAlign, align);
        if (level == 0 || level == 2) setData(col, C::nHAlign, align);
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
    if (pos == 0 && level > 3) level = 3;
    setData(s, ControlData::l3DLook, on);
    for (const Value& col : columnsOf(s, pos)) {
        if (level == 0 || level == 1) setData(col, C::l3DLook, on);
        if (level == 0 || level == 2) setData(col, C::l3DLookHead, on);
        if (level == 0 || level == 3) setData(col, C::l3DLookFoot, on);
    }
    setNum(s, D::nPhantom, rt::lib::boolOr(f, 4, true) ? -1 : -2);
    refresh(s, false);
    return s;
}

// SetColSize(nCol | aCols, nWidth | aWidths)
Value mSetColSize(Frame& f) {
    const Value& s = f.self();
    auto setWidth = [&](int64_t pos, const Value& width) {
        if (pos < 1 || pos > columnCount(s) || !width.isNumber()) return;
        setData(column(s, pos), C::nWidth, width);
        if (Value sizes = get(s, D::aColSizes); sizes.arr() && pos <= static_cast<int64_t>(sizes.arr()->size()))
            sizes.arr()->items[pos - 1] = width;
    };
    if (const rt::ArrayData* cols = f.arg(1).arr()) {
        const rt::ArrayData* widths = f.arg(2).arr();
        for (size_t i = 0; i < cols->size(); ++i)
            setWidth(cols->items[i].asInt64(), widths ? (i < widths->size() ? widths->items[i] : Value()) : f.arg(2));
    } else {
        setWidth(f.arg(1).asInt64(), f.arg(2));
    }
    if (isOn(s, D::lPainted)) refresh(s, false);
    return s;
}

}  // namespace

void addSBrowseLookMethods(rt::ClassBuilder& b) {
    b.method("SetAlign", mSetAlign).method("Look3D", mLook3D).method("SetColSize", mSetColSize);
}

}  // namespace win
