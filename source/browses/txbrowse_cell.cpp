// TXBrowse's data cell (a column's PaintData): the background in the cell's colours (a solid
// colour, or the stops of a gradient pair), the tree indent, a progress bar in bClrProg, the
// column's picture (bBmpData, left, right or centred) and the text, on one line or, where the
// column allows several, wrapped.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/handles.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_cell_local {

const rt::Selector kIndent("bIndent"), kBmpData("bBmpData"), kBitmapEntry("aBitmap"), kBmpAlign("nDataBmpAlign"),
    kBmpTransparent("lBmpTransparent"), kDataLines("nDataLines"), kBrwDataLines("nDataLines"), kDataStyle("nDataStyle");

constexpr COLORREF kProgFirst = 16763080, kProgRest = 65535;   // bClrProg's default pair
constexpr int kBitmapGap = 5;                                    // between a picture and the text

int64_t evalNumber(const Value& block, const Value& col) {
    if (!block.isBlock()) return block.isNumber() ? block.asInt64() : 0;
    const Value v = rt::runtime().evalBlock(block, {col});
    return v.isNumber() ? v.asInt64() : 0;
}

// The progress bar's two colours from bClrProg (a block or a pair).
std::pair<COLORREF, COLORREF> progColours(const Value& col) {
    Value pair = xsel::bClrProg(col);
    if (pair.isBlock()) pair = rt::runtime().evalBlock(pair, {col});
    const rt::ArrayData* a = pair.arr();
    if (!a || a->size() < 2 || !a->items[0].isNumber() || !a->items[1].isNumber()) return {kProgFirst, kProgRest};
    return {static_cast<COLORREF>(a->items[0].asInt64()), static_cast<COLORREF>(a->items[1].asInt64())};
}

std::optional<CellPicture> cellPicture(const Value& col) {
    const Value block = kBmpData(col);
    if (!block.isBlock()) return std::nullopt;
    const Value n = rt::runtime().evalBlock(block, {col});
    if (!n.isNumber() || n.asInt64() == 0) return std::nullopt;
    return pictureOf(kBitmapEntry(col, {n}));
}

}  // namespace txbrowse_cell_local
}  // namespace

// A gradient's stops {{fraction, from, to}, ...} (a single {from, to} pair counts as one stop).
std::vector<paint::GradientStop> gradientStopsOf(const Value& back) {
    std::vector<paint::GradientStop> stops;
    const rt::ArrayData* a = back.arr();
    if (!a) return stops;
    if (a->size() == 2 && a->items[0].isNumber() && a->items[1].isNumber()) {
        stops.push_back({1.0, static_cast<COLORREF>(a->items[0].asInt64()), static_cast<COLORREF>(a->items[1].asInt64())});
        return stops;
    }
    for (const Value& s : a->items)
        if (const rt::ArrayData* st = s.arr(); st && st->size() >= 3)
            stops.push_back({st->items[0].asDouble(), static_cast<COLORREF>(st->items[1].asInt64()), static_cast<COLORREF>(st->items[2].asInt64())});
    return stops;
}

void cellText(const Value& col, HDC dc, const std::string& t, const RECT& r, int64_t style, COLORREF colour) {
    const Value block = xsel::bPaintText(col);
    if (block.isBlock()) {
        rt::runtime().evalBlock(block, {col, handleValue(dc), Value::string(t),
                                        Value::array({num(r.top), num(r.left), num(r.bottom), num(r.right)}), num(colour)});
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The text is a copy: the style may not have it rewritten in place.
    const UINT how = (static_cast<UINT>(style) & ~static_cast<UINT>(DT_MODIFYSTRING)) | DT_END_ELLIPSIS;
    const std::wstring w = wideFromAnsi(t);
    RECT box = r;
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &box, how);
}

void paintCell(const CellPaint& c) {
    using namespace txbrowse_cell_local;
    const Value& col = c.col;
    if (!c.transparent || c.lit) {
        const std::vector<paint::GradientStop> stops = gradientStopsOf(c.back);
        if (!stops.empty()) paint::gradientStops(c.dc, c.rect, stops, true);
        else paint::fill(c.dc, c.rect, c.look.back);
    }
    std::string shown = xsel::StrData(col).str();
    const int64_t align = nOf(xsel::nDataStrAlign, col);
    if (align != 0) shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    RECT inner{c.rect.left + 2, c.rect.top, c.rect.right - 3, c.rect.bottom};
    inner.left += static_cast<LONG>(evalNumber(kIndent(col), col));
    if (lOf(xsel::lProgBar, col)) {
        const double total = std::max(1e-9, xsel::nProgTot(col).asDouble());
        const double part = std::clamp(xsel::Value(col).asDouble() / total, 0.0, 1.0);
        const auto [first, rest] = progColours(col);
        const RECT bar{c.rect.left + 1, c.rect.top + 2, c.rect.right - 2, c.rect.bottom - 2};
        const LONG split = bar.left + static_cast<LONG>((bar.right - bar.left) * part + 0.5);
        paint::fill(c.dc, RECT{bar.left, bar.top, split, bar.bottom}, first);
        paint::fill(c.dc, RECT{split, bar.top, bar.right, bar.bottom}, rest);
    }
    if (const auto picture = cellPicture(col)) {
        const int64_t where = shown.empty() ? 2 : nOf(kBmpAlign, col);
        const int w = picture->size.cx, h = picture->size.cy;
        const int y = static_cast<int>((c.rect.top + c.rect.bottom - h) / 2);
        int x = inner.left;
        if (where == 2) x = static_cast<int>((inner.left + inner.right - w) / 2);
        else if (where == 1) x = inner.right - w;
        const Value transparent = kBmpTransparent(col);
        drawPicture(c.dc, *picture, x, y, transparent.isLogical() ? transparent.asLogical() : true);
        if (where == 0) inner.left += w + kBitmapGap;
        else if (where == 1) inner.right -= w + kBitmapGap;
    }
    if (shown.empty()) return;
    const int64_t lines = std::max<int64_t>(nOf(kDataLines, col), nOf(kBrwDataLines, c.browse));
    const bool several = lines > 1 || shown.find_first_of("\r\n") != std::string::npos;
    // The column's stored style (DefStyle, SetAlign), else its alignment's; several lines wrap.
    const Value stored = kDataStyle(col);
    int64_t style = stored.isNumber() ? stored.asInt64() : defStyle(align, !several);
    if (several && (style & DT_SINGLELINE)) style = (style & ~static_cast<int64_t>(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK;
    const COLORREF ink = c.transparent && !c.lit && lOf(wsel::lContrastClr, c.browse)
                             ? contrastColour(c.dc, c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, c.look.text)
                             : c.look.text;
    cellText(col, c.dc, shown, inner, style, ink);
}

}  // namespace win::xbrowse
