// What the grid's painting files share: the visible columns of a pass (the phantom column
// included), colour values (number, block, {top, bottom} gradient, brush), the fixed row
// heights as drawn, and one cell handed to TSDRAWCELL by name.
//
// A pass never keeps anything between paints: it reads the grid's data, draws each cell
// straight into the control's context and forgets it.
#pragma once

#include <optional>
#include <vector>

#include "grid/gridbase.h"
#include "source/winapi/gdi.h"

namespace win::grid {

using C = SColumnData;

// One column of a drawing pass, left to right from x 0.
struct PassColumn {
    int64_t pos = 0;    // column number; the phantom is the column count + 1
    Value col;          // the TSColumn; nil for the phantom
    int64_t x = 0;
    int64_t width = 0;  // the phantom's is nPhantom (-1 or -2): to the right edge
    bool phantom = false;
};

// Raises nColPos above nFreeze, then the frozen columns and those from nColPos on, while x
// stays within the grid's width.
std::vector<PassColumn> passColumns(const Value& s);

// The width of column `pos` (aColSizes, else its nWidth).
int64_t columnWidth(const Value& s, int64_t pos);

// A back colour as TSDRAWCELL takes it: a colour, a gradient's two colours or a brush.
struct Fill {
    Value colour = num(0);
    Value bottom = num(0);
    bool gradient = false;
    Value brush = num(0);
};
// A colour value; blocks are evaluated with `args` (a gradient's colours without arguments).
Fill fillOf(const Value& v, std::initializer_list<Value> args = {});
Value colourOf(const Value& v, std::initializer_list<Value> args = {});
// A block's value with `args`; any other value as it stands.
Value evaluated(const Value& v, std::initializer_list<Value> args = {});
// The column's datum, or the grid's when the column has none (or it is the phantom).
template <rt::DataEnum E>
Value columnOr(const Value& col, C c, const Value& s, E d) {
    Value v = col.isObject() ? getData(col, c) : Value();
    return v.isNil() ? getData(s, d) : v;
}

// Heights as drawn: headers only with lDrawHeaders, the footer only with lFooting and a true
// lDrawFooters.
bool footersDrawn(const Value& s);
int64_t headHeight(const Value& s);
int64_t superHeight(const Value& s);
int64_t footHeight(const Value& s);

// The font handle of a font object, else of the grid's font.
Value fontHandle(const Value& s, const Value& font);
// The context a row or a fixed row is drawn into: the paint's, else the window's own taken
// once for the whole row (not once per cell) and given back when the scope ends.
class RowContext {
public:
    explicit RowContext(const Value& s);
    const Value& dc() const { return dc_; }

private:
    std::optional<gdi::WindowContext> own_;
    Value dc_;
};

// The 29 arguments of one cell, by position (index 1 to 29), filled with the grid's window,
// context and the given kind; the rest are set by the caller.
class CellCall {
public:
    CellCall(const Value& s, const RowContext& dc, int kind);
    Value& operator[](int i) { return args_[static_cast<size_t>(i - 1)]; }
    void fill(const Fill& f);
    void text3D(const Value& on, const Value& light, const Value& shadow);
    void draw();

private:
    std::vector<Value> args_;
};

// The grid's focus: its window holds the keyboard focus.
bool hasFocus(const Value& s);

}  // namespace win::grid
