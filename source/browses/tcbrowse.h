// TCBrowse, the column browse: the record browse (twbrowse.h) with its row built from TCColumn
// objects, frozen columns, an incremental seek on the index order of a column, column drag and
// resize by the header, and a scroll-bar position from the order's key numbers.
//
// Files: tcbrowse.cpp builds it (New, ReDefine, Default, columns, sources, orders, seek, bar
// position, report); tcbrowse_paint.cpp paints it and handles its mouse.
#pragma once

#include <vector>

#include "source/browses/twbrowse.h"
#include "source/base/newargs.h"

namespace win::cbrowse {

using wbrowse::W;
using B = CBrowseData;
using C = CColumnData;

using browse::count, browse::get, browse::isOn, browse::put;

int64_t columnCount(const Value& s);
Value column(const Value& s, int64_t n);   // nil outside 1..count
// The column's value on the current row, as its cell shows it (picture, bitmap handle).
Value cellValue(const Value& s, int64_t n);
// Where each shown column lies: frozen ones first, then from nColPos on; the last is -1 wide.
struct Placed {
    int64_t col, left, width;
};
std::vector<Placed> placedColumns(const Value& s);
// The width of the frozen columns.
int64_t frozenWidth(const Value& s);

// lEditCol's editor for column n: a memo in the memo editor titled with the heading, a
// logical as "Yes"/"No" with lLogicDrop, else the pop-up field; true when accepted.
bool editColumn(const Value& s, int64_t n, Value& value, const Value& picture, const Value& valid, const Value& fore,
                const Value& back);

void addPaintMethods(rt::ClassBuilder& b);   // tcbrowse_paint.cpp

// TCBrowse as the library's C++ makes it, instead of the class function by name.
// A new TCBrowse object, as TCBrowse():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);

}  // namespace win::cbrowse
