// TWBrowse: construction (New, ReDefine, Default), the data sources (alias, array, tree, cell
// blocks), the key-range scope and the small queries; the shared helpers of twbrowse.h.
#include "source/browses/twbrowse.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"
#include "source/base/windowtable.h"
#include "source/browses/browsebuild.h"
#include "source/browses/browses.h"
#include "source/data/browserules.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/lib/valuetext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/controls/tscrollbar.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::wbrowse {

namespace {
namespace twbrowse_local {

// Some of these name methods of other objects: SetRange and SetPage go to the scroll bar, GetNext
// and GetPrev to tree items, GoTo to the object behind oDbf.
const rt::Selector kDefault("Default"), kNRowCount("nRowCount"), kRefresh("Refresh"), kDrawLine("DrawLine"),
    kDrawSelect("DrawSelect"), kSetPos("SetPos"), kSetRange("SetRange"), kSetPage("SetPage"), kWinNew("WinNew"),
    kShowDots("ShowDots"), kGetNext("GetNext"), kGetPrev("GetPrev"), kGetLabel("GetLabel"), kColSizes("ColSizes"),
    kOFirst("oFirst"), kGetLast("GetLast"), kNCount("nCount"), kSkip("Skip"), kGoTop("GoTop"), kSetFont("SetFont"),
    kDestroyCtl("Destroy"), kMouseLeave("MouseLeave"),
    kSetFilter("SetFilter"), kRecCount("RecCount"), kUpStable("UpStable"), kRecNo("RecNo"), kGoTo("GoTo"),
    kODbf("oDbf");

}  // namespace twbrowse_local
}  // namespace

// ---- shared helpers -------------------------------------------------------------------------

std::string aliasOf(const Value& s) { return browse::aliasText(get(s, W::cAlias)); }

// SetArray puts this word in cAlias, and from then on the row position is nAt instead of a record
// number.
bool isArrayBrowse(const Value& s) { return aliasOf(s) == "ARRAY"; }

// The empty alias belongs to trees and to a browse whose area was closed. Neither it nor the two
// reserved words may reach the database calls.
bool isAliasBrowse(const Value& s) {
    std::string a = aliasOf(s);
    return !a.empty() && a != "ARRAY" && a != "DBFOBJECT";
}

// Returns the rows really moved, with their sign: a wish of -3 with just two rows above gives -2.
// Painting and counting compare this with their wish to find the end of the data.
int64_t skipRows(const Value& s, int64_t n) {
    InArea area(s);
    Value block = get(s, W::bSkip);
    if (block.deref().isBlock()) return evalBlock(block, {num(n), s}).asInt64();
    // Without a skip block an alias browse uses the work area's own skipper. Other sources report
    // 0, which ends the loops that walk the rows.
    rt::tables::WorkArea* wa = isAliasBrowse(s) ? rt::tables::currentArea() : nullptr;
    return wa ? wa->skipper(n) : 0;
}

void goTopRows(const Value& s) {
    InArea area(s);
    // The browse is passed as the last argument, which is where the blocks made in this file look
    // for it.
    evalBlock(get(s, W::bGoTop), {s});
}

void goBottomRows(const Value& s) {
    InArea area(s);
    evalBlock(get(s, W::bGoBottom), {s});
}

// Stores the count in nLen as well as returning it. The scroll bar and painting helpers read nLen,
// so this must run after the source or its scope changes.
int64_t countRows(const Value& s) {
    InArea area(s);
    int64_t n = evalBlock(get(s, W::bLogicLen), {s}).asInt64();
    setNum(s, W::nLen, n);
    return n;
}

Value rowCells(const Value& s) {
    InArea area(s);
    Value cells = evalBlock(get(s, W::bLine), {s});
    // A block that returns no array counts as a row without cells, so callers such as cellCount
    // can use the array without a test.
    return cells.isArray() ? cells : Value::array();
}

HFONT fontOf(const Value& s) {
    // The browse's own font comes first, then the one its window was given, then the default GUI
    // font. Measuring therefore works even before the window exists.
    if (HFONT h = toHandle<HFONT>(getData(getData(s, WindowData::oFont), FontData::hFont))) return h;
    if (HWND w = windowOf(s)) {
        if (HFONT h = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0))) return h;
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// One pixel more than the text height, so a font 16 high gives rows of 17. It is measured anew on
// each call, which makes a font change count at once.
int64_t rowHeight(const Value& s) {
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, fontOf(s));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight + 1;
}

int64_t visibleRows(const Value& s) { return twbrowse_local::kNRowCount(s).asInt64(); }

int64_t windowWidth(const Value& s) {
    HWND h = windowOf(s);
    // Before the window exists the planned coordinates stand in, both ends included: from 10 to
    // 109 is 100. Afterwards the real window is measured, borders included.
    if (!h) return getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64() + 1;
    RECT r{};
    GetWindowRect(h, &r);
    return r.right - r.left;
}

int64_t usableWidth(const Value& s) {
    int64_t w = windowWidth(s);
    HWND h = windowOf(s);
    // Room for the vertical bar is taken off just when the window has that style and there is more
    // than one row to scroll.
    if (h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_VSCROLL) && count(s, W::nLen) > 1) w -= GetSystemMetrics(3) + 3;
    return w;
}

// A block is evaluated again on each call, so its sizes can follow the current row, as they do for
// a tree. Loops should fetch the array once, as leftOf does.
Value columnSizes(const Value& s) {
    Value sizes = get(s, W::aColSizes);
    if (sizes.deref().isBlock()) sizes = evalBlock(sizes, {s});
    return sizes.isArray() ? sizes : Value::array();
}

int64_t columnSize(const Value& colSizes, int64_t col) {
    const rt::ArrayData* a = colSizes.arr();
    // Columns count from 1, and one without an entry has size 0 instead of being an error.
    if (!a || col < 1 || col > static_cast<int64_t>(a->size())) return 0;
    return a->items[static_cast<size_t>(col - 1)].asInt64();
}

int64_t cellCount(const Value& s) { return static_cast<int64_t>(rowCells(s).arr()->size()); }

void barTo(const Value& s, int64_t row) {
    using namespace twbrowse_local;
    int64_t len = count(s, W::nLen);
    // The row is kept between 1 and nLen, and is 1 when there are no rows. nVScrollPos remembers
    // the row itself, while the bar gets the position that barPosOfRow works out from it.
    row = std::clamp<int64_t>(row, 1, std::max<int64_t>(len, 1));
    setNum(s, W::nVScrollPos, row);
    Value bar = getData(s, WindowData::oVScroll);
    if (bar.isObject()) kSetPos(bar, {num(data::barPosOfRow(row, len))});
}

// Counts from the remembered row, not from the bar's own position, which may stand for a different
// number.
void barBy(const Value& s, int64_t rows) { barTo(s, count(s, W::nVScrollPos) + rows); }

void resetBarRange(const Value& s) {
    using namespace twbrowse_local;
    Value bar = getData(s, WindowData::oVScroll);
    if (!bar.isObject()) return;
    int64_t len = count(s, W::nLen);
    kSetRange(bar, {num(1), num(std::max<int64_t>(data::barPosOfRow(len, len), 1))});
    // The page is the number of visible rows, but at most one less than the row count: 20 visible
    // rows over 5 gives 4, and an empty browse gives 0.
    kSetPage(bar, {num(std::max<int64_t>(std::min(visibleRows(s), len - 1), 0)), flag(true)});
}

void hBarTo(const Value& s, int64_t pos) {
    using namespace twbrowse_local;
    Value bar = getData(s, WindowData::oHScroll);
    if (bar.isObject()) kSetPos(bar, {num(pos)});
}

// What identifies a row depends on the source: a record number, an array index or a tree item. The
// result is meant for backToRow on the same browse, with the source unchanged in between.
Value currentRow(const Value& s) {
    using namespace twbrowse_local;
    if (isAliasBrowse(s)) {
        InArea area(s);
        return Value::integer(db::recNo());
    }
    if (aliasOf(s) == "DBFOBJECT") return kRecNo.sendIf(kODbf.sendIf(s));
    if (isArrayBrowse(s)) return get(s, W::nAt);
    return getData(s, WindowData::Cargo);
}

// The counterpart of currentRow, with the same cases in the same order. It moves the source but
// leaves nRowPos and the screen alone.
void backToRow(const Value& s, const Value& row) {
    using namespace twbrowse_local;
    if (isAliasBrowse(s)) {
        InArea area(s);
        db::goTo(row.asInt64());
    } else if (aliasOf(s) == "DBFOBJECT") {
        kGoTo.sendIf(kODbf.sendIf(s), {row});
    } else if (isArrayBrowse(s)) {
        put(s, W::nAt, row);
    } else {
        setData(s, WindowData::Cargo, row);
    }
}

// Writes nAt by its name, so the object needs a data item called that.
void setRowNumber(const Value& browse, const Value& row) { setData(browse, rt::nameOf(WBrowseData::nAt), row); }

namespace {
namespace twbrowse_local {

// Inverting twice restores the pixels, so the same call draws the line and removes it. A half band
// of 1 covers x-1 to x+1 over the full height.
void invertBand(const Value& s, int64_t x, int halfBand) {
    HWND h = windowOf(s);
    RECT c{};
    GetClientRect(h, &c);
    gdi::WindowContext dc(h);
    PatBlt(dc, static_cast<int>(x - halfBand), 0, 2 * halfBand + 1, c.bottom, DSTINVERT);
}

int64_t leftOf(const Value& s, int64_t col) {
    const Value sizes = columnSizes(s);
    int64_t left = 0;
    // Starts at the first scrolled column and adds one pixel for each separator: with nColPos 1
    // and sizes 50 and 80, column 3 begins at 132.
    for (int64_t i = count(s, W::nColPos); i < col; ++i) left += columnSize(sizes, i) + 1;
    return left;
}

}  // namespace twbrowse_local
}  // namespace

// One resize takes several calls: two numbers start it, one number moves the line, none ends it.
// Between calls the state lives in the nLine fields, and halfBand must stay the same or the old
// line is not fully removed.
ResizeEnd resizeLine(const Value& s, const Frame& f, int halfBand, int64_t minimumGap) {
    using namespace twbrowse_local;
    if (f.arg(2).isNumber()) {
        const int64_t col = f.arg(2).asInt64(), x = f.arg(1).asInt64();
        setNum(s, W::nLineCol, col);
        setNum(s, W::nLineStart, x);
        // The line may not come closer than minimumGap to the column's left edge: an edge at 132
        // with a gap of 10 stops it at 142. A negative gap means no limit.
        setNum(s, W::nLineMin, minimumGap < 0 ? INT32_MIN : leftOf(s, col) + minimumGap);
        setNum(s, W::nLineX, x);
        invertBand(s, x, halfBand);
        return {};
    }
    const int64_t col = count(s, W::nLineCol);
    // nLineCol is 0 while no resize is under way, so a stray move or end call does nothing.
    if (col < 1) return {};
    // Removes the line where it was last drawn. This must come before nLineX changes, or the old
    // line would stay on the screen.
    invertBand(s, count(s, W::nLineX), halfBand);
    if (f.arg(1).isNumber()) {
        const int64_t x = std::max(f.arg(1).asInt64(), count(s, W::nLineMin));
        setNum(s, W::nLineX, x);
        invertBand(s, x, halfBand);
        return {};
    }
    setNum(s, W::nLineCol, 0);
    // The caller applies the gain to the width: started at 200 and ended at 230 it is 30. It is
    // measured from the starting point, so catching a border slightly off centre does not count.
    return {col, count(s, W::nLineX) - count(s, W::nLineStart)};
}

void changed(const Value& s) { evalIfBlock(s, ControlData::bChange, {s}); }
void repaint(const Value& s) { twbrowse_local::kRefresh(s, {flag(false)}); }
void drawLine(const Value& s, int64_t row) { twbrowse_local::kDrawLine(s, {num(row)}); }
void drawSelect(const Value& s) { twbrowse_local::kDrawSelect(s); }
bool hasFocus(const Value& s) {
    HWND h = windowOf(s);
    // The window itself must have the focus. While an edit field inside it has the focus, the
    // browse counts as unfocused.
    return h && GetFocus() == h;
}

// Text is returned as it is and other values are converted, so headers, field names and cells can
// be measured by their length.
std::string textOf(const Value& v) {
    if (v.isString()) return v.str();
    Value t = Value::string(rt::lib::valueAsChar(v));
    return t.isString() ? t.str() : std::string();
}

namespace {
namespace twbrowse_local {

// ---- construction ---------------------------------------------------------------------------

void startState(const Value& s) {
    // Positions count from 1, and nLen stays 0 until the rows are counted. New and ReDefine call
    // this first because the later steps read these fields.
    setNum(s, W::nRowPos, 1);
    setNum(s, W::nColPos, 1);
    setNum(s, W::nColAct, 1);
    setNum(s, W::nAt, 1);
    setNum(s, W::nLen, 0);
    setNum(s, W::nStopRatio, 4);
    setNum(s, W::nMaxRowToAdvance, 40);
    setNum(s, W::nMinVelocity, 50);
    setNum(s, W::nLineStyle, 2);
    setData(s, WindowData::lFocused, flag(false));
    setData(s, ControlData::lCaptured, flag(false));
}

Value currentAlias() { return Value::string(db::alias()); }

void setLooks(const Value& s, const Value& fore, const Value& back, int64_t headFore) {
    // A colour that is no number falls back to black text on the system window colour.
    sel::SetColor(s, {fore.isNumber() ? fore : num(0), back.isNumber() ? back : num(GetSysColor(COLOR_WINDOW))});
    setNum(s, W::nClrBackHead, GetSysColor(COLOR_BTNFACE));
    setNum(s, W::nClrForeHead, headFore);
    setNum(s, W::nClrBackFocus, GetSysColor(COLOR_HIGHLIGHT));
    setNum(s, W::nClrForeFocus, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

// New(nRow, nCol, nWidth, nHeight, bLine, aHeaders, aColSizes, oWnd, cField, uVal1, uVal2, bChange,
//     bLDblClick, bRClick, oFont, oCursor, nClrFore, nClrBack, cMsg, lUpdate, cAlias, lPixel, bWhen,
//     lDesign, bValid, bLClick, aActions)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    const bool design = f.arg(24).asLogical();
    // The starting values come before the arguments, so that nothing taken from the caller is
    // overwritten.
    startState(s);
    browse::placeNew(s, f, f.arg(22).asLogical());
    setData(s, WindowData::oWnd, parent);
    put(s, W::bLine, f.arg(5));
    put(s, W::aHeaders, f.arg(6));
    put(s, W::aColSizes, f.arg(7));
    // Without a font of its own the browse takes the parent's, so its columns are measured in the
    // font the rest of the window uses.
    setData(s, WindowData::oFont, f.arg(15).isObject() ? f.arg(15) : getData(parent, WindowData::oFont));
    browse::takeWindowArgs(s, f, {.change = 12, .cursor = 16, .message = 19, .when = 23,
                                  .design = 24, .valid = 25, .leftClick = 26});
    // The alias has to be set before SetFilter runs, because SetFilter chooses the blocks that
    // move and count by it.
    put(s, W::cAlias, browse::aliasArg(f.arg(21)));
    put(s, W::aActions, f.arg(27));
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | (design ? WS_CLIPSIBLINGS : 0);
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    setLooks(s, f.arg(17), f.arg(18), GetSysColor(COLOR_BTNTEXT));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)});
    kSetFilter(s, {f.arg(9), f.arg(10), f.arg(11)});
    browse::joinParent(s, parent, [&] {
        // The font goes in before Default, which measures the column widths and would otherwise
        // use a different font.
        if (getData(s, WindowData::oFont).isObject()) kSetFont(s, {getData(s, WindowData::oFont)});
        kDefault(s);
    });
    if (design) kShowDots.sendIf(s);
    return s;
}

// ReDefine(nId, bLine, oDlg, aHeaders, aColSizes, cField, uVal1, uVal2, bChange, bLDblClick,
//          bRClick, oFont, oCursor, nClrFore, nClrBack, cMsg, lUpdate, cAlias, bWhen, bValid,
//          bLClick, aActions)
Value mReDefine(Frame& f) {
    // Default is not called here, because the control's window belongs to a dialog that may not
    // exist yet. Initiate calls it later.
    const Value& s = f.self();
    startState(s);
    put(s, W::bLine, f.arg(2));
    put(s, W::aHeaders, f.arg(4));
    put(s, W::aColSizes, f.arg(5));
    setData(s, WindowData::oFont, f.arg(12));
    browse::takeWindowArgs(s, f, {.id = 1, .owner = 3, .change = 9, .cursor = 13,
                                  .message = 16, .when = 19, .valid = 20, .leftClick = 21});
    put(s, W::cAlias, browse::aliasArg(f.arg(18)));
    put(s, W::aActions, f.arg(22));
    setLooks(s, f.arg(14), f.arg(15), 0);
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)});
    kSetFilter(s, {f.arg(6), f.arg(7), f.arg(8)});
    // The dialog takes note of the control, so that it can connect the two when it is opened.
    if (f.arg(3).isObject()) sel::DefControl(f.arg(3), {s});
    return s;
}

Value mInitiate(Frame& f) {
    // The inherited step comes first because Default needs the window, for instance to read its
    // style and make the scroll bars.
    sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    return kDefault(f.self());
}

// The width of "B" repeated n times in the browse's font.
int64_t widthOfBs(const Value& s, size_t n) {
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, fontOf(s));
    std::wstring bs(n, L'B');
    SIZE size{};
    GetTextExtentPoint32W(dc, bs.c_str(), static_cast<int>(bs.size()), &size);
    return size.cx;
}

std::vector<Value> items(const Value& a) {
    const rt::ArrayData* d = a.arr();
    // Returns a copy, so changes to it must be put back into the browse, as Default does with the
    // headers.
    return d ? d->items : std::vector<Value>();
}

// The shown text of cell i, for sizing: a nil cell of an alias browse is its field's value.
Value sizingCell(const Value& s, const std::vector<Value>& cells, size_t i) {
    if (!cells[i].isNil() || !isAliasBrowse(s)) return cells[i];
    InArea area(s);
    // Cells count from 0 here and fields from 1, so the third cell, i = 2, reads field 3.
    return db::fieldGet(static_cast<int64_t>(i + 1));
}

// The sizes computed from headers and cells: 15 for a cell that is not text, else the width
// of "B" repeated (the longer of header and cell text, plus one).
Value computedSizes(const Value& s, const std::vector<Value>& cells) {
    std::vector<Value> headers = items(get(s, W::aHeaders)), sizes;
    for (size_t i = 0; i < cells.size(); ++i) {
        Value cell = sizingCell(s, cells, i);
        // A cell left nil is sized by its field's value as text, so a numeric field gets a fitting
        // width, while a number returned by bLine itself gets 15.
        if (cells[i].isNil() && !cell.isNil()) cell = Value::string(textOf(cell));
        if (!cell.isString()) {
            sizes.push_back(num(15));
            continue;
        }
        // A missing header or one that is no text counts as length 0. With a header of 4 and a
        // cell of 20 characters, 21 letters are measured.
        size_t head = i < headers.size() && headers[i].isString() ? headers[i].str().size() : 0;
        sizes.push_back(num(widthOfBs(s, std::max(head, cell.str().size()) + 1)));
    }
    return Value::array(std::move(sizes));
}

void makeBars(const Value& s) {
    HWND h = windowOf(s);
    // Without a window there is no style to read, and nothing is made.
    if (!h) return;
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    // A list box gets a vertical bar object even when its style does not show one.
    if ((style & WS_VSCROLL) || lstrcmpiW(cls, L"ListBox") == 0) {
        int64_t len = countRows(s);
        Value bar = tscrollbar::bare();
        kWinNew(bar, {num(1), num(std::max<int64_t>(data::barPosOfRow(len, len), 1)), num(1), flag(true), s});
        // The bar must be stored before the next two calls, because they look it up in oVScroll.
        setData(s, WindowData::oVScroll, bar);
        resetBarRange(s);
        barTo(s, 1);
    }
    // Cargo holds the current item of a tree, and a tree gets no horizontal bar.
    if ((style & WS_HSCROLL) && getData(s, WindowData::Cargo).isNil()) {
        Value sizes = columnSizes(s);
        int64_t total = 0;
        for (const Value& v : items(sizes)) total += v.asInt64();
        int64_t cols = static_cast<int64_t>(items(sizes).size());
        Value bar = tscrollbar::bare();
        // The bar counts columns, not pixels. Its page is the total width over the window's width:
        // 900 over 300 gives 3, and at least 1.
        kWinNew(bar, {num(1), num(std::max<int64_t>(cols, 1)), num(std::max<int64_t>(total / std::max<int64_t>(windowWidth(s), 1), 1)),
                      flag(false), s});
        setData(s, WindowData::oHScroll, bar);
    }
}

// Fills in what the caller left out. The order matters: bLine before the cells can be read, the
// cells before headers and sizes, and these before the scroll bars that are measured by them.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    if (!get(s, W::aHeaders).isArray()) put(s, W::aHeaders, Value::array());
    if (!get(s, W::aColSizes).isArray() && !get(s, W::aColSizes).deref().isBlock()) put(s, W::aColSizes, Value::array());
    if (!get(s, W::bLine).deref().isBlock()) {
        // With neither a row block nor an alias, the browse takes over the work area that is
        // current at this moment and shows its fields.
        if (aliasOf(s).empty()) put(s, W::cAlias, currentAlias());
        put(s, W::bLine, rt::nativeBlock([](Frame& b) { return aliasRow(b.arg(b.count())); }, "bLine"));
        if (!get(s, W::aJustify).isArray() && isAliasBrowse(s)) {
            InArea area(s);
            std::vector<Value> justify;
            int64_t fields = db::fieldCount();
            // Numeric fields are marked for alignment and others are not. The list follows the
            // field order, as the cells of aliasRow do in sizingCell's numbering.
            for (int64_t i = 1; i <= fields; ++i) justify.push_back(flag(db::fieldType(i) == "N"));
            put(s, W::aJustify, Value::array(std::move(justify)));
        }
    }
    // A source set earlier, such as an array or a tree, has its own bLogicLen and must keep it.
    // SetFilter is needed just when there is none.
    if (!get(s, W::bLogicLen).deref().isBlock()) kSetFilter(s, {get(s, W::cField), get(s, W::uValue1), get(s, W::uValue2)});
    std::vector<Value> cells = items(rowCells(s));
    std::vector<Value> headers = items(get(s, W::aHeaders));
    if (headers.size() < cells.size()) {
        if (getData(s, WindowData::Cargo).isNil()) {
            InArea area(s);
            // Given headers stay and the missing ones are added: with 2 headers and 5 cells,
            // columns 3 to 5 get their field names, or their numbers when there is no alias.
            for (size_t i = headers.size(); i < cells.size(); ++i) {
                int64_t n = static_cast<int64_t>(i + 1);
                headers.push_back(isAliasBrowse(s) ? Value::string(db::fieldName(n)) : Value::string(std::to_string(n)));
            }
        } else {
            // A tree takes a single empty header in place of the list, whatever was given.
            headers = {Value::string("")};
        }
        put(s, W::aHeaders, Value::array(std::move(headers)));
    }
    // If even one size is missing the whole array is computed again, so sizes given for part of
    // the columns are lost. A block is left alone.
    if (get(s, W::aColSizes).isArray() && items(get(s, W::aColSizes)).size() < cells.size())
        put(s, W::aColSizes, computedSizes(s, cells));
    makeBars(s);
    // With a scope the current record may lie outside the range, so the browse starts on its first
    // row.
    if (!get(s, W::uValue1).isNil()) goTopRows(s);
    changed(s);
    return Value();
}

// ---- data sources ---------------------------------------------------------------------------

Value mSetArray(Frame& f) {
    const Value& s = f.self();
    // Anything but an array counts as an empty one, so the blocks below can read its size without
    // a test.
    Value array = f.arg(1).isArray() ? f.arg(1) : Value::array();
    setNum(s, W::nAt, 1);
    // From here on isArrayBrowse is true, which makes nAt the row position in currentRow and
    // backToRow.
    put(s, W::cAlias, Value::string("ARRAY"));
    // Each block reads the array it was made for; the browse comes as the last argument.
    put(s, W::bLogicLen, rt::nativeBlock([array](Frame& b) {
            int64_t n = static_cast<int64_t>(array.arr()->size());
            setNum(b.arg(b.count()), W::nLen, n);
            return num(n);
        }, "bLogicLen"));
    put(s, W::bGoTop, rt::nativeBlock([](Frame& b) {
            setNum(b.arg(b.count()), W::nAt, 1);
            return Value();
        }, "bGoTop"));
    put(s, W::bGoBottom, rt::nativeBlock([array](Frame& b) {
            setNum(b.arg(b.count()), W::nAt, std::max<int64_t>(static_cast<int64_t>(array.arr()->size()), 1));
            return Value();
        }, "bGoBottom"));
    put(s, W::bSkip, rt::nativeBlock([array](Frame& b) {
            const Value& brw = b.arg(b.count());
            int64_t len = static_cast<int64_t>(array.arr()->size()), at = count(brw, W::nAt);
            // The target is kept inside the array and the real distance is returned: from row 3 of
            // 5 a skip of 10 goes to 5 and returns 2. An empty array stays at 1 and returns 0.
            int64_t to = std::clamp<int64_t>(at + b.arg(1).asInt64(), 1, std::max<int64_t>(len, 1));
            setNum(brw, W::nAt, to);
            return num(to - at);
        }, "bSkip"));
    return Value();
}

// The tree's current item is kept in Cargo.
Value mSetTree(Frame& f) {
    const Value& s = f.self();
    const Value& tree = f.arg(1);
    // The sizes of a tree come from a block that asks the current item, so there is no array in
    // which a resized width could be kept.
    setFlag(s, W::lMChange, false);
    setData(s, WindowData::Cargo, kOFirst.sendIf(tree));
    // The blocks get the item from Cargo each time, so moving means changing Cargo. Without an
    // item the row has no cells.
    put(s, W::bLine, rt::nativeBlock([](Frame& b) {
            Value item = getData(b.arg(b.count()), WindowData::Cargo);
            return item.isObject() ? kGetLabel(item) : Value::array();
        }, "bLine"));
    put(s, W::aColSizes, rt::nativeBlock([](Frame& b) {
            Value item = getData(b.arg(b.count()), WindowData::Cargo);
            return item.isObject() ? kColSizes(item) : Value::array();
        }, "aColSizes"));
    put(s, W::bGoTop, rt::nativeBlock([tree](Frame& b) {
            setData(b.arg(b.count()), WindowData::Cargo, kOFirst.sendIf(tree));
            return Value();
        }, "bGoTop"));
    put(s, W::bGoBottom, rt::nativeBlock([tree](Frame& b) {
            setData(b.arg(b.count()), WindowData::Cargo, kGetLast.sendIf(tree));
            return Value();
        }, "bGoBottom"));
    put(s, W::bSkip, rt::nativeBlock([](Frame& b) {
            const Value& brw = b.arg(b.count());
            Value at = getData(brw, WindowData::Cargo);
            const int64_t want = b.arg(1).asInt64();
            int64_t moved = 0;
            // Goes one item at a time until the wish is met or the tree ends. A skip of 0 does not
            // enter the loop, and -3 with two items before the current one returns -2.
            while (at.isObject() && moved != want) {
                Value to = want > 0 ? kGetNext(at) : kGetPrev(at);
                // Stops before at is replaced, so that Cargo keeps the last real item instead of
                // becoming nil at either end.
                if (!to.isObject()) break;
                at = to;
                moved += want > 0 ? 1 : -1;
            }
            setData(brw, WindowData::Cargo, at);
            return num(moved);
        }, "bSkip"));
    put(s, W::bLogicLen, rt::nativeBlock([tree](Frame&) { return kNCount.sendIf(tree); }, "bLogicLen"));
    // Hides the horizontal bar and forgets its object, so that hBarTo and others no longer send
    // positions to it.
    if (Value bar = getData(s, WindowData::oHScroll); bar.isObject()) {
        if (HWND h = windowOf(s)) ShowScrollBar(h, SB_HORZ, FALSE);
        setData(s, WindowData::oHScroll, Value());
    }
    // The empty alias rules out the array and database cases, so currentRow falls through to
    // Cargo.
    put(s, W::cAlias, Value::string(""));
    setNum(s, W::nRowPos, 1);
    // Counts the new rows first, because the bar's range is taken from nLen.
    countRows(s);
    resetBarRange(s);
    repaint(s);
    return Value();
}

// SetCols(aData, aHeaders, aColSizes): one block per cell.
Value mSetCols(Frame& f) {
    const Value& s = f.self();
    const Value data = f.arg(1).isArray() ? f.arg(1) : Value::array();
    // The elements of aData are evaluated each time a row is read, so they must be blocks that
    // take their value from the current row.
    put(s, W::bLine, rt::nativeBlock([data](Frame&) {
            std::vector<Value> cells;
            for (const Value& b : data.arr()->items) cells.push_back(evalBlock(b, {}));
            return Value::array(std::move(cells));
        }, "bLine"));
    if (f.arg(2).isArray()) put(s, W::aHeaders, f.arg(2));
    // One false for each cell, which replaces any justification left from an earlier source.
    put(s, W::aJustify, Value::array(std::vector<Value>(data.arr()->size(), flag(false))));
    put(s, W::aColSizes, f.arg(3).isArray() ? f.arg(3) : Value::array());
    // Needs the new bLine and headers in place, since it measures the cells of the current row
    // against them. Too few sizes means that the whole array is computed.
    if (items(get(s, W::aColSizes)).size() < data.arr()->size()) put(s, W::aColSizes, computedSizes(s, items(rowCells(s))));
    return Value();
}

// ---- scope ----------------------------------------------------------------------------------

char typeLetter(const Value& v) {
    if (v.isString()) return 'C';
    if (v.isNumber()) return 'N';
    if (v.isDate()) return 'D';
    if (v.isLogical()) return 'L';
    // Nil and other types share this letter, so two such values count as the same type.
    return 'U';
}

void checkScopeTypes(const Value& s, const Value& low, const Value& high) {
    InArea area(s);
    std::string key = db::indexKey();
    std::string field = textOf(get(s, W::cField));
    // The index key and the field expression are evaluated on the current record to learn their
    // types, which is why the browse's work area is selected first. A missing expression counts as
    // unknown.
    char k = key.empty() ? 'U' : typeLetter(rt::evalText(key));
    char c = field.empty() ? 'U' : typeLetter(rt::evalText(field));
    // Key, field and both limits must have one type. A mismatch gives a message and nothing more:
    // SetFilter goes on and applies the scope.
    if (k != c || c != typeLetter(low) || typeLetter(low) != typeLetter(high))
        call("ALERT", {Value::string("TWBrowse SetFilter() types don't match with current Index Key type!")});
}

// Hands the last argument to fn as the browse, so that the blocks work whether or not other
// arguments come before it.
Value scopeBlock(std::function<Value(const Value& brw, Frame& f)> fn, const char* name) {
    return rt::nativeBlock([fn = std::move(fn)](Frame& b) { return fn(b.arg(b.count()), b); }, name);
}

// SetFilter(cField, uVal1, uVal2 = uVal1)
Value mSetFilter(Frame& f) {
    const Value& s = f.self();
    // The lower value decides: if it is nil there is no scope, even when an upper value is given.
    const bool scoped = !f.arg(2).isNil();
    put(s, W::cField, f.arg(1));
    put(s, W::uValue1, f.arg(2));
    // With a single value both limits are the same, so the browse shows the rows with exactly that
    // key.
    put(s, W::uValue2, f.count() >= 3 && !f.arg(3).isNil() ? f.arg(3) : f.arg(2));
    if (scoped && isAliasBrowse(s)) checkScopeTypes(s, get(s, W::uValue1), get(s, W::uValue2));
    if (isAliasBrowse(s)) {
        // The top, bottom and count blocks read the limits from the browse at each call, but the
        // skip block below is given them now. A new scope must therefore be set through this
        // method, not by changing uValue1.
        put(s, W::bGoTop, scopeBlock([](const Value& brw, Frame&) {
                Value low = get(brw, W::uValue1);
                // The soft seek lands on the first key at or after the lower limit, so the limit
                // itself need not exist in the table.
                if (low.isNil()) db::goTop();
                else db::seek(low, true);
                return Value();
            }, "bGoTop"));
        put(s, W::bGoBottom, scopeBlock([](const Value& brw, Frame&) {
                Value high = get(brw, W::uValue2);
                if (get(brw, W::uValue1).isNil()) db::goBottom();
                else goBottomWithin(high);
                return Value();
            }, "bGoBottom"));
        // Without a scope the block is nil, which makes skipRows fall back to the work area's own
        // skipper. It must be set before the rows are counted, since RecCount may walk with it.
        put(s, W::bSkip, scoped ? rangeSkipper(get(s, W::cAlias), get(s, W::cField), get(s, W::uValue1), get(s, W::uValue2))
                                : Value());
        put(s, W::bLogicLen, scopeBlock([](const Value& brw, Frame&) {
                if (get(brw, W::uValue1).isNil()) return Value::integer(db::recCount());
                return kRecCount(brw, {get(brw, W::uValue1)});
            }, "bLogicLen"));
        // Brings nLen up to date at once, as the bounds of the scroll bar depend on it.
        countRows(s);
        setFlag(s, W::lHitTop, false);
        setFlag(s, W::lHitBottom, false);
        // Moves to the new first row just when the window exists. During construction there is
        // none, and Default goes to the top itself.
        if (scoped && windowOf(s)) kGoTop(s);
    } else if (!get(s, W::bLogicLen).deref().isBlock()) {
        put(s, W::bLogicLen, rt::nativeBlock([](Frame&) { return num(0); }, "bLogicLen"));
    }
    return Value();
}

// RecCount(uVal1): the rows inside the scope, capped by nMaxFilter. Under an order, the key
// numbers of the first and last rows in range give the count at once (same result as walking).
Value mRecCount(Frame& f) {
    const Value& s = f.self();
    InArea area(s);
    // Counting moves the record pointer, so the position is kept here and restored at the end.
    const Value record = Value::integer(db::recNo());
    const Value high = get(s, W::uValue2);
    const Value key = rt::compileBlock(textOf(get(s, W::cField)));
    const Value cap = get(s, W::nMaxFilter);
    const bool found = db::seek(f.arg(1), true);
    int64_t n = 0;
    // After a soft seek the record may lie beyond the range: with limits 10 and 20 and a next key
    // of 25 the count is 0. The end of the file gives 0 as well.
    if (!db::eof() && (found || !rt::opGreater(evalBlock(key, {}), high).asLogical())) {
        const int64_t first = db::orderKeyNo();
        // Key numbers are used when the order supplies them and no cap is set. First 5 and last 12
        // give 8 rows, without reading those in between.
        if (first > 0 && cap.isNil()) {
            goBottomWithin(high);
            const int64_t last = db::orderKeyNo();
            n = std::max<int64_t>(last - first + 1, 1);
        } else {
            // Starts at 1 for the row already found and walks on until the range ends or the cap
            // is reached: a cap of 100 does not count past 100.
            n = 1;
            while ((cap.isNil() || n < cap.asInt64()) && skipRows(s, 1) == 1) ++n;
        }
    }
    db::goTo(record.asInt64());
    return num(n);
}

// ---- small queries and the window's life ----------------------------------------------------

Value mNRowCount(Frame& f) {
    HWND h = windowOf(f.self());
    if (!h) return num(0);
    RECT r{};
    GetClientRect(h, &r);
    // Whole rows that fit, less one for the header: 200 pixels at 17 each give 11, so 10 rows. A
    // window too low for any gives 0.
    return num(std::max<int64_t>(r.bottom / rowHeight(f.self()) - 1, 0));
}

Value mGetColSizes(Frame& f) { return columnSizes(f.self()); }

Value mShowSizes(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> headers = items(get(s, W::aHeaders)), sizes = items(columnSizes(s));
    std::string text;
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::string w = std::to_string(sizes[i].asInt64());
        // Sizes are filled with blanks to three places, so that 7 and 120 end in the same column
        // when the digits are equally wide.
        if (w.size() < 3) w.insert(0, 3 - w.size(), ' ');
        text += (i < headers.size() ? textOf(headers[i]) : std::string()) + ": " + w + "\r\n";
    }
    call("MSGINFO", {Value::string(text)});
    return Value();
}

Value mLCloseArea(Frame& f) {
    const Value& s = f.self();
    if (isAliasBrowse(s)) {
        // The area that was current is selected again afterwards, so the caller does not end up in
        // the closed one.
        Value previous = Value::integer(db::number());
        db::select(get(s, W::cAlias));
        db::closeArea();
        db::select(previous);
    }
    // Without an alias the browse no longer counts as an alias browse, which keeps later calls
    // from selecting the closed area.
    put(s, W::cAlias, Value::string(""));
    return flag(true);
}

Value mRecAdd(Frame& f) {
    const Value& s = f.self();
    // A block of the caller's replaces the whole step, and its result is returned without sending
    // UpStable.
    if (get(s, W::bAdd).deref().isBlock()) return evalBlock(get(s, W::bAdd), {s});
    if (isAliasBrowse(s)) {
        InArea area(s);
        db::append();
        // Releases the locks of the area after the append, so the new record does not stay locked
        // while the user looks at it.
        db::unlockAll();
    }
    return kUpStable(s);
}

// Without an argument it moves one row down. The result is the number of rows really moved.
Value mSkip(Frame& f) { return num(skipRows(f.self(), rt::lib::intOr(f, 1, 1))); }

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    setFlag(s, W::lMoved, false);
    // The handle is destroyed and cleared before the inherited Destroy, so that a second call
    // finds nothing to free.
    if (HCURSOR c = toHandle<HCURSOR>(get(s, W::hCursorHand))) DestroyCursor(c);
    put(s, W::hCursorHand, Value());
    return kDestroyCtl.sendSuper(s, f.methodClass, allArgs(f));
}

Value focusChange(Frame& f, const rt::Selector& sel) {
    const Value& s = f.self();
    Value r = sel.sendSuper(s, f.methodClass, allArgs(f));
    // The selected row looks different with and without the focus, so it is drawn again after the
    // inherited step. An empty browse, an icon view and a source without an alias, such as a tree,
    // are left out.
    if (count(s, W::nLen) > 0 && !aliasOf(s).empty() && !isOn(s, W::lIconView)) drawSelect(s);
    return r;
}

Value mGotFocus(Frame& f) { return focusChange(f, sel::GotFocus); }
Value mLostFocus(Frame& f) { return focusChange(f, sel::LostFocus); }

// GetDlgCode(nKey): the parent remembers Up, Down, Enter and Tab; the browse takes every key.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    const Value parent = getData(s, WindowData::oWnd);
    const int64_t key = f.arg(1).asInt64();
    // While the parent is validating, its last key must stay as it is. Otherwise any key but these
    // four is stored as 0, which clears the one before.
    if (!getData(parent, WindowData::lValidating).asLogical() && parent.isObject())
        setData(parent, WindowData::nLastKey,
                num(key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_TAB ? key : 0));
    // A disabled browse asks for no keys, so the dialog keeps them for its own handling.
    return num(IsWindowEnabled(windowOf(s)) ? DLGC_WANTALLKEYS : 0);
}

Value mHandleEvent(Frame& f) {
    if (f.arg(1).asInt64() == 675) {   // WM_MOUSELEAVE
        kMouseLeave.sendIf(f.self(), {Value(), Value(), f.arg(2)});
        return num(0);
    }
    return sel::HandleEvent.sendSuper(f.self(), f.methodClass, allArgs(f));
}

}  // namespace twbrowse_local
}  // namespace

}  // namespace win::wbrowse

namespace win {

void registerTWBrowse() {
    using namespace wbrowse;
    using namespace twbrowse_local;
    // TControl is the parent class, so that is where sendSuper in these methods goes on to look.
    rt::ClassBuilder b("TWBrowse", {"TControl"});
    b.dataList<WBrowseData>();
    // Held by the class and not by the object, so a change to lKinetic affects the browses that
    // share it.
    b.classData("lKinetic", "Logical", flag(true)).classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Default", mDefault);
    b.method("SetArray", mSetArray).method("SetTree", mSetTree).method("SetCols", mSetCols);
    b.method("SetFilter", mSetFilter).method("RecCount", mRecCount).method("nRowCount", mNRowCount);
    b.method("GetColSizes", mGetColSizes).method("ShowSizes", mShowSizes).method("lCloseArea", mLCloseArea);
    b.method("RecAdd", mRecAdd).method("Skip", mSkip).method("Destroy", mDestroy).method("GotFocus", mGotFocus);
    b.method("LostFocus", mLostFocus).method("GetDlgCode", mGetDlgCode).method("HandleEvent", mHandleEvent);
    addNavMethods(b);
    addPaintMethods(b);
    addMouseMethods(b);
    addEditMethods(b);
    addReportMethods(b);
    b.build();
}

}  // namespace win

namespace win {

// The class must be registered before this is called. New or ReDefine still has to run on the
// object, since its positions and blocks are not set yet.
rt::Value newTWBrowse() { return rt::newObject(rt::runtime().classes.find("TWBrowse")); }

}  // namespace win
