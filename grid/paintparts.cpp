// The grid's painting parts (paintparts.h).
#include "grid/paintparts.h"

#include <windows.h>

#include <algorithm>

#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"

namespace win::grid {

// Besides listing columns this writes to the grid: an nColPos inside the frozen part is moved to
// the first column after it.
std::vector<PassColumn> passColumns(const Value& s) {
    const int64_t freeze = count(s, D::nFreeze), n = columnCount(s), total = n + 1;
    int64_t colPos = count(s, D::nColPos);
    if (colPos <= freeze) {
        colPos = freeze + 1;
        setNum(s, D::nColPos, colPos);
    }
    RECT client{};
    GetClientRect(windowOf(s), &client);
    std::vector<PassColumn> pass;
    int64_t x = 0, frozen = 0;
    // i starts nFreeze steps before nColPos, so the steps below nColPos number the frozen columns
    // from 1 and later ones are their own column number. With nFreeze 2, nColPos 5 and six
    // columns, the pass is 1, 2, 5, 6 and the phantom 7, if the width allows.
    for (int64_t i = std::min(colPos - freeze, total); i <= total && x <= client.right; ++i) {
        PassColumn c;
        c.pos = i < colPos ? ++frozen : i;
        c.phantom = c.pos == total;
        c.col = c.phantom ? Value() : column(s, c.pos);
        c.width = c.phantom ? count(s, D::nPhantom) : columnWidth(s, c.pos);
        c.x = x;
        pass.push_back(c);
        // A negative width means the column runs to the right edge, so nothing can follow it and x
        // must not be moved back by it.
        if (c.phantom || c.width < 0) break;
        x += c.width;
    }
    return pass;
}

// Positions count from 1. A missing or short aColSizes, or an entry that is not a number, falls
// back to the column's own width.
int64_t columnWidth(const Value& s, int64_t pos) {
    const rt::ArrayData* sizes = get(s, D::aColSizes).arr();
    if (sizes && pos >= 1 && pos <= static_cast<int64_t>(sizes->size()) && sizes->items[pos - 1].isNumber())
        return sizes->items[pos - 1].asInt64();
    return getData(column(s, pos), C::nWidth).asInt64();
}

Value evaluated(const Value& v, std::initializer_list<Value> args) {
    return v.deref().isBlock() ? rt::runtime().evalBlock(v, args) : v;
}

// Anything that does not come out as a number gives colour 0.
Value colourOf(const Value& v, std::initializer_list<Value> args) {
    Value c = evaluated(v, args);
    return c.isNumber() ? c : num(0);
}

Fill fillOf(const Value& v, std::initializer_list<Value> args) {
    Fill f;
    Value c = evaluated(v, args);
    // The value is evaluated once, with the arguments, before its kind is tested, so a block may
    // return a pair, a brush or a number. A value of no such kind leaves the defaults: colour 0,
    // no gradient, no brush.
    if (const rt::ArrayData* pair = c.arr(); pair && pair->size() >= 2) {
        f.colour = colourOf(pair->items[0]);
        f.bottom = colourOf(pair->items[1]);
        f.gradient = true;
    } else if (c.isObject()) {
        f.brush = getData(c, BrushData::hBrush);
    } else if (c.isNumber()) {
        f.colour = c;
    }
    return f;
}

// lDrawFooters counts only when it holds a logical, so nil means no footer.
bool footersDrawn(const Value& s) {
    Value drawn = get(s, D::lDrawFooters);
    return isOn(s, D::lFooting) && drawn.isLogical() && drawn.asLogical();
}
int64_t headHeight(const Value& s) { return isOn(s, D::lDrawHeaders) ? count(s, D::nHeightHead) : 0; }
int64_t superHeight(const Value& s) { return isOn(s, D::lDrawHeaders) ? count(s, D::nHeightSuper) : 0; }
int64_t footHeight(const Value& s) { return footersDrawn(s) ? count(s, D::nHeightFoot) : 0; }

Value fontHandle(const Value& s, const Value& font) {
    Value h = getData(font.isObject() ? font : getData(s, WindowData::oFont), FontData::hFont);
    return h.isNil() ? num(0) : h;
}

// When own_ holds the context, dc_ is just its handle, so this object must outlive each CellCall
// drawn with it.
RowContext::RowContext(const Value& s) {
    Value dc = getData(s, WindowData::hDC);
    if (getData(s, WindowData::nPaintCount).asInt64() > 0 && !dc.isNil()) {
        dc_ = dc;
    } else {
        own_.emplace(windowOf(s));
        dc_ = handleValue(own_->get());
    }
}

// Slots not set here start as 0. Slot 27 is nil until text3D gives it a logical, and slot 25 is
// false until fill reports a gradient.
CellCall::CellCall(const Value& s, const RowContext& dc, int kind) : args_(29, num(0)) {
    (*this)[1] = getData(s, WindowData::hWnd);
    (*this)[2] = dc.dc();
    (*this)[6] = Value::string("");
    (*this)[13] = flag(false);
    (*this)[16] = num(kind);
    for (int i : {20, 21, 25}) (*this)[i] = flag(false);
    (*this)[22] = num(1);
    (*this)[27] = Value();
}

// A brush object without a handle yields nil, which is passed on as 0.
void CellCall::fill(const Fill& f) {
    (*this)[9] = f.colour;
    (*this)[24] = f.bottom;
    (*this)[25] = flag(f.gradient);
    (*this)[26] = f.brush.isNil() ? num(0) : f.brush;
}

// A false is handed on as false, unlike a nil, which leaves slots 27 to 29 as the constructor set
// them.
void CellCall::text3D(const Value& on, const Value& light, const Value& shadow) {
    if (!on.isLogical()) return;
    (*this)[27] = on;
    (*this)[28] = light;
    (*this)[29] = shadow;
}

// Through the name, so that a script (or a test's recording) that rebinds it is honoured.
void CellCall::draw() {
    static rt::Symbol& renderer = rt::runtime().symbols.intern("TSDRAWCELL");
    rt::runtime().call(renderer, args_);
}

bool hasFocus(const Value& s) {
    HWND h = windowOf(s);
    // GetFocus returns null when the thread has no focus window, so without the test on h a grid
    // with no window would seem focused.
    return h && GetFocus() == h;
}

}  // namespace win::grid
