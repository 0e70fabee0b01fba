// The column messages the window answers for the data layer (xbrw_windowmessages.cpp): a
// column completing itself (Adjust), its measures in its own fonts (HeaderHeight, HeaderWidth,
// FooterHeight, FooterWidth, DataHeight, DataWidth), its text styles (DefStyle, SetAlign), its
// width in characters (nWidthChr), its footer repainted alone (RefreshFooter) and its list
// opened (ShowBtnList).
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_editing.h"
#include "source/data/browsehooks.h"
#include "source/graphics/tfont.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_columnmessages_local {

const rt::Selector kGrpFont("oGrpFont"), kSetDataStyle("_nDataStyle"), kDataLines("nDataLines");

constexpr int64_t kMinWidth = 16;   // a header or footer at least this wide
constexpr int64_t kLeastChars = 3;  // nWidthChr sets at least three letters

Value browseOf(const Value& col) { return xsel::oBrw(col); }
bool laidOut(const Value& col) { return browseOf(col).isObject() && windowOf(browseOf(col)); }

HFONT ownFont(const Value& s, const Value& font) {
    if (HFONT h = font.isObject() ? win::font::handleOf(font) : nullptr) return h;
    return fontOf(s);
}

int64_t linesIn(const std::string& t) { return 1 + static_cast<int64_t>(std::count(t.begin(), t.end(), '\n')); }

// The width of n letters "B" in the browse's font.
int64_t lettersWide(const Value& s, int64_t n) { return textWidth(fontOf(s), std::string(static_cast<size_t>(std::max<int64_t>(0, n)), 'B')); }

Value mAdjust(Frame& f) {
    const Value& col = f.self();
    if (laidOut(col)) completeColumn(browseOf(col), col, fontOf(browseOf(col)));
    return col;
}

// HeaderHeight(lGroup = .F.): a group header's band, (group font height + 2) x its lines + 2;
// else the header text's height in its font, plus the group's band when it has one.
Value mHeaderHeight(Frame& f) {
    const Value& col = f.self();
    if (!laidOut(col)) return num(0);
    const Value s = browseOf(col);
    const std::string group = xsel::cGrpHdr(col).str();
    const int64_t groupHeight = (fontHeight(ownFont(s, kGrpFont(col))) + 2) * linesIn(group) + 2;
    if (rt::lib::boolOr(f, 1, false)) return num(groupHeight);
    return num(headerTextHeight(s, col) + (group.empty() ? 0 : groupHeight + 1));
}

Value mHeaderWidth(Frame& f) {
    const Value& col = f.self();
    return num(laidOut(col) ? std::max(kMinWidth, headerTextWidth(browseOf(col), col)) : kMinWidth);
}

Value mFooterHeight(Frame& f) {
    const Value& col = f.self();
    return num(laidOut(col) ? footerTextHeight(browseOf(col), col) : 0);
}

Value mFooterWidth(Frame& f) {
    const Value& col = f.self();
    if (!laidOut(col)) return num(kMinWidth);
    return num(std::max(kMinWidth, widestLine(footerFontOf(browseOf(col), col), xsel::FooterStr(col).str())));
}

Value mDataHeight(Frame& f) {
    const Value& col = f.self();
    return num(laidOut(col) ? dataHeightOf(browseOf(col), col) : 0);
}

// DataWidth: the widest line of the shown text as that many "B" letters, or the data length
// for a value column without a picture; plus 15 for an edit type with a button.
Value mDataWidth(Frame& f) {
    const Value& col = f.self();
    if (!laidOut(col)) return num(0);
    const Value s = browseOf(col);
    const std::string shown = xsel::StrData(col).str();
    int64_t letters = 0;
    for (size_t start = 0; start <= shown.size();) {
        size_t end = shown.find_first_of("\r\n", start);
        if (end == std::string::npos) end = shown.size();
        letters = std::max<int64_t>(letters, static_cast<int64_t>(end - start));
        start = end + 1;
    }
    const int64_t len = nOf(xsel::nDataLen, col);
    if (len > 0 && xsel::cEditPicture(col).str().empty()) letters = std::max(letters, len);
    return num(lettersWide(s, letters) + (nOf(xsel::nEditType, col) > 1 ? 15 : 0));
}

// DefStyle(nAlign, lSingleLine): the text-drawing flags of a band.
int64_t defStyle(int64_t align, bool singleLine) {
    UINT how = DT_NOPREFIX | DT_EDITCONTROL | DT_MODIFYSTRING;
    how |= align == 1 ? DT_RIGHT : align == 2 ? DT_CENTER : DT_LEFT;
    how |= singleLine ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    return static_cast<int64_t>(how);
}

Value mDefStyle(Frame& f) { return num(defStyle(f.arg(1).asInt64(), rt::lib::boolOr(f, 2, true))); }

// SetAlign(n): the data alignment (0..2) and its style; the browse repaints.
Value mSetAlign(Frame& f) {
    const Value& col = f.self();
    const int64_t align = std::clamp<int64_t>(f.arg(1).asInt64(), 0, 2);
    putN(xsel::set_nDataStrAlign, col, align);
    const Value s = browseOf(col);
    const bool singleLine = !s.isObject() || nOf(kDataLines, s) <= 1;
    kSetDataStyle(col, {num(defStyle(align, singleLine))});
    if (laidOut(col)) repaint(s);
    return num(align);
}

// nWidthChr: read, the width in letters "B"; given n (at least 3), the width of n letters.
Value mWidthChr(Frame& f) {
    const Value& col = f.self();
    if (!laidOut(col)) return Value();
    const Value s = browseOf(col);
    if (f.arg(1).isNumber()) {
        const int64_t n = std::max(kLeastChars, f.arg(1).asInt64());
        putN(xsel::set_nWidth, col, lettersWide(s, n));
        return num(n);
    }
    return num(widthOf(col) * 100 / std::max<int64_t>(1, lettersWide(s, 100)));
}

// RefreshFooter: the column's footer cell painted again, when footers show and it is displayed.
Value mRefreshFooter(Frame& f) {
    const Value& col = f.self();
    if (!laidOut(col)) return Value();
    const Value s = browseOf(col);
    const Bands b = bandsOf(s);
    if (!lOf(xsel::lFooter, s) || b.footer <= 0) return Value();
    for (const Placed& c : placedColumns(s)) {
        if (!xsel::SameColAs(c.col, {col}).asLogical()) continue;
        const RECT cell{static_cast<LONG>(c.left), static_cast<LONG>(b.height - b.footer), static_cast<LONG>(c.left + c.width),
                        static_cast<LONG>(b.height)};
        InvalidateRect(windowOf(s), &cell, FALSE);
        UpdateWindow(windowOf(s));
    }
    return Value();
}

// ShowBtnList: the list of a field with a list, opened under its open field.
Value mShowBtnList(Frame& f) {
    const Value& col = f.self();
    return flag(laidOut(col) && showButtonList(browseOf(col), col));
}

struct Lent {
    std::string_view message;
    rt::NativeFn method;
};

constexpr Lent kLent[] = {
    {"Adjust", mAdjust},           {"HeaderHeight", mHeaderHeight}, {"HeaderWidth", mHeaderWidth},
    {"FooterHeight", mFooterHeight}, {"FooterWidth", mFooterWidth}, {"DataHeight", mDataHeight},
    {"DataWidth", mDataWidth},     {"DefStyle", mDefStyle},         {"SetAlign", mSetAlign},
    {"nWidthChr", mWidthChr},      {"_nWidthChr", mWidthChr},       {"RefreshFooter", mRefreshFooter},
    {"ShowBtnList", mShowBtnList},
};

rt::NativeFn columnMethod(std::string_view message) {
    for (const Lent& l : kLent)
        if (l.message == message) return l.method;
    return nullptr;
}

}  // namespace txbrowse_columnmessages_local
}  // namespace

void lendColumnMessages() { data::browseHooks().columnWindowMethod = txbrowse_columnmessages_local::columnMethod; }

}  // namespace win::xbrowse
