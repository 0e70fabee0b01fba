// The column messages the window answers for the data layer (xbrw_columnwindow.h lists them),
// lent by their position in that list: a column completing itself (Adjust), its measures in its
// own fonts (HeaderHeight, HeaderWidth, FooterHeight, FooterWidth, DataHeight, DataWidth), its
// text styles (DefStyle, SetAlign), its width in characters (nWidthChr), its footer repainted
// alone (RefreshFooter), its editors' buttons and editors (ShowBtnList, CreateButtons,
// ChangeBitmap, RunBtnAction, EditDateTime, Edit); its painting and mouse messages live in
// txbrowse_columnpaint.cpp and txbrowse_columnmouse.cpp.
#include <windows.h>

#include <algorithm>
#include <array>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/browses/txbrowse_editing.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw_columnwindow.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_columnmessages_local {

const rt::Selector kSetDataStyle("_nDataStyle"), kDataLines("nDataLines");

constexpr int64_t kMinWidth = 16;   // a header or footer at least this wide
constexpr int64_t kLeastChars = 3;  // nWidthChr sets at least three letters

Value browseOf(const Value& col) { return xsel::oBrw(col); }
bool laidOut(const Value& col) { return browseOf(col).isObject() && windowOf(browseOf(col)); }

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
    const int64_t group = columnGroupHeight(s, col);
    if (rt::lib::boolOr(f, 1, false)) return num(group);
    return num(headerTextHeight(s, col) + (group > 0 ? group + 1 : 0));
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

// CreateButtons: on a laid-out browse the column's list button, hidden until an edit shows it.
Value mCreateButtons(Frame& f) {
    const Value& col = f.self();
    if (laidOut(col)) createButtons(browseOf(col), col);
    return Value();
}

// ChangeBitmap: with nBtnBmp the buttons show that column picture instead of their own.
Value mChangeBitmap(Frame& f) {
    const Value& col = f.self();
    return flag(laidOut(col) && changeButtonBitmap(col));
}

// RunBtnAction: the button's action (bEditBlock) gives the cell's value.
Value mRunBtnAction(Frame& f) {
    const Value& col = f.self();
    return flag(laidOut(col) && runButtonAction(browseOf(col), col));
}

// Edit(nKey): the column's cell on the current row edited in place by its edit type, the key
// typed into it when given; Enter and typed keys start their edits through it.
Value mEdit(Frame& f) {
    const Value& col = f.self();
    return flag(laidOut(col) && editCell(browseOf(col), col, rt::lib::intOr(f, 1, 0)));
}

// EditDateTime(nKey): Edit for a date or time column (a picker over the cell).
Value mEditDateTime(Frame& f) { return editTypeOf(f.self()) < kDate ? flag(false) : mEdit(f); }

using Message = data::xbrw::ColumnWindowMessage;
using Table = std::array<rt::NativeFn, data::xbrw::kColumnWindowMessageCount>;

// The methods by their message's position in the one list.
constexpr Table lentMethods() {
    Table t{};
    auto at = [&t](Message m, rt::NativeFn fn) { t[static_cast<size_t>(m)] = fn; };
    at(Message::Adjust, mAdjust);
    at(Message::HeaderHeight, mHeaderHeight);
    at(Message::HeaderWidth, mHeaderWidth);
    at(Message::FooterHeight, mFooterHeight);
    at(Message::FooterWidth, mFooterWidth);
    at(Message::DataHeight, mDataHeight);
    at(Message::DataWidth, mDataWidth);
    at(Message::DefStyle, mDefStyle);
    at(Message::SetAlign, mSetAlign);
    at(Message::nWidthChr, mWidthChr);
    at(Message::_nWidthChr, mWidthChr);
    at(Message::RefreshFooter, mRefreshFooter);
    at(Message::ShowBtnList, mShowBtnList);
    at(Message::PaintData, colPaintData);
    at(Message::PaintHeader, colPaintHeader);
    at(Message::PaintFooter, colPaintFooter);
    at(Message::Box, colBox);
    at(Message::EraseData, colEraseData);
    at(Message::HeaderLButtonDown, colHeaderLButtonDown);
    at(Message::HeaderLButtonUp, colHeaderLButtonUp);
    at(Message::FooterLButtonDown, colFooterLButtonDown);
    at(Message::FooterLButtonUp, colFooterLButtonUp);
    at(Message::ResizeBeg, colResizeBeg);
    at(Message::ResizeEnd, colResizeEnd);
    at(Message::CreateButtons, mCreateButtons);
    at(Message::ChangeBitmap, mChangeBitmap);
    at(Message::RunBtnAction, mRunBtnAction);
    at(Message::EditDateTime, mEditDateTime);
    at(Message::Edit, mEdit);
    return t;
}

constexpr Table kLent = lentMethods();

constexpr bool everyMessageLent() {
    for (rt::NativeFn fn : kLent)
        if (!fn) return false;
    return true;
}
static_assert(everyMessageLent(), "every column window message has its method");

}  // namespace txbrowse_columnmessages_local
}  // namespace

// DefStyle(nAlign, lSingleLine): the text-drawing flags of a band.
int64_t defStyle(int64_t align, bool singleLine) {
    UINT how = DT_NOPREFIX | DT_EDITCONTROL | DT_MODIFYSTRING;
    how |= align == 1 ? DT_RIGHT : align == 2 ? DT_CENTER : DT_LEFT;
    how |= singleLine ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    return static_cast<int64_t>(how);
}

void lendColumnMessages() { data::browseHooks().columnWindowMethods = txbrowse_columnmessages_local::kLent.data(); }

}  // namespace win::xbrowse
