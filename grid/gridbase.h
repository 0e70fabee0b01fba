// What the data grid's files share: the grid's data by slot (through the browse family's
// accessors), its work area, and the sends to the grid's own methods (painting, movement)
// resolved once.
#pragma once

#include <initializer_list>
#include <string>

#include "grid/griddata.h"
#include "runtime/lib/argcheck.h"
#include "source/browses/browseaccess.h"
#include "source/browses/browsenav.h"

namespace win::grid {

using D = SBrowseData;

// The browse family's accessors (source/browses/browseaccess.h).
using browse::call, browse::count, browse::get, browse::isOn, browse::put, browse::setFlag, browse::setNum;

// A text value's bytes; "" for any other value.
using rt::lib::textOf;
// The grid's alias as text ("" when none).
std::string aliasOf(const Value& s);
// An array grid, a text grid, a tree grid.
bool isArrayGrid(const Value& s);
bool isTextGrid(const Value& s);
bool isTreeGrid(const Value& s);
// A grid over a work area (or a table object): neither array, text nor tree, with an alias.
bool isTableGrid(const Value& s);
// The work area the grid moves: the table object's alias, else the grid's.
Value areaAlias(const Value& s);

// Selects the grid's work area (areaAlias) for the scope's life and the previous one back after.
class InArea : public browse::AreaScope {
public:
    explicit InArea(const Value& s) : AreaScope(areaAlias(s)) {}
};

// The data-source blocks, evaluated with the grid as their last argument.
int64_t skipRows(const Value& s, int64_t n);
void goTopRows(const Value& s);
void goBottomRows(const Value& s);
int64_t countRows(const Value& s);   // bLogicLen, kept in nLen

// The number of data rows that fit (nRowCount).
int64_t visibleRows(const Value& s);
// bChange with (grid, key), the key given or the parent's last key.
void changed(const Value& s, const Value& key = Value());
// The vertical bar's position, scaled for long tables; at its maximum or minimum.
void barTo(const Value& s, int64_t pos);
void barToBottom(const Value& s);
void barToTop(const Value& s);
// The horizontal bar's position.
void hBarTo(const Value& s, int64_t pos);

// Painting requests, answered by the grid's painting methods.
void refresh(const Value& s, bool erase = false);
void drawLine(const Value& s, const Value& row = Value());
void drawSelect(const Value& s);
void scrollRows(const Value& s, int64_t direction);
// A new row given up before it was stored: the grid goes back to its last row, repainted whole
// when its rows no longer fill it.
void dropNewRow(const Value& s);
void resetSeek(const Value& s);
// The time (seconds since midnight) of the last incremental-search key, shared by every grid;
// started when a grid is completed.
double& lastSearchKey();
void searchClockStarts();
Value column(const Value& s, int64_t pos);   // aColumns[pos], nil out of range
int64_t columnCount(const Value& s);
void setFocus(const Value& s);
// The grid's width in pixels (its window's, else its coordinates').
int64_t gridWidth(const Value& s);
// The header's pop-up menu of a column (headermenu.cpp).
void headerMenu(const Value& s, int64_t col, int64_t y, int64_t x);

// Text i (from 1) of the grid's message table aMsg; "" when missing.
std::string message(const Value& s, size_t i);

// The character height and average width of a font object (the GUI font when it has none).
struct FontMetrics {
    int64_t height = 0, average = 0;
};
FontMetrics fontMetrics(const Value& font);

// The data accessors by their short names, for the grid's files (using namespace grid::access).
namespace access {
using grid::call;
using grid::count;
using grid::D;
using grid::get;
using grid::isOn;
using grid::put;
using grid::setFlag;
using grid::setNum;
}  // namespace access

}  // namespace win::grid
