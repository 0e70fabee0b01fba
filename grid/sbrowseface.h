// TSBrowse and TSColumn as the application's screens make and drive them: the options of New
// and ReDefine by name instead of by position, and what a screen reads, sets and asks of a
// grid as typed calls (each a message sent as a script sends it, or the grid's own data).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win {

// New: a grid placed in a window, in pixels.
struct SBrowseOptions {
    int top = 0, left = 0, width = 0, height = 0;
    rt::Value window = {};
    rt::Value font = {};        // a TFont; nil: the grid's own
    std::string alias = {};     // the work area whose records are its rows; empty: the current one
};
rt::Value makeSBrowse(const SBrowseOptions& options);

// ReDefine: the grid of a dialog template's item.
struct SBrowseRedefinition {
    int id = 0;
    rt::Value dialog = {};
    std::string alias = {};       // as SBrowseOptions'; "ARRAY": rows set by setRows
    rt::Value change = {};        // bChange: the cursor's row changed
    rt::Value doubleClick = {};   // bLDblClick
    bool cells = false;           // a cell browse: cells edited in place
    int lineStyle = 0;            // nLineStyle; 0: the grid's own
};
rt::Value redefineSBrowse(const SBrowseRedefinition& options);

// New of a column; added to its grid by sbrowse::addColumn.
struct SColumnOptions {
    std::string heading = {};
    rt::Value data = {};          // bData: the cell's value; given the value an edit stores
    rt::Value text = {};          // the cells' text colour (BGR), or a block answering it; nil: the grid's
    rt::Value background = {};    // the cells' background colour, as `text`
    bool centred = false;         // the cells and the heading centred
    int width = 0;                // pixels; 0: from the heading and the first value
    bool editable = false;
    rt::Value grid = {};          // the grid whose font and colours it takes; nil: the defaults
};
rt::Value makeSColumn(const SColumnOptions& options);

}  // namespace win

namespace win::sbrowse {

// The cursor's row, from 1 (an array grid's index in its rows).
int64_t at(const rt::Value& grid);
// An array grid's rows (each an array of its cells); nullptr when it has none.
rt::ArrayData* rows(const rt::Value& grid);
// SetArray: an array grid's rows anew.
void setRows(const rt::Value& grid, const rt::Value& rows);
// The columns in their order; nullptr when it has none.
const rt::ArrayData* columns(const rt::Value& grid);
void addColumn(const rt::Value& grid, const rt::Value& column);
// DelColumn: the column at `place`, from 1.
void deleteColumn(const rt::Value& grid, int64_t place);
// nColCount; 0 when the grid does not answer it.
int64_t columnCount(const rt::Value& grid);
// GetColumn: the column at `place`, from 1; nil when it has none.
rt::Value column(const rt::Value& grid, int64_t place);
// A column's width in pixels and its background (a number or a block of the row), set after New.
void setColumnWidth(const rt::Value& column, int pixels);
void setColumnBackground(const rt::Value& column, const rt::Value& back);
// nFreeze: the columns kept on the left while the grid scrolls sideways.
void freeze(const rt::Value& grid, int64_t columns);

// The height of the heading row, in pixels.
int64_t headerHeight(const rt::Value& grid);
void setHeaderHeight(const rt::Value& grid, int64_t pixels);
// A column's heading font (a TFont).
void setHeaderFont(const rt::Value& column, const rt::Value& font);
// SetColor: the text and background colours (BGR) of every row.
void setColours(const rt::Value& grid, int64_t text, int64_t back);
// The cursor's row while the grid has the focus, while it has not, and the heading row; the
// columns made after take them.
void setFocusedColours(const rt::Value& grid, int64_t text, int64_t back);
void setSelectedColours(const rt::Value& grid, int64_t text, int64_t back);
void setHeaderColours(const rt::Value& grid, int64_t text, int64_t back);
// bUserKeys: a block given each key first (the key number); false keeps it from the grid.
void onUserKeys(const rt::Value& grid, const rt::Value& block);
// bLogicLen: a block answering the count of rows.
void onLogicLength(const rt::Value& grid, const rt::Value& block);
// SetFilter: the rows limited to the keys of `field` between the two bounds.
void setFilter(const rt::Value& grid, const std::string& field, const rt::Value& from, const rt::Value& to);

// The cursor moved: Reset (to the first cell, the rows counted again), GoTop, GoDown, GoBottom.
void reset(const rt::Value& grid);
void goTop(const rt::Value& grid);
void goDown(const rt::Value& grid);
void goBottom(const rt::Value& grid);
// ResetBarPos then the vertical bar on its first position.
void resetBar(const rt::Value& grid);
// UpStable: the cursor's row on the area's current record.
void upStable(const rt::Value& grid);
// Refresh: painted again.
void refresh(const rt::Value& grid);

}  // namespace win::sbrowse
