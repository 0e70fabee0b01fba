// The data-source pieces the grid's files share: blocks that receive the grid as their last
// argument (so that no block holds its grid), the plain table skipper, the vertical bar.
#pragma once

#include <functional>

#include "grid/gridbase.h"
#include "grid/model/gridrules.h"

namespace win::grid {

// A block around `fn`, given the grid (the last argument) and the block's frame.
Value blockOf(std::function<Value(const Value& grid, Frame& f)> fn, const char* name);

// The plain skipper of a table in the grid's work area: one record at a time; the step onto end
// of file counts only in append mode (the phantom row). Adds the rows moved to nAt.
int64_t dbSkipper(const Value& s, int64_t n);
// Go top, go bottom and skip over the whole work area.
void setPlainTableBlocks(const Value& s);
// A tree grid's current item that has children opens or closes (Enter, double click); false for
// any other row or grid.
bool toggleTreeItem(const Value& s);
// A new vertical bar for `rows` rows (range capped, page the visible rows), unless switched off.
void makeVerticalBar(const Value& s, int64_t rows);

extern const rt::Selector kHiliteCell, kAddColumn, kGoTopSel, kGoBottomSel, kSkipperSel, kRecNo, kLastRec, kReadLine,
    kRecCount;

}  // namespace win::grid
