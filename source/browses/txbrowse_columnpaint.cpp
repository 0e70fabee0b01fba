// A column's own painting, as the browse's paint asks it by message: its data cell
// (PaintData), its header cell or its group's header across the group (PaintHeader), its
// footer cell (PaintFooter), the marquee box of the selected cell (Box) and its strip of an
// empty data area (EraseData).
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_columnpaint_local {

constexpr COLORREF kNavy = 8388608, kWhite = 16777215, kBlack = 0;

const rt::Selector kHeadBmpNo("nHeadBmpNo"), kFootBmpNo("nFootBmpNo"), kGrpBmpNo("nGrpBmpNo"), kHeadBmpAlign("nHeadBmpAlign"),
    kFootBmpAlign("nFootBmpAlign"), kBitmapEntry("aBitmap"), kBox("Box");

// A column's paint message: on the device context given as argument `at`, else the window's;
// nothing for a column without a browse.
template <class Paint>
Value paintColumn(const Frame& f, int at, const Paint& paint) {
    const Value col = f.self();
    const Value s = xsel::oBrw(col);
    if (s.isObject()) paintOn(s, f.arg(at), [&](HDC dc) { paint(dc, col, s); });
    return Value();
}

LONG px(int64_t v) { return static_cast<LONG>(v); }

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

Colours bandLook(const Value& s, const Value& col, const rt::Selector& block, bool pressed) {
    if (pressed) return {kWhite, kNavy};
    const Colours browse = coloursOf(s, Value(), block, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    return coloursOf(s, col, block, browse);
}

void ownHeader(HDC dc, const Value& s, const Value& col, const RECT& r, bool pressed) {
    const Colours cell = bandLook(s, col, xsel::bClrHeader, pressed);
    fillHeaderCell(dc, s, col, r, cell.back, pressed);
    RECT inner{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
    const std::string order = xsel::cOrder(col).str(), header = xsel::cHeader(col).str();
    if (!order.empty()) {
        if (const auto mark = sortPicture(s, order == "A")) {
            drawPicture(dc, *mark, inner.right - mark->size.cx, (inner.top + inner.bottom - mark->size.cy) / 2, true);
            inner.right -= mark->size.cx + 5;
        }
    } else if (const auto bmp = bandPicture(col, kHeadBmpNo)) {
        bandPictureIn(dc, *bmp, inner, !header.empty(), nOf(kHeadBmpAlign, col) == 0, alphaLevel(col, xsel::nAlphaLevelHeader), 0);
    }
    bandText(dc, headerFontOf(s, col), header, inner, nOf(xsel::nHeadStrAlign, col), cell.text);
}

// A group's header across `width`: its picture (the one given, else the column's group
// picture) at the left, its text centred in the group font, over the band.
void groupHeader(HDC dc, const Value& s, const Value& col, const RECT& r, const Value& given) {
    const Colours cell = bandLook(s, col, xsel::bClrHeader, false);
    const std::string text = xsel::cGrpHdr(col).str();
    RECT inner{r.left + 3, r.top, r.right - 3, r.bottom};
    const std::optional<CellPicture> picture = given.isNil() ? bandPicture(col, kGrpBmpNo) : pictureOf(given);
    if (picture) bandPictureIn(dc, *picture, inner, !text.empty(), true, alphaLevel(col, xsel::nAlphaLevelHeader), 0);
    bandText(dc, groupFontOf(s, col), text, inner, 2, cell.text);
}

// A column after the first, between dividers of the styles below 5: its cell box starts one
// pixel to the left, over the divider it shares with the column before.
bool boxOverDivider(const Value& s, const Value& col) {
    if (nOf(xsel::nColDividerStyle, s) >= 5) return false;
    const Value first = data::xbrw::colAtPos(s, 1);
    return first.isObject() && !xsel::SameColAs(first, {col}).asLogical();
}

}  // namespace txbrowse_columnpaint_local
}  // namespace

// PaintData(nTop, nLeft, nHeight, lHighLite, lSelected, nPos, nRow, hDC, aPassLook): the cell in
// the highlight's colours or the column's own; the selected cell gets its marquee box.
Value colPaintData(Frame& f) {
    using namespace txbrowse_columnpaint_local;
    const bool lit = f.arg(4).asLogical(), selected = f.arg(5).asLogical();
    return paintColumn(f, 8, [&](HDC dc, const Value& col, const Value& s) {
        const int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64(), height = f.arg(3).asInt64();
        // The browse-wide look comes from the paint that sends this; a script's call works it out.
        const std::optional<PassLook> handed = passLookFrom(f.arg(9));
        const PassLook pass = handed ? *handed : passLookOf(s);
        const Value pair = lit ? Value() : colourPair(s, col, xsel::bClrStd);
        const Colours look = lit ? pass.selected : coloursIn(pair, pass.plain);
        const Value back = pair.isArray() && pair.arr()->size() >= 2 ? pair.arr()->items[1] : Value();
        const RECT r{px(left), px(top), px(left + widthOf(col) + 1), px(top + height)};
        paintCell(CellPaint{s, col, dc, r, look, back, lit, pass.transparent});
        // The marquee: a dotted frame (style 1), a box (2) or a raised box (4).
        const int64_t style = nOf(xsel::nMarqueeStyle, s);
        const int64_t box = style == 1 ? 1 : style == 2 ? 2 : style == 4 ? 3 : 0;
        if (selected && box) kBox(col, {num(top), num(left), num(height), num(box), handleValue(dc)});
    });
}

// Box(nTop, nLeft, nHeight, nType = 1, hDC): the cell's frame, 1 dotted, 2 plain, 3 raised.
Value colBox(Frame& f) {
    using namespace txbrowse_columnpaint_local;
    return paintColumn(f, 5, [&](HDC dc, const Value& col, const Value& s) {
        const int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64(), height = f.arg(3).asInt64();
        const RECT box{px(left - (boxOverDivider(s, col) ? 1 : 0)), px(top), px(left + widthOf(col)), px(top + height)};
        switch (rt::lib::intOr(f, 4, 1)) {
        case 2: FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
        case 3: paint::frame3D(dc, box.left, box.top, box.right - 1, box.bottom - 1, paint::Look::Raised); break;
        default: DrawFocusRect(dc, &box); break;
        }
    });
}

// PaintHeader(nTop, nLeft, nHeight, lPressed, hDC, nGroupWidth, aGroupBmp): the column's header
// cell (pressed: white on navy), or with nGroupWidth its group's header across that width.
Value colPaintHeader(Frame& f) {
    using namespace txbrowse_columnpaint_local;
    return paintColumn(f, 5, [&](HDC dc, const Value& col, const Value& s) {
        if (!xsel::nWidth(col).isNumber()) completeColumn(s, col, fontOf(s));
        const int64_t top = f.arg(1).asInt64(), height = f.arg(3).asInt64();
        const int64_t left = f.arg(2).asInt64() != 0 ? f.arg(2).asInt64() : nOf(xsel::nDisplayCol, col);
        if (f.arg(6).isNumber()) {
            groupHeader(dc, s, col, RECT{px(left), px(top), px(left + f.arg(6).asInt64()), px(top + height)}, f.arg(7));
            return;
        }
        ownHeader(dc, s, col, RECT{px(left), px(top), px(left + widthOf(col)), px(top + height)}, f.arg(4).asLogical());
    });
}

// PaintFooter(nTop, nLeft, nHeight, lPressed, hDC): the footer text (FooterStr) and picture
// in the footer font; pressed, white on navy.
Value colPaintFooter(Frame& f) {
    using namespace txbrowse_columnpaint_local;
    return paintColumn(f, 5, [&](HDC dc, const Value& col, const Value& s) {
        const int64_t top = f.arg(1).asInt64(), height = f.arg(3).asInt64();
        const int64_t left = f.arg(2).asInt64() != 0 ? f.arg(2).asInt64() : nOf(xsel::nDisplayCol, col);
        const int64_t right = left + widthOf(col);
        const bool pressed = f.arg(4).asLogical();
        const Colours cell = bandLook(s, col, xsel::bClrFooter, pressed);
        if (pressed) paint::fill(dc, RECT{px(left), px(top + 2), px(right), px(top + height - 1)}, cell.back);
        RECT inner{px(left + 3), px(top + 3), px(right - 3), px(top + height - 2)};
        const std::string footer = xsel::FooterStr(col).str();
        if (const auto bmp = bandPicture(col, kFootBmpNo))
            bandPictureIn(dc, *bmp, inner, !footer.empty(), nOf(kFootBmpAlign, col) == 0, alphaLevel(col, xsel::nAlphaLevelFooter), 2);
        bandText(dc, footerFontOf(s, col), footer, inner, nOf(xsel::nFootStrAlign, col), cell.text);
    });
}

// EraseData(nTop, nLeft, nHeight, hBrush, lFull, hDC): the column's strip, in the brush given
// (else its standard background); it reaches over the dividers beside it, and unless lFull
// leaves a row divider's pixels at the bottom.
Value colEraseData(Frame& f) {
    using namespace txbrowse_columnpaint_local;
    return paintColumn(f, 6, [&](HDC dc, const Value& col, const Value& s) {
        const int64_t dividers = nOf(xsel::nColDividerStyle, s), rowDividers = nOf(xsel::nRowDividerStyle, s);
        int64_t left = f.arg(2).asInt64(), width = widthOf(col);
        if (dividers < 5) --left, ++width;
        if (dividers == 0) width += 2;
        int64_t height = f.arg(3).asInt64();
        if (!f.arg(5).asLogical() && rowDividers > 0) height -= rowDividers >= 5 ? 2 : 1;
        const RECT r{px(left), px(f.arg(1).asInt64()), px(left + width), px(f.arg(1).asInt64() + height)};
        if (HBRUSH given = toHandle<HBRUSH>(f.arg(4))) FillRect(dc, &r, given);
        else paint::fill(dc, r, coloursOf(s, col, xsel::bClrStd, {kBlack, GetSysColor(COLOR_WINDOW)}).back);
    });
}

}  // namespace win::xbrowse
