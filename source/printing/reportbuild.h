// A report built step by step, the typed face of RPTBEGIN, RPTADDCOLUMN and RPTEND
// (reportfuncs.cpp), which share these bodies: beginReport pushes the report on the stack of
// reports being built (definitions may nest), the columns go to the report on top, endReport
// adds them (then the groups), pops the stack and answers the report. The application's screens
// name the options instead (win::report, reportface.cpp), a thin layer over the same bodies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

// A TReport made with the arguments of its New (aTitle, aHead, aFoot, aFont, ...), now the
// report being built.
rt::Value beginReport(NewArgs reportArgs);
// A column of the report on top: the arguments of TRColumn's New up to lGrid and nPen
// (aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, bTotalExpr, cAlign, lShadow, lGrid,
// nPen), then lMemo, lImage, bImage, nImgSize, lImgSizeIsHeight, nAlphaLevel. Nil when no
// report is being built.
rt::Value addReportColumn(NewArgs columnArgs);
// A group of the report on top: bGroup, bHeader, bFooter, bFont, lEject (RPTADDGROUP's
// arguments). Nil when no report is being built.
rt::Value addReportGroup(NewArgs groupArgs);
// The report on top with its columns and groups added, off the stack; nil when none.
rt::Value endReport();

// The steps the browses' Report methods build a report with: the three above, unless a test
// stands a report engine of its own in for the while (and puts these back).
struct ReportEngine {
    rt::Value (*begin)(NewArgs reportArgs) = beginReport;
    rt::Value (*addColumn)(NewArgs columnArgs) = addReportColumn;
    rt::Value (*end)() = endReport;
};
ReportEngine& reportEngine();

namespace report {

// What beginReport takes, by name.
struct BeginOptions {
    std::vector<rt::Value> title = {}, header = {}, footer = {};   // a block per line
    rt::Value fonts = {};                                           // an array of TFonts, the first the body's
    bool printer = false, screen = false;                           // printed at once, or previewed
    rt::Value device = {};                                          // the TPrinter
    std::string name = {};                                          // the document's name
};
rt::Value begin(const BeginOptions& options);

// What addReportColumn takes for a column, by name.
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

}  // namespace report
}  // namespace win
