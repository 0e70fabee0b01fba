// TXBrowse's painting: the header band, the rows from the current one's screen row up and
// down, the current row in its marquee style, the record selector, the footer band and the
// column and row dividers, drawn into a buffer and copied to the window at once.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/ops.h"
#include "source/browses/txbrowse.h"
#include "source/controls/picturecontrol.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_paint_local {

constexpr COLORREF kNavy = 8388608, kWhite = 16777215, kBlack = 0, kGrey = 8421504, kLightGrey = 12632256;

// One paint pass: the context, the bands and the colours every cell shares.
struct Pass {
    HDC dc;
    Bands bands;
    HFONT font;
    bool focus;
    std::vector<Placed> cols;
    int64_t style;
    bool transparent;   // cells show the background unless highlighted
};

Value rowMark(const Value& s) { return xsel::BookMark(s); }

bool isSelectedRow(const Value& s, const Value& mark) {
    const rt::ArrayData* sel = xsel::aSelected(s).arr();
    if (!sel) return false;
    for (const Value& m : sel->items)
        if (m.type() == mark.type() && rt::opExactEqual(m, mark).asLogical()) return true;
    return false;
}

void text(HDC dc, const std::string& t, RECT r, int64_t align, COLORREF colour) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const UINT how = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                     (align == 1 ? DT_RIGHT : align == 2 ? DT_CENTER : DT_LEFT);
    const std::wstring w = wideFromAnsi(t);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, how);
}

// The group headers' band (its height, 0 without groups): each run of adjacent columns with
// the same group text painted once across their width, a line under it.
int64_t groupBand(const Pass& p, const Colours& look) {
    bool any = false;
    for (const Placed& c : p.cols) any = any || !xsel::cGrpHdr(c.col).str().empty();
    if (!any) return 0;
    const int64_t band = fontHeight(p.font) + 4;
    for (size_t i = 0; i < p.cols.size();) {
        const std::string group = xsel::cGrpHdr(p.cols[i].col).str();
        size_t last = i;
        while (last + 1 < p.cols.size() && xsel::cGrpHdr(p.cols[last + 1].col).str() == group) ++last;
        if (!group.empty()) {
            const int64_t left = p.cols[i].left, right = p.cols[last].left + p.cols[last].width;
            const RECT r{static_cast<LONG>(left + 3), 2, static_cast<LONG>(right - 3), static_cast<LONG>(band)};
            text(p.dc, group, r, 2, look.text);
            paint::line(p.dc, static_cast<int>(left - 2), static_cast<int>(band), static_cast<int>(right), static_cast<int>(band),
                        GetSysColor(COLOR_BTNSHADOW));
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

const rt::Selector kHeadBmpNo("nHeadBmpNo"), kFootBmpNo("nFootBmpNo"), kHeadBmpAlign("nHeadBmpAlign"),
    kFootBmpAlign("nFootBmpAlign"), kBitmapEntry("aBitmap");

// A header's or footer's picture: the column's bitmap number `which` names (none for 0).
std::optional<CellPicture> bandPicture(const Value& col, const rt::Selector& which) {
    const Value n = which(col);
    if (!n.isNumber() || n.asInt64() == 0) return std::nullopt;
    return pictureOf(kBitmapEntry(col, {n}));
}

// The alpha level a column keeps for its header or footer pictures (255 when unset).
int alphaLevel(const Value& col, const rt::Selector& level) {
    const Value v = level(col);
    return v.isNumber() ? static_cast<int>(std::clamp<int64_t>(v.asInt64(), 0, 255)) : 255;
}

// A band picture in the cell's inner rectangle: centred when there is no text, else at the
// left (the text 5 pixels after it) or at the right (5 pixels before it); centred vertically,
// `lower` pixels down. The text keeps what is left of `inner`.
void bandPictureIn(HDC dc, const CellPicture& pic, RECT& inner, bool withText, bool left, int alpha, int lower) {
    int x = 0;
    if (!withText) x = (inner.left + inner.right - pic.size.cx) / 2;
    else if (left) x = inner.left, inner.left += pic.size.cx + 5;
    else x = inner.right - pic.size.cx, inner.right -= pic.size.cx + 5;
    drawPicture(dc, pic, x, (inner.top + inner.bottom - pic.size.cy) / 2 + lower, true, alpha);
}

void headerBand(const Value& s, const Pass& p) {
    const int64_t h = p.bands.header;
    const Colours look = coloursOf(s, Value(), xsel::bClrHeader, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    paint::line(p.dc, 2, 0, static_cast<int>(p.bands.width), 0, GetSysColor(COLOR_BTNSHADOW));
    paint::line(p.dc, 2, 1, static_cast<int>(p.bands.width), 1, kWhite);
    paint::fill(p.dc, RECT{0, 2, static_cast<LONG>(p.bands.width), static_cast<LONG>(h)}, look.back);
    const Value pressed = nOf(wsel::nCapture, s) == kHeaderPress ? wsel::oCaptured(s) : Value();
    const int64_t group = groupBand(p, look);
    for (const Placed& c : p.cols) {
        const bool down = pressed.isObject() && xsel::SameColAs(c.col, {pressed}).asLogical();
        Colours cell = down ? Colours{kWhite, kNavy} : coloursOf(s, c.col, xsel::bClrHeader, look);
        const LONG top = static_cast<LONG>(xsel::cGrpHdr(c.col).str().empty() ? 2 : group + 1);
        const RECT r{static_cast<LONG>(c.left), top, static_cast<LONG>(c.left + c.width), static_cast<LONG>(h - 1)};
        fillHeaderCell(p.dc, s, c.col, r, cell.back, down);
        paint::line(p.dc, static_cast<int>(c.left - 2), top + 1, static_cast<int>(c.left - 2), static_cast<int>(h - 2), GetSysColor(COLOR_BTNSHADOW));
        paint::line(p.dc, static_cast<int>(c.left - 1), top + 1, static_cast<int>(c.left - 1), static_cast<int>(h - 2), kWhite);
        RECT inner{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
        const std::string order = xsel::cOrder(c.col).str(), header = xsel::cHeader(c.col).str();
        if (!order.empty()) {
            if (const auto mark = sortPicture(s, order == "A")) {
                drawPicture(p.dc, *mark, inner.right - mark->size.cx, (inner.top + inner.bottom - mark->size.cy) / 2, true);
                inner.right -= mark->size.cx + 5;
            }
        } else if (const auto bmp = bandPicture(c.col, kHeadBmpNo)) {
            bandPictureIn(p.dc, *bmp, inner, !header.empty(), nOf(kHeadBmpAlign, c.col) == 0,
                          alphaLevel(c.col, xsel::nAlphaLevelHeader), 0);
        }
        bandText(p.dc, headerFontOf(s, c.col), header, inner, nOf(xsel::nHeadStrAlign, c.col), cell.text);
    }
    paint::line(p.dc, 0, static_cast<int>(h - 1), static_cast<int>(p.bands.width - 2), static_cast<int>(h - 1),
                GetSysColor(COLOR_BTNSHADOW));
}

void footerBand(const Value& s, const Pass& p) {
    const int64_t top = p.bands.height - p.bands.footer;
    const Colours look = coloursOf(s, Value(), xsel::bClrFooter, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    // The band in the record selector's colour.
    paint::fill(p.dc, RECT{0, static_cast<LONG>(top), static_cast<LONG>(p.bands.width), static_cast<LONG>(p.bands.height)},
                selectorColour(s));
    paint::line(p.dc, 0, static_cast<int>(top), static_cast<int>(p.bands.width), static_cast<int>(top), GetSysColor(COLOR_BTNSHADOW));
    paint::line(p.dc, 0, static_cast<int>(top + 1), static_cast<int>(p.bands.width), static_cast<int>(top + 1), kWhite);
    // The footer pressed (a press on a footer with a click block) shows white on navy.
    const Value pressed = nOf(wsel::nCapture, s) == kFooterPress ? wsel::oCaptured(s) : Value();
    for (const Placed& c : p.cols) {
        const bool down = pressed.isObject() && xsel::SameColAs(c.col, {pressed}).asLogical();
        const Colours cell = down ? Colours{kWhite, kNavy} : coloursOf(s, c.col, xsel::bClrFooter, look);
        if (down)
            paint::fill(p.dc, RECT{static_cast<LONG>(c.left), static_cast<LONG>(top + 2), static_cast<LONG>(c.left + c.width),
                                   static_cast<LONG>(p.bands.height - 1)}, cell.back);
        paint::line(p.dc, static_cast<int>(c.left - 2), static_cast<int>(top + 3), static_cast<int>(c.left - 2),
                    static_cast<int>(p.bands.height - 2), GetSysColor(COLOR_BTNSHADOW));
        RECT inner{static_cast<LONG>(c.left + 3), static_cast<LONG>(top + 3), static_cast<LONG>(c.left + c.width - 3),
                   static_cast<LONG>(p.bands.height - 2)};
        const std::string footer = xsel::FooterStr(c.col).str();
        if (const auto bmp = bandPicture(c.col, kFootBmpNo))
            bandPictureIn(p.dc, *bmp, inner, !footer.empty(), nOf(kFootBmpAlign, c.col) == 0,
                          alphaLevel(c.col, xsel::nAlphaLevelFooter), 2);
        bandText(p.dc, footerFontOf(s, c.col), footer, inner, nOf(xsel::nFootStrAlign, c.col), cell.text);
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

// One data row at screen row `row`: each cell in its colours; `current` is the row under the
// selection, `marked` a row of the multiple selection.
void dataRow(const Value& s, const Pass& p, int64_t row, bool current, bool marked) {
    const int64_t top = p.bands.header + (row - 1) * p.bands.row;
    const int64_t dividers = nOf(xsel::nRowDividerStyle, s);
    const int64_t height = p.bands.row - (dividers > 0 ? 1 : 0) - (dividers >= 5 ? 1 : 0);
    const Colours plain = coloursOf(s, Value(), xsel::bClrStd, {kBlack, GetSysColor(COLOR_WINDOW)});
    const Colours focused = p.focus ? coloursOf(s, Value(), xsel::bClrSelFocus, {kWhite, GetSysColor(COLOR_HIGHLIGHT)})
                                    : coloursOf(s, Value(), xsel::bClrSel, {kBlack, GetSysColor(COLOR_BTNFACE)});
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
        const Colours look = cellLit ? focused : coloursOf(s, c.col, xsel::bClrStd, plain);
        const Value pair = cellLit ? Value() : colourPair(s, c.col, xsel::bClrStd);
        const Value back = pair.isArray() && pair.arr()->size() >= 2 ? pair.arr()->items[1] : Value();
        const RECT r{static_cast<LONG>(c.left), static_cast<LONG>(top), static_cast<LONG>(c.left + c.width + 1),
                     static_cast<LONG>(top + height + below * p.bands.row)};
        paintCell(CellPaint{s, c.col, p.dc, r, look, back, cellLit, p.transparent});
        if (holdsCurrent && pos == selCol && !lOf(wsel::lSelectOff, s)) {
            const RECT box{r.left, r.top, r.right - 1, r.bottom};
            if (p.style == 1) DrawFocusRect(p.dc, &box);
            else if (p.style == 2) FrameRect(p.dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            else if (p.style == 4) paint::frame3D(p.dc, box.left, box.top, box.right - 1, box.bottom - 1, paint::Look::Raised);
        }
        if (dividers > 0 && dividers < 5)
            paint::line(p.dc, r.left, static_cast<int>(r.bottom), r.right, static_cast<int>(r.bottom), dividerColour(s, dividers));
    }
    // The strip right of the last column, in row styles.
    if (!p.cols.empty() && p.style >= kFirstRowStyle) {
        const Placed& last = p.cols.back();
        const RECT strip{static_cast<LONG>(last.left + last.width + 2), static_cast<LONG>(top), static_cast<LONG>(p.bands.width),
                         static_cast<LONG>(top + height)};
        if (strip.left < strip.right && (rowLit || !p.transparent)) paint::fill(p.dc, strip, rowLit ? focused.back : plain.back);
    }
    if (p.style == kMultiSelect && current) {
        const RECT frame{static_cast<LONG>(p.bands.selector ? kRecordSelector - 1 : 0), static_cast<LONG>(top),
                         static_cast<LONG>(p.bands.width - 1), static_cast<LONG>(top + height)};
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
    const int64_t style = nOf(xsel::nColDividerStyle, s);
    if (style == 0) return;
    const int bottom = static_cast<int>(lOf(wsel::lColDividerComplete, s) ? p.bands.height - p.bands.footer
                                                                           : p.bands.header + nOf(xsel::nDataRows, s) * p.bands.row);
    for (const Placed& c : p.cols) {
        const int x = static_cast<int>(c.left + c.width + 1);
        if (style >= 5) {
            paint::line(p.dc, x - 1, static_cast<int>(p.bands.header), x - 1, bottom, GetSysColor(COLOR_BTNSHADOW));
            paint::line(p.dc, x, static_cast<int>(p.bands.header), x, bottom, kWhite);
        } else {
            paint::line(p.dc, x, static_cast<int>(p.bands.header), x, bottom, dividerColour(s, style));
        }
    }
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

void paintAll(const Value& s, HDC dc, const RECT& client) {
    if (!xsel::nRowHeight(s).isNumber()) layout(s);
    POINT origin{};
    HBRUSH background = backgroundBrush(s, origin);
    Pass p{dc, bandsOf(s), fontOf(s), hasFocus(s), placedColumns(s), nOf(xsel::nMarqueeStyle, s), background != nullptr};
    gdi::Selection font(dc, p.font);
    paint::fill(dc, client, coloursOf(s, Value(), xsel::bClrStd, {kBlack, GetSysColor(COLOR_WINDOW)}).back);
    if (background) {
        const RECT area = dataRect(s);
        POINT old{};
        SetBrushOrgEx(dc, origin.x, origin.y, &old);
        FillRect(dc, &area, background);
        SetBrushOrgEx(dc, old.x, old.y, nullptr);
    }
    dataRows(s, p);
    columnDividers(s, p);
    recordSelector(s, p);
    if (p.bands.header) headerBand(s, p);
    if (p.bands.footer) footerBand(s, p);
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

void drawRowAt(const Value& s, bool selected, int64_t row) {
    using namespace txbrowse_paint_local;
    HWND h = windowOf(s);
    if (!h || xsel::KeyCount(s).asInt64() <= 0 || lOf(wsel::lSelectOff, s)) return;
    if (!xsel::nRowHeight(s).isNumber()) layout(s);
    POINT origin{};
    if (lOf(xsel::lMergeVert, s) || backgroundBrush(s, origin)) {
        repaint(s);
        return;
    }
    const Bands bands = bandsOf(s);
    const int64_t top = bands.header + (row - 1) * bands.row;
    if (row < 1 || top > bands.height - bands.footer - bands.row + 1) return;
    gdi::WindowContext dc(h);
    Pass p{dc, bands, fontOf(s), hasFocus(s), placedColumns(s), nOf(xsel::nMarqueeStyle, s), false};
    gdi::Selection font(dc, p.font);
    dataRow(s, p, row, selected, p.style == kMultiSelect && isSelectedRow(s, rowMark(s)));
    if (!bands.selector) return;
    const RECT strip{10, static_cast<LONG>(top + 1), 22, static_cast<LONG>(top + bands.row - 1)};
    paint::fill(dc, strip, selectorColour(s));
    if (const auto arrow = recordSelectorPicture(s); arrow && selected)
        drawPicture(dc, *arrow, 10, static_cast<int>(top + bands.row / 2 - 8), true);
}

void addPaintMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("EraseBkGnd", mEraseBkGnd);
    b.method("DrawLine", mDrawLine).method("DrawSelect", mDrawSelect).method("RefreshCurrent", mDrawSelect);
}

}  // namespace win::xbrowse
