// Spreadsheet cell addresses ("B3", "$B$3", "A1:C9", "A:C", "2:4") and the sheet's limits: the
// one small piece the window library's automation and the browse's export share with the
// workbook model behind our office stand-ins, so that they link this and not the model.
#pragma once

#include <string>
#include <string_view>

namespace office {

struct Rect {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    int rows() const { return row2 - row1 + 1; }
    int cols() const { return col2 - col1 + 1; }
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
};

// The largest sheet (the spreadsheet's own limits).
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

// "A1" style addresses; rows and columns count from 1.
std::string columnLetters(int col);
std::string cellAddress(int row, int col);
std::string rangeAddress(const Rect& r);
// "A1", "$B$2", "A1:C3", "A:C" (whole columns), "2:4" (whole rows); false for anything else.
bool parseRange(std::string_view text, Rect& out);

}  // namespace office
