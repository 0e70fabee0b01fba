// One row of the record browse (WBRWLINE, wbrwline.cpp): the header row 0 or a data row, cell by
// cell from the first shown column, with its colours, alignment and border style.
#pragma once

#include <windows.h>

#include <optional>

#include "runtime/value.h"

namespace win {

struct BrowseRow {
    HWND window = nullptr;                     // nothing is drawn without one
    HDC dc = nullptr;                          // null: the window's own context
    int row = 0;                               // 0 the header; rows are the font's height + 1 apart
    rt::Value cells = {};                      // the texts (a number: a bitmap drawn masked); nothing without
    rt::Value sizes = {};                      // the columns' widths
    int firstColumn = 1;                       // the first column shown
    rt::Value fore = {}, back = {};            // colours or blocks; else the window's text and pane colours
    HFONT font = nullptr;                      // null: the default GUI font
    bool tree = false;                         // texts drawn as a tree's, centred on the line
    rt::Value justify = {};                    // true for each right-aligned column
    std::optional<int> lineStyle = {};         // the cells' borders (0 none, 1-8); none: 2
    std::optional<int> activeCell = {};        // given: the other cells take cellFore and cellBack
    rt::Value logicLen = {};                   // a block: above 1, the vertical bar takes its width
    rt::Value cellFore = {}, cellBack = {};    // colours or blocks given the column
};

// WBRWLINE's work. DrawWatch<BrowseRow> (base/drawwatch.h) sees every row asked for.
void drawBrowseRow(const BrowseRow& row);

}  // namespace win
