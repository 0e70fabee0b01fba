// TSBrowse's paint pass and its rows: Paint, the plain row (DrawLine), the cursor row
// (DrawSelect), the paint guards (BeginPaint/EndPaint and lRePaint), the row geometry methods
// and the one-row scroll. Headers, footers and super headers are in tsbrowse_headers.cpp.
//
// lRePaint false swallows one paint: BeginPaint and Paint do nothing and EndPaint sets it back,
// the area stays invalid, so the next paint message draws. A new grid starts that way, and so
// does a grid just moved by one row (the scroll draws the row itself).
#include <windows.h>

#include <algorithm>
#include <string>

#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "runtime/lib/picture.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "runtime/tables/workarea.h"
#include "runtime/lib/valuetext.h"
#include "grid/gridlib.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_paint_local {

using namespace grid;

const rt::Selector kDefault("Default"), kDrawHeaders("DrawHeaders"), kDrawSuper("DrawSuper"),
    kDrawIcons("DrawIcons"), kNRowCount("nRowCount"), kRestore("Restore"), kSave("Save");

// A cell's value as drawn: text, or a bitmap handle (content kind 1), or a check box.
struct Content {
    Value data = Value::string("");
    int kind = 0;
    int textKind = 0;
    bool stretch = false;
    bool multiLine = false;
};

Value bitmapHandle(const Value& s, const Value& v) {
    if (v.isObject()) return evaluated(get(s, D::bBitMapH), {v});
    return v;
}

Content valueContent(const Value& s, const PassColumn& c, const Value& value) {
    Content out;
    const Value& col = c.col;
    if (isTreeGrid(s) && value.isNumber()) {
        out.data = value;
        out.kind = 1;
        return out;
    }
    if (getData(col, C::lBitMap).asLogical()) {
        if (value.isLogical()) {
            out.textKind = value.asLogical() ? 3 : 4;
            return out;
        }
        Value bmp = value;
        const rt::ArrayData* bitmaps = get(s, D::aBitmaps).arr();
        if (value.isNumber() && bitmaps && !bitmaps->items.empty()) {
            const int64_t n = value.asInt64();
            bmp = n >= 1 && n <= static_cast<int64_t>(bitmaps->size()) ? bitmaps->items[n - 1] : Value();
        }
        out.data = bitmapHandle(s, bmp);
        out.kind = 1;
        out.stretch = getData(col, C::lAdjBmp).asLogical();
        return out;
    }
    Value picture = getData(col, C::cPicture);
    if (picture.isString() && !picture.str().empty()) out.data = Value::string(rt::picture::transform(value, picture.str()));
    else out.data = value.isString() ? value : Value::string(rt::lib::valueAsChar(value));
    out.multiLine = out.data.isString() && out.data.str().find('\r') != std::string::npos;
    return out;
}

Content cellContent(const Value& s, const PassColumn& c) {
    if (c.phantom) return Content{};
    if (isArrayGrid(s)) {
        const rt::ArrayData* rows = get(s, D::aArray).arr();
        const int64_t at = count(s, D::nAt);
        if (isOn(s, D::lAppendMode) || !rows || at > static_cast<int64_t>(rows->size())) return Content{};
    }
    return valueContent(s, c, evaluated(getData(c.col, C::bData)));
}

// The current row's record number (array grids: nAt).
Value currentRecord(const Value& s) {
    if (!isTableGrid(s)) return get(s, D::nAt);
    InArea area(s);
    return area.open() ? Value::integer(db::recNo()) : num(0);
}

bool rowSelected(const Value& s) {
    if (!isOn(s, D::lCanSelect)) return false;
    const rt::ArrayData* sel = get(s, D::aSelected).arr();
    if (!sel) return false;
    const Value rec = currentRecord(s);
    return std::any_of(sel->items.begin(), sel->items.end(),
                       [&](const Value& v) { return v.isNumber() && v.asInt64() == rec.asInt64(); });
}

// The plain colours of a cell: the column's, else the grid's; the phantom's back colour is the
// last column's (nPhantom -1) or the pane.
struct Colours {
    Value fore;
    Fill back;
};

Colours plainColours(const Value& s, const PassColumn& c) {
    const Value at = get(s, D::nAt), pos = num(c.pos);
    if (c.phantom) {
        Value back = count(s, D::nPhantom) == -1 ? columnOr(column(s, c.pos - 1), C::nClrBack, s, WindowData::nClrPane)
                                                 : getData(s, WindowData::nClrPane);
        return {colourOf(getData(s, WindowData::nClrText)), fillOf(back, {at, num(c.pos - 1), s})};
    }
    return {colourOf(columnOr(c.col, C::nClrFore, s, WindowData::nClrText), {at, pos, s}),
            fillOf(columnOr(c.col, C::nClrBack, s, WindowData::nClrPane), {at, pos, s})};
}

Colours selectedColours(const Value& s) {
    return {colourOf(get(s, D::nClrSeleFore)), fillOf(get(s, D::nClrSeleBack))};
}

// The cursor row's colours: the focus colours with the focus, else the selection colours.
Colours cursorColours(const Value& s, const PassColumn& c, bool focused) {
    const Value at = get(s, D::nAt), pos = num(c.pos);
    if (focused)
        return {colourOf(columnOr(c.col, C::nClrFocuFore, s, D::nClrFocuFore), {at, pos, s}),
                fillOf(columnOr(c.col, C::nClrFocuBack, s, D::nClrFocuBack), {at, pos, s})};
    return {colourOf(columnOr(c.col, C::nClrSeleFore, s, D::nClrSeleFore), {at, pos, s}),
            fillOf(columnOr(c.col, C::nClrSeleBack, s, D::nClrSeleBack), {at, pos, s})};
}

// One data cell at `row` with the arguments every data row shares.
void drawDataCell(const Value& s, const RowContext& dc, int64_t row, const PassColumn& c, const Content& content,
                  const Colours& colours, bool look3D) {
    CellCall cell(s, dc, 0);
    const Value at = get(s, D::nAt), pos = num(c.pos);
    cell[3] = num(row);
    cell[4] = num(c.x);
    cell[5] = num(c.width);
    cell[6] = content.data;
    cell[7] = c.phantom ? num(0) : colourOf(getData(c.col, C::nAlign));
    cell[8] = colours.fore;
    cell.fill(colours.back);
    cell[10] = fontHandle(s, getData(c.col, C::oFont));
    cell[11] = num(content.kind);
    cell[12] = get(s, D::nHeightCell);
    cell[13] = flag(look3D);
    cell[14] = get(s, D::nLineStyle);
    cell[15] = colourOf(get(s, D::nClrLine));
    cell[17] = num(headHeight(s));
    cell[18] = num(footHeight(s));
    cell[19] = num(superHeight(s));
    cell[20] = flag(content.stretch);
    cell[21] = flag(content.multiLine);
    cell[23] = num(content.textKind);
    if (!c.phantom)
        cell.text3D(getData(c.col, C::l3DTextCell), evaluated(getData(c.col, C::nClr3DLCell), {at, pos}),
                    evaluated(getData(c.col, C::nClr3DSCell), {at, pos}));
    cell.draw();
}

bool columnLook3D(const PassColumn& c) { return c.col.isObject() && getData(c.col, C::l3DLook).asLogical(); }

// A table grid whose table was closed under it (its window closing) has no row to read.
bool rowsReadable(const Value& s) { return !isTableGrid(s) || InArea(s).open(); }

void drawPlainRow(const Value& s, int64_t row) {
    if (count(s, D::nLen) == 0 || !rowsReadable(s)) return;
    const bool selected = rowSelected(s);
    const RowContext dc(s);
    for (const PassColumn& c : passColumns(s))
        drawDataCell(s, dc, row, c, cellContent(s, c), selected ? selectedColours(s) : plainColours(s, c), columnLook3D(c));
}

void drawCursorRow(const Value& s) {
    if (!rowsReadable(s)) return;
    const int64_t row = count(s, D::nRowPos);
    const bool focused = hasFocus(s);
    if (isOn(s, D::lNoLiteBar) || (isOn(s, D::lNoGrayBar) && !focused)) {
        drawPlainRow(s, row);
    } else if (count(s, D::nLen) > 0) {
        const Value cursorBmp = get(s, D::hBmpCursor);
        const bool gridLook = getData(s, ControlData::l3DLook).asLogical();
        const RowContext dc(s);
        for (const PassColumn& c : passColumns(s)) {
            Content content = cellContent(s, c);
            const bool look3D = c.col.isObject() && !getData(c.col, C::l3DLook).isNil() ? columnLook3D(c) : gridLook;
            bool plain = c.phantom || getData(c.col, C::lNoLite).asLogical();
            if (c.pos == 1 && !c.phantom && !cursorBmp.isNil() && cursorBmp.asInt64() != 0) {
                content = Content{cursorBmp, 1};
                plain = true;
            } else if (isTreeGrid(s) && content.kind == 1) {
                plain = true;
            }
            drawDataCell(s, dc, row, c, content, plain ? plainColours(s, c) : cursorColours(s, c, focused), look3D);
        }
    }
    evaluated(get(s, D::bOnDraw));
}

// Paint(): the headers, then the rows from the one shown first, the cursor row among them.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    const bool appending = isOn(s, D::lAppendMode);
    const int64_t len = count(s, D::nLen);
    const int64_t rows = std::min(appending && !isArrayGrid(s) ? len + 1 : len, kNRowCount(s).asInt64());
    const Value colPos = get(s, D::nColPos);
    if (!isOn(s, D::lRePaint)) return num(0);
    if (!isOn(s, D::lPainted) && rt::upperName(rt::className(getData(s, WindowData::oWnd))) != "TDIALOG") {
        kDefault(s);
        if (isOn(s, D::lFirstPaint)) {
            setFlag(s, D::lFirstPaint, false);
            // This paint draws nothing, and nothing else need ask for another (the bars were
            // made with the window): the next one, which draws, is asked for here.
            if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, TRUE);
            return num(0);
        }
    }
    if (isOn(s, D::lIconView)) {
        kDrawIcons.sendIf(s);
        return num(0);
    }
    if (count(s, D::nHeightSuper) > 0) {
        setNum(s, D::nColPos, count(s, D::nFreeze) + 1);
        kDrawSuper(s);
        put(s, D::nColPos, colPos);
    }
    kDrawHeaders(s);
    const Value ctx = get(s, D::oCtx);
    const bool focused = hasFocus(s);
    if (!focused) kRestore.sendIf(ctx);
    if (appending && isOn(s, D::lFilterMode)) evaluated(get(s, D::bGoBottom), {s});
    const int64_t cursorRow = count(s, D::nRowPos);
    const int64_t back = skipRows(s, 1 - cursorRow);
    // Fewer rows above the cursor's record than its row says (a count that took in rows the
    // skips do not reach, such as a record filter's hidden ones, or rows another terminal
    // deleted): the cursor row is where that record is drawn, not a row past the last one.
    if (cursorRow > 1 && back > 1 - cursorRow) setNum(s, D::nRowPos, 1 - back);
    const int64_t rowPos = count(s, D::nRowPos);
    const bool arrayAppend = isArrayGrid(s) && appending;
    if (arrayAppend) setFlag(s, D::lAppendMode, false);
    // A work-area grid comes back to the cursor's record by its number: skipping back would
    // walk again every row drawn below it (with a record filter, every record hidden there).
    const bool backByNumber = isTableGrid(s) && !isOn(s, D::lDbfObj) && !appending;
    Value cursorRecord, cursorAt;
    setNum(s, D::nLastPainted, 0);
    int64_t reached = 1;   // the row of the record the skips stopped on
    for (int64_t row = 1; row <= rows; ++row) {
        if (row == rowPos) {
            drawCursorRow(s);
            if (backByNumber) {
                InArea area(s);
                if (area.open()) {
                    cursorRecord = Value::integer(db::recNo());
                    cursorAt = get(s, D::nAt);
                }
            }
        } else {
            drawPlainRow(s, row);
        }
        setNum(s, D::nLastPainted, row);
        if (skipRows(s, 1) != 1) {
            reached = row;
            break;
        }
        reached = row + 1;
    }
    if (arrayAppend) setFlag(s, D::lAppendMode, true);
    if (appending) reached = std::max<int64_t>(reached - 1, 1);
    if (cursorRecord.isNumber()) {
        InArea area(s);
        db::goTo(cursorRecord.asInt64());
        put(s, D::nAt, cursorAt);
    } else {
        skipRows(s, rowPos - reached);
    }
    if (count(s, D::nLen) < count(s, D::nRowPos)) setNum(s, D::nRowPos, count(s, D::nLen));
    if (appending && count(s, D::nLen) == count(s, D::nRowPos) && count(s, D::nRowPos) < rows) {
        setNum(s, D::nRowPos, count(s, D::nRowPos) + 1);
        drawCursorRow(s);
    }
    if (!focused) kSave.sendIf(ctx);
    setFlag(s, D::lPainted, true);
    return num(0);
}

Value mDrawLine(Frame& f) {
    drawPlainRow(f.self(), f.arg(1).isNumber() ? f.arg(1).asInt64() : count(f.self(), D::nRowPos));
    return Value();
}

Value mDrawSelect(Frame& f) {
    drawCursorRow(f.self());
    return Value();
}

Value mBeginPaint(Frame& f) {
    if (!isOn(f.self(), D::lRePaint)) return num(0);
    sel::BeginPaint.sendSuper(f.self(), f.methodClass, allArgs(f));
    return num(0);
}

Value mEndPaint(Frame& f) {
    if (isOn(f.self(), D::lRePaint)) sel::EndPaint.sendSuper(f.self(), f.methodClass, allArgs(f));
    else setFlag(f.self(), D::lRePaint, true);
    return num(0);
}

// The heights of the grid's rows as its geometry takes them.
RowHeights rowHeightsOf(const Value& s) {
    return RowHeights{static_cast<int>(get(s, D::nHeightCell).asInt64()), static_cast<int>(headHeight(s)),
                      static_cast<int>(footHeight(s)), static_cast<int>(superHeight(s))};
}

Value mNRowCount(Frame& f) {
    const Value& s = f.self();
    return num(rowsThatFit(windowOf(s), rowHeightsOf(s)));
}

Value mNTsbRow(Frame& f) {
    const Value& s = f.self();
    const int64_t y = f.arg(1).isNumber() ? f.arg(1).asInt64() : count(s, D::nRowPos) * 14;
    return num(rowUnderY(windowOf(s), y, rowHeightsOf(s)));
}

// TSBrwScroll(nDirection): the rows move by one with nothing invalidated; the paint message
// that may still come is swallowed.
Value mTsbrwScroll(Frame& f) {
    const Value& s = f.self();
    scrollRows(windowOf(s), static_cast<int>(f.arg(1).asInt64()), rowHeightsOf(s));
    setFlag(s, D::lRePaint, false);
    return Value();
}

}  // namespace tsbrowse_paint_local
}  // namespace

void addSBrowsePaintMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_paint_local;
    b.method("Paint", mPaint).method("DrawLine", mDrawLine).method("DrawSelect", mDrawSelect);
    b.method("BeginPaint", mBeginPaint).method("EndPaint", mEndPaint).method("nRowCount", mNRowCount);
    b.method("nTSBRow", mNTsbRow).method("TSBrwScroll", mTsbrwScroll);
}

}  // namespace win
