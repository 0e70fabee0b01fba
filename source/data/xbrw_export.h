// The rules the extended browse's spreadsheet export follows, window-free and without the
// run-time (xbrw_exportrules.cpp, tested natively), the pasting of a picture cell
// (xbrw_exportpicture.cpp) and the export's registration (xbrw_export.cpp).
#pragma once

#include <string>

#include "runtime/classes.h"

namespace data::xbrw {

// The spreadsheet's language settings, from its user-interface language id.
struct SpreadsheetLanguage {
    int id = 0;
    std::string trueWord = "=(1=1)", falseWord = "=(1=0)";
    std::string subtotalText;   // "SUBTOTAL(9," ...; empty: no total formulas
    bool englishNumbers = false;
};
SpreadsheetLanguage spreadsheetLanguage(int languageId);

// The function a total column's formula starts with: with English numbers, by the footer's
// aggregate type (1 "SUM(", 2 "MIN(", 4 "MAX(", 8 "COUNT(", 9 "AVERAGE(", 25 "STDEV(",
// 57 "STDEVP("), else the language's subtotal text.
std::string subtotalFunction(const SpreadsheetLanguage& language, int64_t footerType);

// The spreadsheet number format of a browse picture (CLP2XLNUMPIC): "#,##0" (English
// numbers, else "#.##0") as the grouped integer part.
std::string numberFormatOfPicture(const std::string& picture, bool englishNumbers, bool thousands = false);

// Column letters: A .. Z, AA, AB ... (MAKECOLALPHABET).
std::string columnLettersOf(int column);

// A picture's size in a spreadsheet cell: scaled down to the column's width and the row's
// height with its proportions kept (a box side of 0 or less does not limit), never enlarged,
// never below one pixel.
struct PictureSize {
    int64_t width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};
PictureSize fitPicture(int64_t width, int64_t height, int64_t boxWidth, int64_t boxHeight);

// Pastes the picture of a picture ("P") or image-file ("F") column's current cell at the
// sheet's cell (row, column) through the clipboard, fitted to the column's width and the
// browse's row height (xbrw_exportpicture.cpp). Nothing when the image cannot be read.
void pasteCellPicture(const rt::Value& sheet, const rt::Value& brw, const rt::Value& col, int64_t row, int64_t column);

// "C:\dir\name.xls" as "file:///C:/dir/name.xls".
std::string fileUrl(const std::string& path);

void registerExportFunctions();   // CLP2XLNUMPIC, MAKECOLALPHABET

}  // namespace data::xbrw
