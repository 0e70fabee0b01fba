// The report builder as C++ calls it: RPTBEGIN, RPTADDCOLUMN and RPTEND as typed calls (the
// script functions are thin adapters over them), their options by name for the application's
// screens, and the data a screen reads or sets on the report they build.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace win::report {

// RPTBEGIN: a TReport made with TReport:New's arguments and pushed as the report being built.
rt::Value begin(std::span<const rt::Value> newArgs);
// RPTADDCOLUMN(aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, bTotalExpr, cAlign, lShadow,
// lGrid, nPen, lMemo, lImage, bImage, nImgSize, lImgSizeIsHeight, nAlphaLevel): a column kept
// for the report being built; nil when none is.
rt::Value addColumn(std::span<const rt::Value> args);
// RPTEND: the columns and groups kept added to the report, which is popped and answered.
rt::Value end();

// What RPTBEGIN takes, by name.
struct BeginOptions {
    std::vector<rt::Value> title = {}, header = {}, footer = {};   // a block per line
    rt::Value fonts = {};                                           // an array of TFonts, the first the body's
    bool printer = false, screen = false;                           // printed at once, or previewed
    rt::Value device = {};                                          // the TPrinter
    std::string name = {};                                          // the document's name
};
rt::Value begin(const BeginOptions& options);

// What RPTADDCOLUMN takes for a column, by name.
struct ColumnOptions {
    std::vector<rt::Value> title = {};     // a block per heading line
    std::vector<rt::Value> data = {};      // a block per line of the cell
    int64_t size = 0;                      // characters
    std::vector<rt::Value> pictures = {};  // a picture per line ("" none)
    std::string align = {};                // "LEFT", "RIGHT" or "CENTER"
    bool memo = false;                     // a memo's text, broken over lines
};
rt::Value addColumn(const ColumnOptions& options);

// The page being printed (nPage), from 1.
int64_t pageOf(const rt::Value& report);
// The fonts of the title's lines (its TRLine's aFont): a block per line answering the font's
// place in the report's fonts.
void setTitleFonts(const rt::Value& report, std::vector<rt::Value> fonts);
// lSeparator: a line between the rows.
void setSeparators(const rt::Value& report, bool on);
// bSkip: the step to the next row.
void setSkip(const rt::Value& report, const rt::Value& block);

}  // namespace win::report
