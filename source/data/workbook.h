// A spreadsheet workbook held in memory: the one model behind our spreadsheet and office-suite
// automation servers, written out as real files (workbook_files.h). Portable, no windows.
//
// Texts are UTF-8. Rows and columns count from 1. A date is kept as the spreadsheet keeps it:
// days since 30-12-1899 (fractions are the time of day), shown through its number format.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/data/celladdress.h"

namespace office {

struct CellValue {
    enum class Kind { Empty, Number, Text, Logical, Date };
    Kind kind = Kind::Empty;
    double number = 0;   // numbers, dates (serial days), logicals (0 or 1)
    std::string text;    // texts

    static CellValue ofNumber(double n) { return {Kind::Number, n, {}}; }
    static CellValue ofText(std::string t) { return {Kind::Text, 0, std::move(t)}; }
    static CellValue ofLogical(bool b) { return {Kind::Logical, b ? 1.0 : 0.0, {}}; }
    static CellValue ofDate(double serial) { return {Kind::Date, serial, {}}; }
    bool empty() const { return kind == Kind::Empty; }
};

// Horizontal alignments as the spreadsheet numbers them.
enum : int { kAlignGeneral = 1, kAlignLeft = -4131, kAlignCenter = -4108, kAlignRight = -4152 };
enum : int { kVAlignBottom = -4107, kVAlignCenter = -4108, kVAlignTop = -4160 };
// Border edges (the spreadsheet's numbers) and weights.
enum : int { kEdgeLeft = 7, kEdgeTop = 8, kEdgeBottom = 9, kEdgeRight = 10 };
enum : int { kWeightHairline = 1, kWeightThin = 2, kWeightMedium = -4138, kWeightThick = 4 };
enum : int { kLineNone = -4142, kLineContinuous = 1 };

struct Border {
    int lineStyle = kLineNone;
    int weight = kWeightThin;
    bool shown() const { return lineStyle != kLineNone && lineStyle != 0; }
};

struct Style {
    std::string font = "Calibri";
    double size = 11;
    bool bold = false, italic = false, underline = false;
    long color = 0;                 // RGB number as the spreadsheet takes it (0xBBGGRR)
    std::optional<long> fill;       // background colour
    std::string numberFormat = "General";
    int hAlign = kAlignGeneral;
    int vAlign = kVAlignBottom;
    int orientation = 0;
    bool wrap = false;
    Border left, top, bottom, right;
    Border& edge(int which);
    bool operator==(const Style&) const = default;
};
bool operator==(const Border& a, const Border& b);

struct Cell {
    CellValue value;
    std::string formula;   // "=..." as entered; its value is left to the reader
    Style style;
    std::string comment;
    std::string commentAuthor;   // who wrote the comment, as the comments part names them
};

// Pixels of a picture: rows top to bottom, four bytes a pixel (red, green, blue, alpha).
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool valid() const { return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4; }
};

// A picture pasted on a sheet: its top-left corner on a cell's top-left corner, its size in
// pixels, its pixels as a PNG file (workbook_files.h).
struct SheetPicture {
    int row = 1, col = 1;
    int width = 0, height = 0;
    std::string png;
};

class Sheet {
public:
    explicit Sheet(std::string name) : name(std::move(name)) {}

    std::string name;
    std::map<int, double> columnWidths;   // in characters
    std::map<int, double> rowHeights;     // in points
    std::vector<Rect> merges;
    int freezeRow = 0, freezeCol = 0;     // first row/column below/right of the frozen panes
    std::map<std::string, std::string> pageSetup;   // what the page setup was told, by member
    bool protectedSheet = false;
    // Formats given to the whole sheet, whole columns or whole rows: a cell made later starts
    // with its row's, else its column's, else the sheet's.
    Style base;
    std::map<int, Style> columnStyles, rowStyles;
    // Pictures in the order they were pasted; they move with their cell's row and column.
    std::vector<SheetPicture> pictures;

    // The cell, made (with its inherited format) when missing.
    Cell& at(int row, int col);
    const Style& styleFor(int row, int col) const;
    const Cell* find(int row, int col) const;
    void erase(int row, int col) { cells_.erase({row, col}); }
    // Rows and columns holding cells; {1,1,1,1} for an empty sheet.
    Rect used() const;
    bool empty() const { return cells_.empty(); }
    // Every cell in row order.
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    // Inserts `count` blank rows before `row` (or columns before `col`), moving what follows;
    // a picture on a deleted row moves to the first row after them.
    void insertRows(int row, int count);
    void insertColumns(int col, int count);
    void deleteRows(int row, int count);

private:
    std::map<std::pair<int, int>, Cell> cells_;   // (row, col)
};

class Workbook {
public:
    explicit Workbook(std::string name) : name(std::move(name)) {}

    std::string name;       // "Book1", or the file's name once saved or opened
    std::string path;       // empty until saved or opened
    int fileFormat = 51;    // the spreadsheet's numbers: 51 workbook, 56 97-2003 workbook
    bool readOnly = false;
    bool saved = true;
    bool protectedStructure = false;
    std::vector<std::unique_ptr<Sheet>> sheets;
    int activeSheet = 0;    // index into sheets

    Sheet& addSheet(std::string sheetName, int at = -1);
    Sheet* sheetNamed(std::string_view sheetName);
};

// The value shown for a number under a number format, as the spreadsheet's Text gives it for
// the formats the model writes ("0", "#,##0.00", "@", "General", dates "dd/mm/yyyy"...).
std::string displayText(const CellValue& v, const std::string& numberFormat);
// The value of the simple formulas the servers write: an aggregate over one range, as
// "=SUM(B2:B9)" (or the localized SUMA, SUMME, SOMME, SOMA, SOMMA), "=SUBTOTAL(9,B2:B9)"
// (SUBTOTALES with ";"), AVERAGE, COUNT, MIN, MAX. Nothing for any other formula.
std::optional<double> formulaValue(const Sheet& sheet, const std::string& formula);

// Serial days of a calendar date, and back.
double serialOf(int year, int month, int day);
void dateOf(double serial, int& year, int& month, int& day);

}  // namespace office
