// TSBrowse and its TSColumns as the application's screens make and read them: the options of
// New and ReDefine by name instead of by position, and typed calls for the data a screen
// reads or sets on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "runtime/value.h"

namespace rt {
struct ArrayData;
}

namespace win {

// A grid made in a window, placed in pixels.
struct GridBrowseOptions {
    int row = 0, col = 0, width = 0, height = 0;
    rt::Value window = {};
    std::string alias = {};   // the work area it browses; empty: the current one
};
rt::Value makeGridBrowse(const GridBrowseOptions& options);

// A grid over a dialog's item.
struct GridBrowseRedefinition {
    int id = 0;
    rt::Value dialog = {};
    std::string alias = {};           // empty: the current work area
    bool cells = false;               // cells edited in place
    std::optional<int> lineStyle = {};   // none: the grid's own
};
rt::Value redefineGridBrowse(const GridBrowseRedefinition& options);

struct GridColumnOptions {
    std::string heading = {};
    rt::Value data = {};                                         // bData: the cell's value
    std::optional<std::pair<rt::Value, rt::Value>> colours = {};   // text and background, numbers or blocks
    std::optional<int> width = {};                               // pixels; none: the data's
    bool editable = false;
    rt::Value grid = {};                                         // the grid it belongs to
};
// A column, not added yet (the grid's AddColumn adds it).
rt::Value makeGridColumn(const GridColumnOptions& options);
// A column's width in pixels and its background (a number or a block of the row), set after New.
void setGridColumnWidth(const rt::Value& column, int width);
void setGridColumnBack(const rt::Value& column, const rt::Value& back);
// The grid's column `n` (from 1); nil when it has none.
rt::Value gridColumn(const rt::Value& grid, int64_t n);

// An array grid's rows (aArray, nullptr when it has none) and its current row (nAt, from 1).
rt::ArrayData* gridRows(const rt::Value& grid);
int64_t gridRowAt(const rt::Value& grid);
// nFreeze: the columns kept on the left while the grid scrolls sideways.
void freezeGridColumns(const rt::Value& grid, int64_t columns);

}  // namespace win
