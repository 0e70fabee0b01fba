// TXBrowse's painting: the header band, the rows from the current one's screen row up and
// down, the current row in its marquee style, the record selector, the footer band and the
// column and row dividers, drawn into a buffer and copied to the window at once.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/controls/picturecontrol.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_paint_local {

constexpr COLORREF kWhite = 16777215, kBlack = 0, kGrey = 8421504, kLightGrey = 12632256;

// One paint pass: the context, the bands and the colours every cell shares.
struct Pass {
    HDC dc;
    Bands bands;
    HFONT font;
    std::vector<Placed> cols;
    int64_t style;
    PassLook look;
    Value handedLook;   // the same look as each cell's PaintData takes it
};

Pass passOn(const Value& s, HDC dc) {
    const PassLook look = passLookOf(s);
    return Pass{dc, bandsOf(s), fontOf(s), placedColumns(s), nOf(xsel::nMarqueeStyle, s), look, passLookValue(look)};
}

const rt::Selector kPaintData("PaintData"), kPaintHeader("PaintHeader"), kPaintFooter("PaintFooter"),
    kEraseData("EraseData"), kGrpBmpNo("nGrpBmpNo"), kGrpHeight("nGrpHeight"), kBitmapEntry("aBitmap");

Value rowMark(const Value& s) { return xsel::BookMark(s); }

// A column given its group header text after the layout, not through SetGroupHeader: its group
// band is not measured yet.
bool groupUnmeasured(const Value& s) {
    for (const Value& c : data::xbrw::columns(s).items)
        if (!xsel::cGrpHdr(c).str().empty() && nOf(kGrpHeight, c) <= 0) return true;
    return false;
}

// Lays the browse out while a band's height is unset (a group header set on a created browse
// unsets the header's, to be measured again with the group's band).
void laidOut(const Value& s) {
    if (!xsel::nRowHeight(s).isNumber() || !xsel::nHeaderHeight(s).isNumber()) layout(s);
}

// A whole paint also measures a group header text given to a column after the layout; rows
// drawn alone between two paints keep the layout they were drawn with.
void laidOutWithGroups(const Value& s) {
    if (groupUnmeasured(s)) put(xsel::set_nHeaderHeight, s, Value());
    laidOut(s);
}

// The line under a group header: the header's third colour, the second when it has only two.
COLORREF groupLineColour(const Value& s) {
    const Value pair = colourPair(s, Value(), xsel::bClrHeader);
    const rt::ArrayData* a = pair.arr();
    if (a && a->size() >= 3 && a->items[2].isNumber()) return static_cast<COLORREF>(a->items[2].asInt64());
    return coloursIn(pair, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)}).back;
}

// The group headers' band (its height as the layout measured it, 0 without groups): each run
// of adjacent columns with the same group text painted once across their width by its last
// column (PaintHeader with the run's width and the group's picture), a line under it.
int64_t groupBand(const Value& s, const Pass& p) {
    int64_t band = 0;
    for (const Placed& c : p.cols)
        if (!xsel::cGrpHdr(c.col).str().empty()) band = std::max(band, nOf(kGrpHeight, c.col));
    if (band == 0) return 0;
    const COLORREF line = groupLineColour(s);
    for (size_t i = 0; i < p.cols.size();) {
        const std::string group = xsel::cGrpHdr(p.cols[i].col).str();
        size_t last = i;
        while (last + 1 < p.cols.size() && xsel::cGrpHdr(p.cols[last + 1].col).str() == group) ++last;
        if (!group.empty()) {
            const int64_t left = p.cols[i].left, right = p.cols[last].left + p.cols[last].width;
            // Painted by the group's last column, with the picture of the group its first one starts.
            const Value first = p.cols[i].col, bmp = kGrpBmpNo(first);
            const Value picture = bmp.isNumber() && bmp.asInt64() != 0 ? kBitmapEntry(first, {bmp}) : Value();
            kPaintHeader(p.cols[last].col, {num(2), num(left), num(band - 2), flag(false), handleValue(p.dc), num(right - left), picture});
            paint::line(p.dc, static_cast<int>(left - 2), static_cast<int>(band), static_cast<int>(right), static_cast<int>(band), line);
        }
        i = last + 1;
    }
    return band;
}

// The record selector's colour (nRecSelColor), also the footer band's.
COLORREF selectorColour(const Value& s) {
    const Value c = wsel::nRecSelColor(s);
    return c.isNumber() ? static_cast<COLORREF>(c.asInt64()) : RGB(231, 242, 255);
}

// The header band: its lines and background, each column's header cell (sent PaintHeader, so
// a column class may paint its own) and each group's header once across its columns.
void headerBand(const Value& s, const Pass& p) {
    const int64_t h = p.bands.header;
    const Colours look = coloursOf(s, Value(), xsel::bClrHeader, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    paint::line(p.dc, 2, 0, static_cast<int>(p.bands.width), 0, GetSysColor(COLOR_BTNSHADOW));
    paint::line(p.dc, 2, 1, static_cast<int>(p.bands.width), 1, kWhite);
    paint::fill(p.dc, RECT{0, 2, static_cast<LONG>(p.bands.width), static_cast<LONG>(h)}, look.back);
    const Value pressed = nOf(wsel::nCapture, s) == kHeaderPress ? wsel::oCaptured(s) : Value();
    const int64_t group = groupBand(s, p);
    for (const Placed& c : p.cols) {
        const bool down = pressed.isObject() && xsel::SameColAs(c.col, {pressed}).asLogical();
        const int64_t top = xsel::cGrpHdr(c.col).str().empty() ? 2 : group + 1;
        kPaintHeader(c.col, {num(top), num(c.left), num(h - 1 - top), flag(down), handleValue(p.dc)});
        paint::line(p.dc, static_cast<int>(c.left - 2), static_cast<int>(top + 1), static_cast<int>(c.left - 2), static_cast<int>(h - 2),
                    GetSysColor(COLOR_BTNSHADOW));
        paint::line(p.dc, static_cast<int>(c.left - 1), static_cast<int>(top + 1), static_cast<int>(c.left - 1), static_cast<int>(h - 2), kWhite);
    }
    paint::line(p.dc, 0, static_cast<int>(h - 1), static_cast<int>(p.bands.width - 2), static_cast<int>(h - 1),
                GetSysColor(COLOR_BTNSHADOW));
}

// The footer band in the record selector's colour, its lines, and each column's footer cell
// (sent PaintFooter); a footer pressed (a press on a footer with a click block) shows white on
// navy.
void footerBand(const Value& s, const Pass& p) {
    const int64_t top = p.bands.height - p.bands.footer;
    paint::fill(p.dc, RECT{0, static_cast<LONG>(top), static_cast<LONG>(p.bands.width), static_cast<LONG>(p.bands.height)},
                selectorColour(s));
    paint::line(p.dc, 0, static_cast<int>(top), static_cast<int>(p.bands.width), static_cast<int>(top), GetSysColor(COLOR_BTNSHADOW));
    paint::line(p.dc, 0, static_cast<int>(top + 1), static_cast<int>(p.bands.width), static_cast<int>(top + 1), kWhite);
    const Value pressed = nOf(wsel::nCapture, s) == kFooterPress ? wsel::oCaptured(s) : Value();
    for (const Placed& c : p.cols) {
        const bool down = pressed.isObject() && xsel::SameColAs(c.col, {pressed}).asLogical();
        kPaintFooter(c.col, {num(top), num(c.left), num(p.bands.footer), flag(down), handleValue(p.dc)});
        paint::line(p.dc, static_cast<int>(c.left - 2), static_cast<int>(top + 3), static_cast<int>(c.left - 2),
                    static_cast<int>(p.bands.height - 2), GetSysColor(COLOR_BTNSHADOW));
    }
}

COLORREF dividerColour(const Value& s, int64_t style) {
    switch (style) {
    case 2: return kGrey;
    case 3: return static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64());
    case 4: return kLightGrey;
    default: return kBlack;
    }
}

// The column dividers from y `top` down to `bottom`: style 0 none, 1-4 one line in the divider
// pen, 5 and 6 raised (a shadow line and a white one).
void dividersOver(const Value& s, const Pass& p, int64_t top, int64_t bottom) {
    const int64_t style = nOf(xsel::nColDividerStyle, s);
    if (style == 0 || top >= bottom) return;
    for (const Placed& c : p.cols) {
        const int x = static_cast<int>(c.left + c.width + 1);
        if (style >= 5) {
            paint::line(p.dc, x - 1, static_cast<int>(top), x - 1, static_cast<int>(bottom), GetSysColor(COLOR_BTNSHADOW));
            paint::line(p.dc, x, static_cast<int>(top), x, static_cast<int>(bottom), kWhite);
        } else {
            paint::line(p.dc, x, static_cast<int>(top), x, static_cast<int>(bottom), dividerColour(s, style));
        }
    }
}

// The left edge of the current row's dotted frame: right of the record selector.
LONG frameLeft(const Pass& p) { return static_cast<LONG>(p.bands.selector ? kRecordSelector - 1 : 0); }

// The height a data row's cells cover: the row less its divider lines.
int64_t cellsHeight(const Value& s, const Pass& p) {
    const int64_t dividers = nOf(xsel::nRowDividerStyle, s);
    return p.bands.row - (dividers > 0 ? 1 : 0) - (dividers >= 5 ? 1 : 0);
}

// One data row at screen row `row`: each cell in its colours; `current` is the row under the
// selection, `marked` a row of the multiple selection.
void dataRow(const Value& s, const Pass& p, int64_t row, bool current, bool marked) {
    const int64_t top = p.bands.header + (row - 1) * p.bands.row;
    const int64_t dividers = nOf(xsel::nRowDividerStyle, s);
    const int64_t height = cellsHeight(s, p);
    const bool rowLit = (p.style >= kFirstRowStyle && current && !lOf(wsel::lSelectOff, s)) ||
                        (p.style == kMultiSelect && marked);
    const int64_t selCol = nOf(xsel::nColSel, s);
    const int64_t currentRow = nOf(xsel::nRowSel, s), rows = rowsOnScreen(s);
    int64_t pos = 0;
    for (const Placed& c : p.cols) {
        ++pos;
        if (c.left >= p.bands.width) break;
        // A merged run is painted once, by its first row on screen, over all of its rows.
        const std::optional<MergedRows> run = mergedRows(c.col, row, rows);
        if (run && run->first != row) continue;
        const int64_t below = run ? run->last - row : 0;
        const bool holdsCurrent = run ? currentRow >= run->first && currentRow <= run->last : current;
        // A run over several rows is not one row's: the row highlight leaves it.
        const bool spans = run && run->last > run->first;
        const bool cellLit = (rowLit && !spans) ||
                             (holdsCurrent && p.style >= 1 && pos == selCol && !lOf(wsel::lSelectOff, s));
        const bool boxed = holdsCurrent && pos == selCol && !lOf(wsel::lSelectOff, s);
        const int64_t cellHeight = height + below * p.bands.row;
        kPaintData(c.col, {num(top), num(c.left), num(cellHeight), flag(cellLit), flag(boxed), num(pos), num(row), handleValue(p.dc),
                           p.handedLook});
        const RECT r{static_cast<LONG>(c.left), static_cast<LONG>(top), static_cast<LONG>(c.left + c.width + 1),
                     static_cast<LONG>(top + cellHeight)};
        if (dividers > 0 && dividers < 5)
            paint::line(p.dc, r.left, static_cast<int>(r.bottom), r.right, static_cast<int>(r.bottom), dividerColour(s, dividers));
    }
    // The strip right of the last column, in row styles.
    if (!p.cols.empty() && p.style >= kFirstRowStyle) {
        const Placed& last = p.cols.back();
        const RECT strip{static_cast<LONG>(last.left + last.width + 2), static_cast<LONG>(top), static_cast<LONG>(p.bands.width),
                         static_cast<LONG>(top + height)};
        if (strip.left < strip.right && (rowLit || !p.look.transparent))
            paint::fill(p.dc, strip, rowLit ? p.look.selected.back : p.look.plain.back);
    }
    if (p.style == kMultiSelect && current) {
        const RECT frame{frameLeft(p), static_cast<LONG>(top), static_cast<LONG>(p.bands.width - 1), static_cast<LONG>(top + height)};
        DrawFocusRect(p.dc, &frame);
    }
}

void recordSelector(const Value& s, const Pass& p) {
    if (!p.bands.selector) return;
    const COLORREF colour = selectorColour(s);
    const RECT strip{0, static_cast<LONG>(p.bands.header), static_cast<LONG>(kRecordSelector - 1),
                     static_cast<LONG>(p.bands.height - p.bands.footer)};
    paint::fill(p.dc, strip, colour);
    paint::line(p.dc, static_cast<int>(kRecordSelector - 2), static_cast<int>(p.bands.header), static_cast<int>(kRecordSelector - 2),
                static_cast<int>(p.bands.height - p.bands.footer), GetSysColor(COLOR_BTNSHADOW));
    if (nOf(xsel::nDataRows, s) < 1) return;
    // The arrow at x 10, from the row's middle - 8, its white left out over the strip.
    const int middle = static_cast<int>(p.bands.header + (nOf(xsel::nRowSel, s) - 1) * p.bands.row + p.bands.row / 2);
    if (const auto arrow = recordSelectorPicture(s)) drawPicture(p.dc, *arrow, 10, middle - 8, true);
}

void columnDividers(const Value& s, const Pass& p) {
    const int64_t bottom = lOf(wsel::lColDividerComplete, s) ? p.bands.height - p.bands.footer
                                                              : p.bands.header + nOf(xsel::nDataRows, s) * p.bands.row;
    dividersOver(s, p, p.bands.header, bottom);
}

// The rows: from the current one's screen row up to the first, then down while there are
// rows; the current row comes back and nDataRows counts the painted ones.
void dataRows(const Value& s, const Pass& p) {
    const int64_t rows = rowsOnScreen(s);
    if (xsel::KeyCount(s).asInt64() <= 0) {
        putN(xsel::set_nDataRows, s, 0);
        return;
    }
    // An edited row is left before the rows are walked: a source that keeps the edit in a
    // buffer reloads it from the record on the first step, and would lose it.
    data::xbrw::leaveEditedRow(s);
    const Value back = rowMark(s);
    const Value skip = xsel::bSkip(s);
    auto step = [&](int64_t n) { return skip.isBlock() ? rt::runtime().evalBlock(skip, {num(n)}).asInt64() : 0; };
    const int64_t above = -step(1 - std::clamp<int64_t>(nOf(xsel::nRowSel, s), 1, rows));
    putN(xsel::set_nRowSel, s, above + 1);
    int64_t row = 1;
    for (;;) {
        const Value mark = rowMark(s);
        dataRow(s, p, row, row == above + 1, p.style == kMultiSelect && isSelectedRow(s, mark));
        if (row >= rows || step(1) != 1) break;
        ++row;
    }
    putN(xsel::set_nDataRows, s, row);
    xsel::BookMark(s, {back});
}

// The empty data area from `top` down to the footer: the background's brush (aligned) for a
// transparent browse, else the standard colour; with complete column dividers each column
// erases its own strip (EraseData) and the area right of them is filled.
void eraseData(const Value& s, HDC dc, int64_t top) {
    RECT area = dataRect(s);
    area.top = static_cast<LONG>(top);
    if (area.top >= area.bottom) return;
    POINT origin{};
    if (HBRUSH background = backgroundBrush(s, origin)) {
        POINT old{};
        SetBrushOrgEx(dc, origin.x, origin.y, &old);
        FillRect(dc, &area, background);
        SetBrushOrgEx(dc, old.x, old.y, nullptr);
        return;
    }
    const COLORREF back = coloursOf(s, Value(), xsel::bClrStd, {kBlack, GetSysColor(COLOR_WINDOW)}).back;
    if (!lOf(wsel::lColDividerComplete, s)) {
        paint::fill(dc, area, back);
        return;
    }
    gdi::Brush brush(CreateSolidBrush(back));
    int64_t right = area.left;
    for (const Placed& c : placedColumns(s)) {
        kEraseData(c.col, {num(top), num(c.left), num(area.bottom - top), handleValue(brush.get()), flag(true),
                           handleValue(dc)});
        right = c.left + c.width + kColumnGap;
    }
    if (right < area.right) paint::fill(dc, RECT{static_cast<LONG>(right), area.top, area.right, area.bottom}, back);
}

// The client around the data area (the bands, the record selector's strip) in `colour`; the
// data area is EraseData's.
void fillAround(HDC dc, const RECT& client, const RECT& data, COLORREF colour) {
    const RECT strips[] = {{client.left, client.top, client.right, data.top},
                          {client.left, data.bottom, client.right, client.bottom},
                          {client.left, data.top, data.left, data.bottom},
                          {data.right, data.top, client.right, data.bottom}};
    for (const RECT& r : strips)
        if (r.left < r.right && r.top < r.bottom) paint::fill(dc, r, colour);
}

void paintAll(const Value& s, HDC dc, const RECT& client) {
    laidOutWithGroups(s);
    const Pass p = passOn(s, dc);
    gdi::Selection font(dc, p.font);
    fillAround(dc, client, dataRect(s), p.look.plain.back);
    kEraseData(s, {num(p.bands.header), handleValue(dc)});
    dataRows(s, p);
    columnDividers(s, p);
    recordSelector(s, p);
    // The bands by message, as the erasing above: a browse class of a script may paint its own.
    if (p.bands.header) kPaintHeader(s, {handleValue(dc)});
    if (p.bands.footer) kPaintFooter(s, {handleValue(dc)});
}

// PaintHeader(hDC), PaintFooter(hDC): the bands, when shown.
Value mPaintHeader(Frame& f) {
    const Value& s = f.self();
    paintOn(s, f.arg(1), [&](HDC dc) {
        if (const Pass p = passOn(s, dc); p.bands.header) headerBand(s, p);
    });
    return Value();
}
Value mPaintFooter(Frame& f) {
    const Value& s = f.self();
    paintOn(s, f.arg(1), [&](HDC dc) {
        if (const Pass p = passOn(s, dc); p.bands.footer) footerBand(s, p);
    });
    return Value();
}
// EraseData(nTop, hDC)
Value mEraseData(Frame& f) {
    const Value& s = f.self();
    paintOn(s, f.arg(2), [&](HDC dc) { eraseData(s, dc, rt::lib::intOr(f, 1, bandsOf(s).header)); });
    return Value();
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    // Counted: a move that shows itself row by row must not come here.
    putN(wsel::set_nWholePaints, s, nOf(wsel::nWholePaints, s) + 1);
    return paintBuffered(s, [&](HDC dc, const RECT& client) { paintAll(s, dc, client); });
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }
Value mEraseBkGnd(Frame&) { return num(1); }

// DrawLine(lSelected = .F., nRow = nRowSel): the current row only.
Value mDrawLine(Frame& f) {
    const Value& s = f.self();
    drawRowAt(s, rt::lib::boolOr(f, 1, false), rt::lib::intOr(f, 2, nOf(xsel::nRowSel, s)));
    return Value();
}

// DrawSelect and RefreshCurrent: the current row highlighted at its screen row.
Value mDrawSelect(Frame& f) {
    const Value& s = f.self();
    drawRowAt(s, true, nOf(xsel::nRowSel, s));
    return Value();
}

}  // namespace txbrowse_paint_local
}  // namespace

RowDrawing rowDrawing(const Value& s) {
    if (lOf(wsel::lSelectOff, s)) return RowDrawing::Off;
    POINT origin{};
    if (lOf(xsel::lMergeVert, s) || backgroundBrush(s, origin)) return RowDrawing::Whole;
    return RowDrawing::RowByRow;
}

namespace {
namespace txbrowse_paint_local {

// Whether rows may be drawn alone now (the browse laid out for it); a browse whose rows draw
// only with the whole browse is repainted instead.
bool readyForRows(const Value& s) {
    if (!windowOf(s) || xsel::KeyCount(s).asInt64() <= 0) return false;
    switch (rowDrawing(s)) {
    case RowDrawing::Off: return false;
    case RowDrawing::Whole: repaint(s); return false;
    case RowDrawing::RowByRow: break;
    }
    laidOut(s);
    return true;
}

// A screen row whose top lies on the data area (not below LastRow).
bool onScreen(const Bands& b, int64_t row) { return row >= 1 && b.header + (row - 1) * b.row <= b.height - b.footer - b.row + 1; }

// The source's current row at screen row `row`, with its piece of the record selector (the
// arrow when highlighted).
void rowWithSelector(const Value& s, const Pass& p, int64_t row, bool selected) {
    const int64_t top = p.bands.header + (row - 1) * p.bands.row;
    // The current row's dotted frame is drawn by inverting, over the gaps between the cells too:
    // the row lays its ground first, in the colour the erased data area has, so that it neither
    // keeps an old frame nor inverts it away.
    if (p.style == kMultiSelect && !p.look.transparent) {
        const RECT ground{frameLeft(p), static_cast<LONG>(top), static_cast<LONG>(p.bands.width),
                          static_cast<LONG>(top + cellsHeight(s, p))};
        paint::fill(p.dc, ground, p.look.plain.back);
    }
    dataRow(s, p, row, selected, p.style == kMultiSelect && isSelectedRow(s, rowMark(s)));
    // The dividers beside the row's cells, over what a frame or a cell's box inverted of them
    // (a whole paint draws them down the data area after its rows).
    dividersOver(s, p, top, std::min(top + p.bands.row, p.bands.height - p.bands.footer));
    if (!p.bands.selector) return;
    const RECT strip{10, static_cast<LONG>(top + 1), 22, static_cast<LONG>(top + p.bands.row - 1)};
    paint::fill(p.dc, strip, selectorColour(s));
    if (const auto arrow = recordSelectorPicture(s); arrow && selected)
        drawPicture(p.dc, *arrow, 10, static_cast<int>(top + p.bands.row / 2 - 8), true);
}

}  // namespace txbrowse_paint_local
}  // namespace

void drawRowAt(const Value& s, bool selected, int64_t row) {
    using namespace txbrowse_paint_local;
    if (!readyForRows(s) || !onScreen(bandsOf(s), row)) return;
    gdi::WindowContext dc(windowOf(s));
    const Pass p = passOn(s, dc);
    gdi::Selection font(dc, p.font);
    rowWithSelector(s, p, row, selected);
}

void drawScreenRows(const Value& s, const std::vector<int64_t>& rows, const MarkWanted& wanted) {
    using namespace txbrowse_paint_local;
    if (rows.empty() || !readyForRows(s)) return;
    const int64_t current = nOf(xsel::nRowSel, s);
    const Value skip = xsel::bSkip(s);
    auto step = [&](int64_t n) { return n == 0 || data::xbrw::evalIf(skip, {num(n)}).asInt64() == n; };
    const Value back = rowMark(s);
    gdi::WindowContext dc(windowOf(s));
    const Pass p = passOn(s, dc);
    gdi::Selection font(dc, p.font);
    // The source steps straight from row to row; a bookmark is read only for `wanted`.
    int64_t at = current;
    for (const int64_t row : rows) {
        if (row < 1 || !onScreen(p.bands, row) || !step(row - at)) break;
        at = row;
        if (!wanted || wanted(rowMark(s))) rowWithSelector(s, p, row, row == current);
    }
    xsel::BookMark(s, {back});
}

void paintOn(const Value& s, const Value& given, const std::function<void(HDC)>& paint) {
    txbrowse_paint_local::laidOut(s);
    if (HDC dc = toHandle<HDC>(given)) {
        paint(dc);
        return;
    }
    HWND h = windowOf(s);
    if (!h) return;
    gdi::WindowContext dc(h);
    gdi::Selection font(dc, fontOf(s));
    paint(dc.get());
}

void addPaintMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("EraseBkGnd", mEraseBkGnd);
    b.method("PaintHeader", mPaintHeader).method("PaintFooter", mPaintFooter).method("EraseData", mEraseData);
    b.method("DrawLine", mDrawLine).method("DrawSelect", mDrawSelect).method("RefreshCurrent", mDrawSelect);
}

}  // namespace win::xbrowse
