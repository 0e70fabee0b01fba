// TXBrowse, the extended browse's window: a control over the window-free browse of
// source/data (xbrw*.cpp), which keeps the data sources, the row movements, the columns and the
// layout text. This side measures and paints it, turns keys, mouse and scroll bars into the
// model's movements, and opens the cell editors.
//
// State kept true between messages: the source's current row (record, element, item) is the
// one drawn at screen row nRowSel (1 = first under the header); nDataRows rows were painted
// last; nLen is the row count last read; the vertical bar shows nVScrollPos on its scale of at
// most 10,000 positions. nRowHeight, nHeaderHeight and nFooterHeight are nil until the first
// layout (Adjust) measures them in the browse's font.
//
// Files: txbrowse.cpp builds the class (New, layout, geometry, scroll bars, Refresh);
// txbrowse_paint.cpp paints it; txbrowse_rowmove.cpp shows the model's row moves (a one-row
// step scrolls one row); txbrowse_rowlooks.cpp draws again the rows a selection changed; txbrowse_input.cpp its keys, mouse and scroll messages;
// txbrowse_editors.cpp opens the cell editors in place, txbrowse_editend.cpp ends them;
// txbrowse_edit.cpp the clipboard; txbrowse_report.cpp
// the report; txbrowse_background.cpp the backgrounds; txbrowse_menus.cpp the right button,
// the column menu and the tool tips.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/browses/browseaccess.h"
#include "source/data/xbrw.h"
#include "source/data/xbrwsel.h"
#include "source/winapi/paint.h"

// The window side's own data, declared by name after the model's (a read and an assignment
// selector each, as xbrwsel.h's).
#define TXBROWSE_WINDATA(X) \
    X(nRecSelColor) X(l2007) X(nBckMode) X(lContrastClr) X(oSeek) X(nStopRatio) \
    X(nMaxRowToAdvance) X(nMinVelocity) X(lKineticBrw) X(aBitmaps) X(aHeaderTop) X(nHeader) X(oColToolTip) \
    X(lColDividerComplete) X(lExitGetOnTypeOut) X(lF2KeyToEdit) X(nRightMargin) \
    X(nBottomMargin) X(aSortBmp) X(hBmpRecSel) X(nCapture) X(oCaptured) X(nCaptureX) \
    X(nCaptureY) X(lSelectOff) X(lPressed) X(nStartMRow) X(nStartTime) X(oBckBrush) X(hBckBitmap) X(aBckGrad) X(lBckVert) \
    X(bPopUp) X(nToolTipCol) X(nLineAt) X(hDragWnd) X(hDragBmp) X(bClrGrad) X(nDragRow) X(nDragCol) X(nWholePaints) \
    X(lRowsHeld)

namespace win::xbrowse {

namespace xsel = data::xsel;

namespace wsel {
#define TXBROWSE_WINDATA_SELECTOR_(name) \
    inline const rt::Selector name{#name}; \
    inline const rt::Selector set_##name{"_" #name};
TXBROWSE_WINDATA(TXBROWSE_WINDATA_SELECTOR_)
#undef TXBROWSE_WINDATA_SELECTOR_
}  // namespace wsel

// The browse family's accessors (browseaccess.h): TXBrowse's data by selector.
using browse::lOf, browse::nOf, browse::put, browse::putN;

// A mouse coordinate of a message: the low 16 bits, signed.
inline int64_t signed16(const Value& v) { return static_cast<int16_t>(static_cast<uint16_t>(v.asInt64() & 0xFFFF)); }

// What a mouse press started and its LButtonUp ends (nCapture).
enum Capture : int64_t { kNoCapture = 0, kHeaderPress = 1, kFooterPress = 2, kColumnResize = 3, kRowResize = 4 };

constexpr int64_t kRecordSelector = 25;   // the selector column's width
constexpr int64_t kColumnGap = 2;         // pixels between two columns
constexpr int64_t kMultiSelect = 6;       // the marquee style of multiple row selection
constexpr int64_t kFirstRowStyle = 4;     // styles from 4 on highlight the whole row

// The browse's font and the height of its text.
HFONT fontOf(const Value& s);
int64_t fontHeight(HFONT font);
int64_t textWidth(HFONT font, const std::string& text);

// Geometry in client pixels: the header, row and footer bands.
struct Bands {
    int64_t header = 0, footer = 0, row = 1, width = 0, height = 0, selector = 0;
};
Bands bandsOf(const Value& s);
int64_t rowsOnScreen(const Value& s);

// A display column as painted: its column object, left edge and width.
struct Placed {
    Value col;
    int64_t left, width;
};
std::vector<Placed> placedColumns(const Value& s);

// The column's width, as laid out (nWidth), 100 before the layout.
int64_t widthOf(const Value& col);
// Completes a column for the screen: data type, alignments and width measured in `font`.
void completeColumn(const Value& s, const Value& col, HFONT font);
// Lays the browse out: every column completed, band heights measured, the bars' ranges set.
void layout(const Value& s);
// The header band's height: the tallest column header + 7, plus the group headers' band
// (`groupBand`, as keepGroupHeights measured it) when a column has one.
int64_t headerBandHeight(const Value& s, int64_t groupBand);
// The group headers' band measured: each column keeps its height (nGrpHeight), 0 for a column
// under no group header, which a paint reads; the band's height.
int64_t keepGroupHeights(const Value& s);
// A column's data height (DataHeight): the browse font's, at least its tallest picture's, 24
// for a date picker's cell.
int64_t dataHeightOf(const Value& s, const Value& col);
// Lends the data layer the column messages only the window answers (txbrowse_columnmessages.cpp).
void lendColumnMessages();

// The vertical bar (on the record browse's scale: 10,000 positions above 10,000 rows,
// twbrowse.h) and the horizontal one, at the current row and column.
void updateBars(const Value& s);

// The browse's window rectangle in its parent's client pixels; the browse moved and sized
// there, its rectangle data following (txbrowse_measures.cpp).
RECT rectInParent(HWND h);
void placeInParent(const Value& s, int64_t left, int64_t top, int64_t width, int64_t height);

// Repaints now (nothing before the window exists).
void repaint(const Value& s);
// The browse shown again whole: its display columns, bars and every row (no record is looked
// for that may have left it: that is Refresh's).
void showAgain(const Value& s);
// The seek label (oSeek) shows the seek text.
void showSeek(const Value& s);
// How the browse's rows may be drawn on their own: not at all while selection drawing is off
// (a kinetic drag shows whole pages), only with the whole browse when cells span rows (merged)
// or a background shows through them, else one by one.
enum class RowDrawing { Off, Whole, RowByRow };
RowDrawing rowDrawing(const Value& s);
// The source's current row drawn at screen row `row` straight on the window, highlighted or
// plain, with its piece of the record selector; nothing else is touched. Browses whose rows
// draw only whole repaint whole.
void drawRowAt(const Value& s, bool selected, int64_t row);
// Screen `rows` (ascending) drawn as drawRowAt draws one, in one pass with one device context:
// the source steps from the current row straight to each, and comes back; the row at nRowSel is
// highlighted, the others plain. `wanted`, when given, picks by bookmark which of them are
// drawn; the others are only stepped over.
using MarkWanted = std::function<bool(const Value& mark)>;
void drawScreenRows(const Value& s, const std::vector<int64_t>& rows, const MarkWanted& wanted = {});
// Two values alike as bookmarks (or a list's texts): the same type and exactly equal; a
// bookmark among a multiple selection's (aSelected's items), and among the browse's own now
// (txbrowse_rowlooks.cpp).
bool sameMark(const Value& a, const Value& b);
bool amongMarks(const std::vector<Value>& marks, const Value& mark);
bool isSelectedRow(const Value& s, const Value& mark);
// The rows' looks as far as the current row and the multiple selection go, noted before a
// move or a selection (txbrowse_rowlooks.cpp): showChanges draws again only the rows on screen
// that were or are current, or whose selection changed since.
class RowLooks {
public:
    explicit RowLooks(const Value& s);
    void showChanges() const;

private:
    Value s_, current_;
    std::vector<Value> selected_;
};
// Lends the data layer the showing of its row moves (txbrowse_rowmove.cpp).
void lendRowMoves();
bool hasFocus(const Value& s);
// A colour pair {text, background} from a colour block (browse's or column's).
struct Colours {
    COLORREF text, back;
};
Colours coloursOf(const Value& s, const Value& col, const rt::Selector& block, Colours fallback);

// The raw colour pair {text, background} a colour block gives (the background may be the
// stops of a gradient); nil when the block gives none.
Value colourPair(const Value& s, const Value& col, const rt::Selector& block);
// The colours a raw pair gives, `fallback` for those it lacks (coloursOf without the block).
Colours coloursIn(const Value& pair, Colours fallback);

// What every data cell of one paint shares, worked out once per paint: the browse's standard
// colours, its selected ones (as the focus has them) and whether a background shows through.
struct PassLook {
    Colours plain, selected;
    bool transparent;
};
PassLook passLookOf(const Value& s);
// A pass's look as the last argument of a column's PaintData, and read back from it (nullopt
// when the caller handed none: a script's call).
Value passLookValue(const PassLook& look);
std::optional<PassLook> passLookFrom(const Value& v);

// A column picture (txbrowse_pictures.cpp): from an entry of a column's aBitmaps, or a bitmap
// handle.
struct CellPicture {
    HBITMAP bitmap;
    SIZE size;
    COLORREF transparent;   // the colour left out (its top-left pixel's)
    bool alpha;
};
std::optional<CellPicture> pictureOf(const Value& entry);
// At (x, y): blended when it has alpha (at `alpha`, 0..255), else with its transparent colour
// left out or opaque.
void drawPicture(HDC dc, const CellPicture& p, int x, int y, bool transparent, int alpha = 255);
// Frees the pictures of a list that were made for it (handles given stay their owner's).
void releasePictures(const Value& list);
// The browse's own pictures, made on first use: the record selector's arrow (hBmpRecSel) and
// the sort marks (aSortBmp, ascending and descending); given back by releaseBrowsePictures.
std::optional<CellPicture> recordSelectorPicture(const Value& s);
std::optional<CellPicture> sortPicture(const Value& s, bool ascending);
void releaseBrowsePictures(const Value& s);
// Lends the data layer the maker of picture entries (AddBitmap, SetCheck).
void lendPictureMaker();

// One data cell as painted (txbrowse_cell.cpp).
struct CellPaint {
    const Value& browse;
    const Value& col;
    HDC dc;
    RECT rect;
    Colours look;
    Value back;          // the background as given: a colour or a gradient's stops
    bool lit;            // drawn in the highlight's colours
    bool transparent;    // the background shows unless lit
};
void paintCell(const CellPaint& c);
// A gradient's stops {{fraction, from, to}, ...} (a single {from, to} pair counts as one stop).
std::vector<paint::GradientStop> gradientStopsOf(const Value& back);
// A header cell's background: with the 2007 look (l2007) the gradient bClrGrad(lPressed)
// gives (the column's, else the browse's, else a blue one, warm when pressed), else `back`.
void fillHeaderCell(HDC dc, const Value& s, const Value& col, const RECT& r, COLORREF back, bool pressed);
// A column's text in its cell (through its bPaintText block when it has one), drawn with the
// text style `style` (DefStyle's flags).
void cellText(const Value& col, HDC dc, const std::string& t, const RECT& r, int64_t style, COLORREF colour);

// Vertically merged columns (txbrowse_merge.cpp): their runs of equal values worked out, and
// the screen rows first..last of the run that holds the current row, drawn at screen row `row`
// of `rows` (none for a column that is not merged).
void workMergeData(const Value& s);
struct MergedRows {
    int64_t first, last;
};
std::optional<MergedRows> mergedRows(const Value& col, int64_t row, int64_t rows);

// The dragged header (txbrowse_dragheader.cpp): a window showing the column's header raised,
// centred on the mouse at (x, y) in the browse's pixels, made on the first call and moved by
// the next; dropHeader closes it and tells whether there was one.
void dragHeader(const Value& s, const Value& col, int64_t x, int64_t y);
bool dropHeader(const Value& s);

// The header and footer bands' texts (txbrowse_bandtext.cpp): a column's own header and footer
// fonts (else the browse's); a font's turn (900 or 2700 tenths of a degree, else 0); a text
// written in its band cell, turned ones centred; a column's header height and width and its
// footer's height as its fonts and turn ask.
HFONT headerFontOf(const Value& s, const Value& col);
HFONT footerFontOf(const Value& s, const Value& col);
int64_t turnOf(HFONT font);
void bandText(HDC dc, HFONT font, const std::string& t, const RECT& r, int64_t align, COLORREF colour);
// The widest line of a text (lines end at CR or LF) in a font.
int64_t widestLine(HFONT font, const std::string& t);
int64_t headerTextHeight(const Value& s, const Value& col);
int64_t headerTextWidth(const Value& s, const Value& col);
int64_t footerTextHeight(const Value& s, const Value& col);

// Mouse positions: the screen row under y (0 on the header, or past the painted rows) and the
// display position under x (-1 in the record selector, 0 past the last column).
int64_t mouseRowPos(const Value& s, int64_t y);
int64_t mouseColPos(const Value& s, int64_t x);

// The cell editor over `col`'s cell on the current row, started with `key` typed (0: none); the
// column becomes the selected one (a hidden column edits nothing). True when an editor opened
// (it stays open after the call, txbrowse_editing.h) or a button gave a value.
bool editCell(const Value& s, const Value& col, int64_t key);
// The rows' text as Copy puts it on the clipboard.
std::string copyText(const Value& s);

// The data area (right of the record selector, between the header and the footer).
RECT dataRect(const Value& s);
// The brush a transparent browse's data area is filled with (its own, else its parent's) and
// the brush origin that aligns it; null for an opaque browse.
HBRUSH backgroundBrush(const Value& s, POINT& origin);
// Builds the background brush again for the data area's size (transparent browses only).
void makeBrush(const Value& s);
// The text colour that stands out over the pixels on the middle line of a cell (sampled every
// 10 pixels): white over a dark background, black over a light one, when `colour` would not.
COLORREF contrastColour(HDC dc, int left, int top, int width, int height, COLORREF colour);
// Gives back the background's brush and image.
void releaseBackground(const Value& s);

// The row at screen row `row` and the display position `pos` (when above 0) become current.
void moveToCell(const Value& s, int64_t row, int64_t pos);
// The tool tip of the column under the mouse (its header's text, or its block over the data).
void columnTip(const Value& s, int64_t x, int64_t y, const Value& flags);

// What the one-call browser (XBROWSE, xbrowsefuncs.cpp) shows and offers.
struct BrowserOptions {
    Value data = {};                           // an alias, a table object, an array, a hash, an
                                               // object; nil: the current work area
    std::optional<std::string> title = {};     // none: the data's own (the alias, ...)
    bool autoSort = false;                     // sortable columns and the search row
    Value setUp = {};                          // a block run with the browse before it is made
    Value columns = {};                        // the columns to show (XBRWSETDATASOURCE's list)
    Value select = {};                         // a block: a Select button and the double click run it
    bool excel = true;                         // an Excel button, else a Calc one
    bool fastEdit = false;
};
// A modal dialog over the data with its buttons; answers the browse once it is closed.
Value browseInDialog(const BrowserOptions& options);

// A clipboard text as rows of cells, split at tabs and line ends (CLIPTEXTASARRAY).
std::vector<std::vector<std::string>> clipTextRows(std::string_view text);

// The method groups of the other files.
void addPaintMethods(rt::ClassBuilder& b);
void addInputMethods(rt::ClassBuilder& b);
void addEditMethods(rt::ClassBuilder& b);
void addReportMethods(rt::ClassBuilder& b);   // txbrowse_report.cpp
void addBackgroundMethods(rt::ClassBuilder& b);   // txbrowse_background.cpp
void addMenuMethods(rt::ClassBuilder& b);   // txbrowse_menus.cpp
void addGeometryMethods(rt::ClassBuilder& b);   // txbrowse_geometry.cpp
void addMeasureMethods(rt::ClassBuilder& b);    // txbrowse_measures.cpp

// ColStretch(which): the stretch column (nStretchCol, or `which`) fills the free width; a
// column stretched before gets its width back first.
void colStretch(const Value& s, const Value& which = Value());

}  // namespace win::xbrowse
