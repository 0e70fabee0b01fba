// TWBrowse, the record browse: a child control showing the rows of a work area, an array or a
// tree as text cells under a header row. It holds no rows: every row comes from its blocks
// (bLine, bSkip, bGoTop, bGoBottom, bLogicLen), evaluated with the browse as last argument.
//
// State kept true between messages: nRowPos in 1..nRowCount() is the screen row of the
// selection and the source's current row (work-area record, array nAt, tree item in Cargo) is
// the one under it; nLen is the row count as last read. The vertical bar works on at most
// 10,000 positions (data::barPosOfRow); nVScrollPos keeps the logical row 1..nLen.
//
// Files: twbrowse.cpp builds the class (New, ReDefine, Default, the data sources and scopes);
// twbrowse_nav.cpp the movements, scroll messages and keys; twbrowse_paint.cpp the painting;
// twbrowse_mouse.cpp clicks, column resizing and the kinetic drag; twbrowse_edit.cpp the
// editors. TCBrowse (tcbrowse*.cpp) derives from it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "source/browses/browseaccess.h"
#include "source/browses/browsenav.h"
#include "source/browses/wbrowsedata.h"

namespace win::wbrowse {

using W = WBrowseData;

// The browse family's accessors (browseaccess.h).
using browse::call, browse::count, browse::get, browse::isOn, browse::put, browse::setFlag, browse::setNum;

// The browse's alias ("" when none); an alias browse is one over a work area ("ARRAY" and
// "DBFOBJECT" are not).
std::string aliasOf(const Value& s);
bool isAliasBrowse(const Value& s);
bool isArrayBrowse(const Value& s);

// Selects the browse's work area for the scope's life (nothing for other browses).
class InArea : public browse::AreaScope {
public:
    explicit InArea(const Value& s) : AreaScope(isAliasBrowse(s) ? get(s, W::cAlias) : Value()) {}
};

// The data-source blocks: bSkip (else the work area's skipper, which never stops on the end of
// file), top, bottom, the count
// (kept in nLen), the row's cells.
int64_t skipRows(const Value& s, int64_t n);
void goTopRows(const Value& s);
void goBottomRows(const Value& s);
int64_t countRows(const Value& s);
Value rowCells(const Value& s);

// The identity of the current row (record number, array element, the table object's record,
// tree item) and the way back to it.
Value currentRow(const Value& s);
void backToRow(const Value& s, const Value& row);
// nAt of a browse of any kind (the column and grid browses name it alike) put back: no write
// when the browse has none.
void setRowNumber(const Value& browse, const Value& row);

// Geometry: the row height (font height + 1), the whole rows under the header, the window's
// width and the width cells may use, the column sizes (aColSizes or its block's result).
int64_t rowHeight(const Value& s);
// The font rows are drawn and measured in: the browse's, else its window's, else the GUI font.
HFONT fontOf(const Value& s);
int64_t visibleRows(const Value& s);
int64_t windowWidth(const Value& s);
int64_t usableWidth(const Value& s);
Value columnSizes(const Value& s);
int64_t columnSize(const Value& colSizes, int64_t col);
int64_t cellCount(const Value& s);

// The vertical bar: a logical row 1..nLen, shown on the bar's scale (at most 10,000 positions,
// data::barPosOfRow).
void barTo(const Value& s, int64_t row);
void barBy(const Value& s, int64_t rows);
void resetBarRange(const Value& s);
void hBarTo(const Value& s, int64_t pos);

// The column-resize line of VertLine and VertLineTc: (nX, nCol) starts it, (nX) moves it
// (kept at least `minimumGap` right of the column's left edge when that is not negative), ()
// ends it: then the column and the width it gains (col 0 when no line was drawn).
struct ResizeEnd {
    int64_t col = 0, gain = 0;
};
ResizeEnd resizeLine(const Value& s, const Frame& f, int halfBand, int64_t minimumGap);

// bChange, when there is one.
void changed(const Value& s);
// Painting requests answered by the browse's own methods (so that TCBrowse's take over).
void repaint(const Value& s);
void drawLine(const Value& s, int64_t row);
void drawSelect(const Value& s);
bool hasFocus(const Value& s);

// A text of a value as the browse shows it (CVALTOCHAR).
std::string textOf(const Value& v);

// A report column: its title, a block giving its data, its width in characters, alignment.
struct ReportColumn {
    std::string title;
    Value data;
    int64_t size = 10;
    bool right = false;
    bool total = false;     // totalled (by groups too) by the engine
    Value picture = {};     // a picture text
    bool centre = false;
    bool memo = false;      // printed over several lines
    bool image = false;     // the data is a picture
    Value alphaLevel = {};  // a picture's alpha level (nil: opaque)
};
// A group of the report: its key block and the block of its header line.
struct ReportGroup {
    Value key, header;
};
// What a browse may add to its report: groups, and a set-up block run as bSetUp(report,
// browse, 1) before the columns (false: the browse adds none) and, when that gave 2, again
// with 2 after the report is ended.
struct ReportExtras {
    std::vector<ReportGroup> groups = {};
    Value setUp = {};
    std::optional<bool> modalPreview = {};   // the preview holds the program (none: the device's own)
    Value fonts = {};                        // the report's fonts (aFont), the body's first
};
// Prints the browse's rows (each once, from the top) through the report engine, when it is
// there; the current row is the same afterwards. False when no report was made.
bool printRows(const Value& s, const std::string& title, bool preview, const std::vector<ReportColumn>& columns);
// The rows a report walks, for any browse: the current row's identity and the way back to
// it, the count, the first row, one step on (1 when it moved); `counted` rows end by the
// count alone (arrays), the others also when a step fails.
struct ReportRows {
    std::function<Value()> mark;
    std::function<void(const Value&)> back;
    std::function<int64_t()> count;
    std::function<void()> top;
    std::function<int64_t()> next;
    bool counted = false;
};
// The same print over those rows; `browse` is refreshed afterwards.
bool printReport(const Value& browse, const ReportRows& rows, const std::string& title, bool preview,
                 const std::vector<ReportColumn>& columns, const ReportExtras& extras = {});
// The width of "B" in the browse's font.
int64_t widthOfB(const Value& s);

// The modal pop-up editor over cell `col` of the selected row (lEditCol's): true when
// accepted, with the new value in `value`.
bool popupEdit(const Value& s, int64_t col, Value& value, const Value& picture, const Value& valid, const Value& fore,
               const Value& back, const Value& items, const Value& action);

// Waits up to `ms` while serving other messages (a kinetic scroll's pause); false when a
// mouse button for the window arrived or the window went meanwhile.
bool pauseServing(HWND h, DWORD ms);

// The method groups of the other files.
void addNavMethods(rt::ClassBuilder& b);
void addPaintMethods(rt::ClassBuilder& b);
void addMouseMethods(rt::ClassBuilder& b);
void addEditMethods(rt::ClassBuilder& b);
void addReportMethods(rt::ClassBuilder& b);   // twbrowse_report.cpp

}  // namespace win::wbrowse
