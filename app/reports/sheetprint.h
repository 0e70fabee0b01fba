// A sheet printed (or previewed) through the report engine: one title line, header lines and a
// footer on every page, and columns of cells taken from blocks, one report line per step of
// the sheet's rows. Unless told otherwise a sheet is in the house style: document "Informes
// Kestrune 2013", the title in bold, the date and time and the company in its header, the page
// number in its footer; the wait message "Procesando Informe......" shows while it is made.
// Windows only (app/reports/screens/sheetprint.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app::reports {

// One column of a sheet: heading, width in characters, the cell of the current row.
struct SheetColumn {
    std::string heading;
    int64_t size = 0;
    rt::Value data;
    bool right = false;
    bool memo = false;
    rt::Value picture;
};

struct Sheet {
    std::string document = "Informes Kestrune 2013";   // the print job, the preview's title, the report's name
    std::string title;
    std::vector<std::function<std::string()>> header;  // empty: the date and time, then the company
    std::function<std::string(int64_t page)> footer;   // empty: "Página: " and the page, 3 wide
    bool boldTitle = true;
    bool preview = true;
    bool landscape = false;
    bool separators = false;
    std::string face = "Arial";
    int64_t points = 10;
    std::vector<SheetColumn> columns;
    rt::Value bWhile, bSkip;
};

// The sheet printed (or previewed) through RPTBEGIN ... RPTEND and the report's Activate.
// False when the report engine is not there.
bool printSheet(const Sheet& sheet);

// The sheet's rows made `count` steps: its skip and while blocks move the row number returned,
// which the columns' blocks read (0 to count - 1).
std::shared_ptr<const size_t> stepRows(Sheet& sheet, size_t count);

}  // namespace app::reports
