// TXBrowse: construction (New, CreateFromCode, CreateFromResource, Initiate), the layout and
// geometry the model asks of its window (RowCount, BrowseWidth), the scroll bars, Refresh and
// the class's registration over the model's data and methods.
#include "source/browses/txbrowse.h"
#include "source/data/browserules.h"

#include <windows.h>

#include <algorithm>

#include "runtime/tables/workarea.h"
#include "source/base/windowtable.h"
#include "source/browses/browses.h"
#include "source/browses/twbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/browses/txbrowse_editing.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/controls/tscrollbar.h"
#include "source/graphics/tfont.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::xbrowse {

namespace {
namespace txbrowse_local {

const rt::Selector kSetExcelCellWise("_lExcelCellWise"), kSetText("SetText"), kSetRange("SetRange"), kSetPos("SetPos"),
    kWinNew("WinNew"), kSetArray("SetArray"), kSetRDD("SetRDD"), kSetoDbf("SetoDbf"), kDestroyCtl("Destroy"), kEnd("End"),
    kColumnBitmaps("aBitmaps"), kFooterLines("nFooterLines"), kDataLines("nDataLines"),
    kSetDataFont("_oDataFont"), kSetHeaderFont("_oHeaderFont"), kSetFooterFont("_oFooterFont"), kSelFont("SelFont"),
    kSetGrpHeight("_nGrpHeight");

constexpr int64_t kDefaultWidth = 100;

// The header colours of the house look: text, background and the two gradient stops.
constexpr COLORREF kHeaderBack = RGB(231, 242, 255), kHeaderThird = RGB(125, 165, 224), kHeaderFourth = RGB(203, 225, 252);
constexpr COLORREF kWhite = 16777215;

Value colourBlock(std::initializer_list<Value> colours) {
    Value pair = Value::array(colours);
    return rt::nativeBlock([pair](Frame&) { return pair; });
}

// The looks New gives (the header and footer bands, the plain, selected and focused cells).
void defaultLooks(const Value& s) {
    const Value header = colourBlock({num(GetSysColor(COLOR_BTNTEXT)), num(kHeaderBack), num(kHeaderThird), num(kHeaderFourth)});
    put(xsel::set_bClrHeader, s, header);
    put(xsel::set_bClrFooter, s, header);
    put(xsel::set_bClrStd, s, colourBlock({num(0), num(GetSysColor(COLOR_WINDOW))}));
    put(xsel::set_bClrSel, s, colourBlock({num(0), num(GetSysColor(19))}));
    put(xsel::set_bClrSelFocus, s, colourBlock({num(kWhite), num(GetSysColor(COLOR_HIGHLIGHT))}));
    put(wsel::set_nRecSelColor, s, num(kHeaderBack));
}

void startState(const Value& s, const Value& parent) {
    setData(s, WindowData::oWnd, parent);
    // The parent's font, held with a count of the browse's own.
    if (const Value font = getData(parent, WindowData::oFont); font.isObject()) sel::SetFont(s, {font});
    setData(s, WindowData::nStyle,
            num(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN));
    setData(s, WindowData::nClrText, num(0));
    setData(s, WindowData::nClrPane, num(GetSysColor(COLOR_WINDOW)));
    setData(s, WindowData::lFocused, flag(false));
    setData(s, ControlData::lCaptured, flag(false));
    defaultLooks(s);
}

// New(oWnd = the default window): the browse's data; its window comes with CreateFromCode.
Value mNew(Frame& f) {
    const Value& s = f.self();
    startState(s, f.arg(1).isObject() ? f.arg(1) : defaultWindow());
    setRectData(s, 0, 0, 199, 299);
    return s;
}

// Binds the source that was set, or the current alias; an empty browse reports nothing.
void bindSource(const Value& s) {
    if (xsel::bGoTop(s).isBlock()) return;
    if (xsel::aArrayData(s).isArray() || xsel::aArrayData(s).isHash()) {
        kSetArray(s, {xsel::aArrayData(s)});
    } else if (xsel::oDbf(s).isObject()) {
        kSetoDbf(s, {xsel::oDbf(s)});
    } else {
        if (xsel::cAlias(s).str().empty()) put(xsel::set_cAlias, s, Value::string(db::alias()));
        if (!xsel::cAlias(s).str().empty()) kSetRDD(s, {flag(xsel::aCols(s).arr() == nullptr || xsel::aCols(s).arr()->items.empty())});
    }
    if (xsel::bGoTop(s).isBlock()) return;
    const Value none = rt::nativeBlock([](Frame&) { return Value(); });
    const Value yes = rt::nativeBlock([](Frame&) { return flag(true); });
    const Value zero = rt::nativeBlock([](Frame&) { return num(0); });
    for (const rt::Selector* d : {&xsel::set_bGoTop, &xsel::set_bGoBottom}) put(*d, s, none);
    for (const rt::Selector* d : {&xsel::set_bBof, &xsel::set_bEof}) put(*d, s, yes);
    for (const rt::Selector* d : {&xsel::set_bSkip, &xsel::set_bKeyNo, &xsel::set_bKeyCount, &xsel::set_bBookMark}) put(*d, s, zero);
}

// The scroll bars of the window (its styles give them), as TScrollBar objects.
void makeBars(const Value& s) {
    HWND h = windowOf(s);
    if (!h) return;
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (style & WS_VSCROLL) {
        Value bar = tscrollbar::bare();
        kWinNew(bar, {num(1), num(2), num(1), flag(true), s});
        setData(s, WindowData::oVScroll, bar);
    }
    if (style & WS_HSCROLL) {
        Value bar = tscrollbar::bare();
        kWinNew(bar, {num(1), num(2), num(1), flag(false), s});
        setData(s, WindowData::oHScroll, bar);
    }
}

// What the window's creation completes: bars, source, a first column when there is none.
void initiate(const Value& s) {
    makeBars(s);
    bindSource(s);
    if (data::xbrw::columns(s).items.empty()) {
        Value col = xsel::AddCol(s);
        put(xsel::set_cHeader, col, Value::string("A"));
        put(xsel::set_nStretchCol, s, num(1));
    }
    put(xsel::set_lCreated, s, flag(true));
    if (HFONT font = fontOf(s)) {
        if (HWND h = windowOf(s)) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    layout(s);
    makeBrush(s);
}

// CreateFromCode(): the window now when its parent has one, else with the parent's controls.
Value mCreateFromCode(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)});
    const Value parent = getData(s, WindowData::oWnd);
    createOrDefer(s, parent);
    if (windowOf(s)) initiate(s);
    return s;
}

// CreateFromResource(nId): the dialog makes the window; Initiate completes it.
Value mCreateFromResource(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nId, f.arg(1));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)});
    sel::DefControl.sendIf(getData(s, WindowData::oWnd), {s});
    return s;
}

Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    initiate(f.self());
    return r;
}

Value mAdjust(Frame& f) {
    layout(f.self());
    repaint(f.self());
    return Value();
}

// The columns' widths and the bands' heights measured again (in a new font), then repainted.
void remeasure(const Value& s) {
    for (const Value& c : data::xbrw::columns(s).items) put(xsel::set_nWidth, c, Value());
    for (const rt::Selector* d : {&xsel::set_nRowHeight, &xsel::set_nHeaderHeight, &xsel::set_nFooterHeight}) put(*d, s, Value());
    layout(s);
    repaint(s);
}

// FontSize(nStep = 1): a font of the same face nStep pixels taller (a negative height grows
// downward) replaces the browse's; the columns and bands are measured again. Only a created
// browse whose font has a negative height.
Value mFontSize(Frame& f) {
    const Value& s = f.self();
    const Value font = getData(s, WindowData::oFont);
    const int64_t height = getData(font, FontData::nInpHeight).asInt64();
    if (!lOf(xsel::lCreated, s) || !font.isObject() || height >= 0) return Value();
    const int64_t step = rt::lib::intOr(f, 1, 1);
    const Value made = font::make({getData(font, FontData::cFaceName), num(0), num(std::min<int64_t>(-4, height - step))});
    sel::SetFont(s, {made});
    kEnd(made);   // the browse's SetFont holds it
    remeasure(s);
    return Value();
}

// SelFont: the control's font choice; a font chosen becomes every column's data, header and
// footer font, and the columns and bands are measured again.
Value mSelFont(Frame& f) {
    const Value& s = f.self();
    const Value before = getData(s, WindowData::oFont);
    Value r = kSelFont.sendSuper(s, f.methodClass, allArgs(f));
    const Value font = getData(s, WindowData::oFont);
    if (!font.isObject() || font.identical(before)) return r;
    for (const Value& c : data::xbrw::columns(s).items)
        for (const rt::Selector* d : {&kSetDataFont, &kSetHeaderFont, &kSetFooterFont}) (*d)(c, {font});
    remeasure(s);
    return r;
}

// BrwFitSize(lMove = .F.): the browse grows or shrinks to its display columns' width and to
// Max(3, Min(rows on screen, rows there are)) rows under the header. With lMove the width
// keeps within the parent less twice the right margin, and the browse moves so that a right
// or bottom margin stays. {width, height} of the client area wanted.
Value mBrwFitSize(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    if (!xsel::nRowHeight(s).isNumber()) layout(s);
    const Bands b = bandsOf(s);
    int64_t wantedW = b.selector + 1;
    for (const Placed& c : placedColumns(s)) wantedW += c.width + kColumnGap;
    const int64_t rows = std::max<int64_t>(3, std::min<int64_t>(rowsOnScreen(s), xsel::KeyCount(s).asInt64()));
    const int64_t wantedH = rows * b.row + b.header + 1;
    const RECT outer = rectInParent(h);
    HWND parent = GetParent(h);
    int64_t width = outer.right - outer.left + (wantedW - b.width), height = outer.bottom - outer.top + (wantedH - b.height);
    int64_t left = outer.left, top = outer.top;
    if (rt::lib::boolOr(f, 1, false) && parent) {
        RECT pc{};
        GetClientRect(parent, &pc);
        const int64_t right = std::max<int64_t>(0, nOf(wsel::nRightMargin, s)), bottom = nOf(wsel::nBottomMargin, s);
        width = std::min<int64_t>(width, pc.right - 2 * right);
        if (right > 0) left = pc.right - right - width;
        if (bottom > 0) top = pc.bottom - bottom - height;
    }
    placeInParent(s, left, top, width, height);
    updateBars(s);
    repaint(s);
    return Value::array({num(wantedW), num(wantedH)});
}

Value mRowCount(Frame& f) { return num(rowsOnScreen(f.self())); }
Value mBrowseWidth(Frame& f) { return num(bandsOf(f.self()).width); }

// Refresh(lFirst = .F.): the row count read again; with lFirst the first row is current;
// otherwise a record no longer shown is left and the screen row is kept within the rows there
// are. Repaints.
Value mRefresh(Frame& f) {
    const Value& s = f.self();
    const int64_t len = xsel::KeyCount(s).asInt64();
    if (rt::lib::boolOr(f, 1, false)) {
        xsel::bGoTop(s).isBlock() ? (void)rt::runtime().evalBlock(xsel::bGoTop(s)) : (void)0;
        putN(xsel::set_nRowSel, s, 1);
    } else {
        data::xbrw::delRepos(s);   // a record deleted or filtered out meanwhile is left
        const int64_t key = std::max<int64_t>(1, xsel::KeyNo(s).asInt64());
        putN(xsel::set_nRowSel, s, std::clamp<int64_t>(nOf(xsel::nRowSel, s), 1, std::max<int64_t>(1, std::min(len, key))));
        if (xsel::aArrayData(s).isArray() && len > 0 && nOf(xsel::nArrayAt, s) < 1) putN(xsel::set_nArrayAt, s, 1);
    }
    showAgain(s);
    return Value();
}

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    data::xbrw::leaveEditedRow(s);   // an edit still in the source's buffer is saved, not lost
    for (const Value& c : data::xbrw::columns(s).items) {
        releasePictures(kColumnBitmaps(c));
        dropListButton(c);
        kEnd.sendIf(c);
    }
    releaseBrowsePictures(s);
    releaseBackground(s);
    dropHeader(s);
    return kDestroyCtl.sendSuper(s, f.methodClass, allArgs(f));
}

// GetDlgCode(nKey): the parent notes Up, Down, Enter and Tab; the browse takes every key.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    const Value parent = getData(s, WindowData::oWnd);
    const int64_t key = f.arg(1).asInt64();
    if (parent.isObject() && !getData(parent, WindowData::lValidating).asLogical())
        setData(parent, WindowData::nLastKey,
                num(key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_TAB ? key : 0));
    return num(IsWindowEnabled(windowOf(s)) ? DLGC_WANTALLKEYS : 0);
}

Value focusChange(Frame& f, const rt::Selector& message) {
    Value r = message.sendSuper(f.self(), f.methodClass, allArgs(f));
    repaint(f.self());
    return r;
}
Value mGotFocus(Frame& f) { return focusChange(f, sel::GotFocus); }
Value mLostFocus(Frame& f) { return focusChange(f, sel::LostFocus); }

Value mResize(Frame& f) {
    Value r = sel::ReSize.sendSuper(f.self(), f.methodClass, allArgs(f));
    updateBars(f.self());
    makeBrush(f.self());
    return r;
}

// The data New gives, in declaration order after the model's.
void declareWindowData(rt::ClassBuilder& b) {
    for (const char* d : {"bClrHeader", "bClrFooter", "bClrStd", "bClrSel", "bClrSelFocus"}) b.data(d);
    b.data("nRecSelColor").data("l2007", "", flag(false)).data("nBckMode", "", num(0));
    b.data("lContrastClr", "", flag(true)).data("oSeek").data("nStopRatio", "", num(4));
    b.data("nMaxRowToAdvance", "", num(40)).data("nMinVelocity", "", num(50)).data("lKineticBrw", "", flag(true));
    b.data("aBitmaps").data("aHeaderTop").data("nHeader", "", num(0)).data("oColToolTip");
    b.data("lColDividerComplete", "", flag(false));
    b.data("lExitGetOnTypeOut", "", flag(false)).data("lF2KeyToEdit", "", flag(false));
    b.data("nRightMargin").data("nBottomMargin").data("aSortBmp").data("hBmpRecSel");
    b.data("nCapture", "", num(0)).data("oCaptured").data("nCaptureX", "", num(0)).data("nCaptureY", "", num(0));
    b.data("lSelectOff", "", flag(false)).data("lPressed", "", flag(false)).data("nStartMRow", "", num(0));
    b.data("nStartTime", "", num(0)).data("oBckBrush").data("hBckBitmap").data("aBckGrad").data("lBckVert", "", flag(true));
    b.data("bPopUp").data("nToolTipCol", "", num(0)).data("nLineAt", "", num(-1));
    b.data("hDragWnd").data("hDragBmp").data("bClrGrad").data("nDragRow", "", num(0)).data("nDragCol", "", num(0));
    b.data("nWholePaints", "", num(0));
    b.data("lRowsHeld", "", flag(false));
}

}  // namespace txbrowse_local
}  // namespace

// ---- shared helpers -------------------------------------------------------------------------

HFONT fontOf(const Value& s) {
    if (HFONT h = toHandle<HFONT>(getData(getData(s, WindowData::oFont), FontData::hFont))) return h;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int64_t fontHeight(HFONT font) {
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

int64_t textWidth(HFONT font, const std::string& text) {
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

Bands bandsOf(const Value& s) {
    Bands b;
    RECT c{};
    if (HWND h = windowOf(s)) GetClientRect(h, &c);
    b.width = c.right;
    b.height = c.bottom;
    b.header = lOf(xsel::lHeader, s) ? std::max<int64_t>(0, nOf(xsel::nHeaderHeight, s)) : 0;
    b.footer = lOf(xsel::lFooter, s) ? std::max<int64_t>(0, nOf(xsel::nFooterHeight, s)) : 0;
    b.row = std::max<int64_t>(1, nOf(xsel::nRowHeight, s));
    b.selector = lOf(xsel::lRecordSelector, s) ? kRecordSelector : 0;
    return b;
}

int64_t rowsOnScreen(const Value& s) {
    if (!xsel::nRowHeight(s).isNumber()) layout(s);
    const Bands b = bandsOf(s);
    return std::max<int64_t>(1, (b.height - b.header - b.footer) / b.row);
}

int64_t widthOf(const Value& col) {
    using namespace txbrowse_local;
    const Value w = xsel::nWidth(col);
    return w.isNumber() ? w.asInt64() : kDefaultWidth;
}

std::vector<Placed> placedColumns(const Value& s) {
    std::vector<Placed> out;
    int64_t x = lOf(xsel::lRecordSelector, s) ? kRecordSelector : 0;
    const rt::ArrayData* disp = xsel::aDisplay(s).arr();
    for (size_t p = 1; disp && p <= disp->size(); ++p) {
        const Value col = data::xbrw::colAtPos(s, static_cast<int64_t>(p));
        out.push_back({col, x, widthOf(col)});
        x += widthOf(col) + kColumnGap;
    }
    return out;
}

namespace {
namespace txbrowse_measure_local {

using txbrowse_local::kColumnBitmaps, txbrowse_local::kFooterLines, txbrowse_local::kDataLines;

// DataHeight: the font's height, at least the tallest of the column's pictures; a date
// picker's cell at least 24.
int64_t dataHeight(const Value& col, int64_t fontHeight) {
    int64_t h = fontHeight;
    if (const rt::ArrayData* list = kColumnBitmaps(col).arr())
        for (const Value& e : list->items)
            if (const auto p = pictureOf(e)) h = std::max<int64_t>(h, p->size.cy);
    if (nOf(xsel::nEditType, col) == 6) h = std::max<int64_t>(h, 24);
    return h;
}

int64_t linesOf(const Value& s, const rt::Selector& lines) { return std::max<int64_t>(1, lines(s).asInt64()); }

}  // namespace txbrowse_measure_local
}  // namespace

constexpr int64_t kMemoColumnWidth = 200;   // a memo's text is wrapped in its cell, not measured

// Completes a column: its type from its value, numbers, dates and times right-aligned, and a
// width that holds its header and its data (the data length in "B" letters, or the text).
void completeColumn(const Value& s, const Value& col, HFONT font) {
    using namespace txbrowse_local;
    std::string type = xsel::cDataType(col).str();
    if (type.empty() || type == "U") {
        const Value v = xsel::Value(col);
        type = v.isNil() ? "C" : std::string(1, v.typeLetter());
        put(xsel::set_cDataType, col, Value::string(type));
    }
    // Picture and file columns go to a spreadsheet cell by cell.
    if (type == "P" || type == "F") kSetExcelCellWise(s, {flag(true)});
    const bool right = type == "N" || type == "D" || type == "T";
    if (xsel::nDataStrAlign(col).isNil()) putN(xsel::set_nDataStrAlign, col, right ? 1 : 0);
    if (xsel::nHeadStrAlign(col).isNil()) putN(xsel::set_nHeadStrAlign, col, right ? 1 : 0);
    if (xsel::nFootStrAlign(col).isNil()) putN(xsel::set_nFootStrAlign, col, type == "N" ? 1 : 0);
    if (xsel::nWidth(col).isNumber()) return;
    if (type == "M") {
        putN(xsel::set_nWidth, col, kMemoColumnWidth);
        return;
    }
    const int64_t header = headerTextWidth(s, col);
    const int64_t len = nOf(xsel::nDataLen, col);
    const std::string shown = xsel::StrData(col).str();
    const int64_t data = textWidth(font, std::string(static_cast<size_t>(std::max<int64_t>(len > 0 && xsel::cEditPicture(col).str().empty() ? len : 0,
                                                                                            static_cast<int64_t>(shown.size()))),
                                                     'B'));
    const int64_t footer = lOf(xsel::lFooter, s) ? textWidth(footerFontOf(s, col), xsel::FooterStr(col).str()) : 0;
    const int64_t button = nOf(xsel::nEditType, col) > 1 ? 15 : 0;
    putN(xsel::set_nWidth, col, std::max({header, std::max<int64_t>(16, data + button), footer}) + 6);
}

int64_t keepGroupHeights(const Value& s) {
    // The tallest group header of the columns (each measured as its HeaderHeight(.T.)).
    int64_t band = 0;
    for (const Value& c : data::xbrw::columns(s).items) band = std::max(band, columnGroupHeight(s, c));
    for (const Value& c : data::xbrw::columns(s).items)
        txbrowse_local::kSetGrpHeight(c, {num(xsel::cGrpHdr(c).str().empty() ? 0 : band)});
    return band;
}

int64_t headerBandHeight(const Value& s, int64_t groupBand) {
    // The tallest column header (in its own font, a turned one as long as its text).
    int64_t headers = fontHeight(fontOf(s));
    bool groups = false;
    for (const Value& c : data::xbrw::columns(s).items) {
        headers = std::max(headers, headerTextHeight(s, c));
        groups = groups || !xsel::cGrpHdr(c).str().empty();
    }
    // Group headers take a band of their own above the columns' headers.
    return headers + 7 + (groups ? groupBand : 0);
}

int64_t dataHeightOf(const Value& s, const Value& col) {
    return txbrowse_measure_local::dataHeight(col, fontHeight(fontOf(s)));
}

void layout(const Value& s) {
    using namespace txbrowse_measure_local;
    HFONT font = fontOf(s);
    const int64_t h = fontHeight(font);
    for (const Value& c : data::xbrw::columns(s).items) completeColumn(s, c, font);
    // The tallest column footer.
    int64_t footers = h;
    for (const Value& c : data::xbrw::columns(s).items) footers = std::max(footers, footerTextHeight(s, c));
    // The group headers' band is measured here, with the header, and kept by each column under
    // a group (nGrpHeight): a paint only reads it.
    const int64_t groups = keepGroupHeights(s);
    if (!xsel::nHeaderHeight(s).isNumber()) putN(xsel::set_nHeaderHeight, s, headerBandHeight(s, groups));
    if (!xsel::nFooterHeight(s).isNumber()) putN(xsel::set_nFooterHeight, s, footers * linesOf(s, kFooterLines) + 7);
    if (!xsel::nRowHeight(s).isNumber()) {
        int64_t tallest = h;
        for (const Value& c : data::xbrw::columns(s).items) tallest = std::max(tallest, dataHeight(c, h));
        const int64_t dividers = nOf(xsel::nRowDividerStyle, s);
        putN(xsel::set_nRowHeight, s, tallest * linesOf(s, kDataLines) + 4 + (dividers > 0 ? 1 : 0) + (dividers >= 5 ? 1 : 0));
    }
    data::xbrw::getDisplayCols(s);
    colStretch(s);
    xsel::KeyCount(s);
    workMergeData(s);   // after the row count: key numbers may be scaled by it
    updateBars(s);
}

// The vertical bar on 1..Min(10000, rows) at the key number; the horizontal one on the
// visible columns at the selected one.
void updateBars(const Value& s) {
    using namespace txbrowse_local;
    const int64_t len = nOf(xsel::nLen, s);
    if (const Value v = getData(s, WindowData::oVScroll); v.isObject()) {
        kSetRange(v, {num(1), num(std::max<int64_t>(2, std::min(data::kBarScale, len)))});
        kSetPos(v, {num(std::max<int64_t>(1, data::barPosOfRow(std::max<int64_t>(1, nOf(xsel::nVScrollPos, s)), len)))});
    }
    if (const Value h = getData(s, WindowData::oHScroll); h.isObject()) {
        int64_t visible = 0;
        for (const Value& c : data::xbrw::columns(s).items)
            if (!lOf(xsel::lHide, c)) ++visible;
        kSetRange(h, {num(1), num(std::max<int64_t>(2, visible))});
        kSetPos(h, {num(std::max<int64_t>(1, nOf(xsel::nColOffset, s) + nOf(xsel::nColSel, s) - 1))});
    }
}

void showSeek(const Value& s) {
    using namespace txbrowse_local;
    const Value label = wsel::oSeek(s);
    if (!label.isObject()) return;
    const std::string seek = xsel::cSeek(s).str();
    if (windowText(windowOf(label)) != seek) kSetText(label, {Value::string(seek)});
}

void repaint(const Value& s) {
    showSeek(s);
    if (HWND h = windowOf(s)) {
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
}

void showAgain(const Value& s) {
    data::xbrw::getDisplayCols(s);
    updateBars(s);
    repaint(s);
}

bool hasFocus(const Value& s) {
    HWND h = windowOf(s);
    return h && GetFocus() == h;
}

Value colourPair(const Value& s, const Value& col, const rt::Selector& block) {
    Value b = col.isObject() ? block(col) : Value();
    if (!b.isBlock()) b = block(s);
    return b.isBlock() ? rt::runtime().evalBlock(b) : b;
}

Colours coloursOf(const Value& s, const Value& col, const rt::Selector& block, Colours fallback) {
    return coloursIn(colourPair(s, col, block), fallback);
}

Colours coloursIn(const Value& pair, Colours fallback) {
    const rt::ArrayData* a = pair.arr();
    if (!a || a->size() < 2) return fallback;
    auto colour = [](const Value& v, COLORREF other) {
        if (v.isNumber()) return static_cast<COLORREF>(v.asInt64());
        if (const rt::ArrayData* stops = v.arr(); stops && !stops->items.empty() && stops->items[0].isNumber())
            return static_cast<COLORREF>(stops->items[0].asInt64());
        return other;
    };
    return {colour(a->items[0], fallback.text), colour(a->items[1], fallback.back)};
}

PassLook passLookOf(const Value& s) {
    POINT origin{};
    return PassLook{coloursOf(s, Value(), xsel::bClrStd, {RGB(0, 0, 0), GetSysColor(COLOR_WINDOW)}),
                    hasFocus(s) ? coloursOf(s, Value(), xsel::bClrSelFocus, {RGB(255, 255, 255), GetSysColor(COLOR_HIGHLIGHT)})
                                : coloursOf(s, Value(), xsel::bClrSel, {RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE)}),
                    backgroundBrush(s, origin) != nullptr};
}

Value passLookValue(const PassLook& look) {
    return Value::array(std::vector<Value>{num(look.plain.text), num(look.plain.back), num(look.selected.text),
                                           num(look.selected.back), flag(look.transparent)});
}

std::optional<PassLook> passLookFrom(const Value& v) {
    const rt::ArrayData* a = v.arr();
    if (!a || a->size() != 5) return std::nullopt;
    for (size_t i = 0; i < 4; ++i)
        if (!a->items[i].isNumber()) return std::nullopt;
    auto colour = [a](size_t i) { return static_cast<COLORREF>(a->items[i].asInt64()); };
    return PassLook{{colour(0), colour(1)}, {colour(2), colour(3)}, a->items[4].asLogical()};
}

int64_t mouseRowPos(const Value& s, int64_t y) {
    const Bands b = bandsOf(s);
    if (y <= b.header) return 0;
    const int64_t row = (y - b.header) / b.row + 1;
    return row > nOf(xsel::nDataRows, s) ? 0 : row;
}

int64_t mouseColPos(const Value& s, int64_t x) {
    if (lOf(xsel::lRecordSelector, s) && x < kRecordSelector) return -1;
    const int64_t width = bandsOf(s).width;
    int64_t p = 0;
    for (const Placed& c : placedColumns(s)) {
        ++p;
        if (c.left >= width) break;
        if (c.left + c.width > x) return p;
    }
    return 0;
}

}  // namespace win::xbrowse

namespace win {

void registerTXBrowse() {
    using namespace xbrowse;
    using namespace txbrowse_local;
    lendPictureMaker();
    lendColumnMessages();
    lendRowMoves();
    rt::ClassBuilder b("TXBrowse", {"TControl"});
    data::xbrw::declareBrowse(b, false);
    declareWindowData(b);
    b.classData("lKinetic", "Logical", flag(true)).classData("lRegistered", "Logical");
    b.method("New", mNew).method("CreateFromCode", mCreateFromCode).method("CreateFromResource", mCreateFromResource);
    b.method("Initiate", mInitiate).method("Adjust", mAdjust).method("RowCount", mRowCount);
    b.method("BrowseWidth", mBrowseWidth).method("Refresh", mRefresh).method("Destroy", mDestroy);
    b.method("GetDlgCode", mGetDlgCode).method("GotFocus", mGotFocus).method("LostFocus", mLostFocus);
    b.method("ReSize", mResize).method("FontSize", mFontSize).method("BrwFitSize", mBrwFitSize).method("SelFont", mSelFont);
    addPaintMethods(b);
    addInputMethods(b);
    addEditMethods(b);
    addReportMethods(b);
    addBackgroundMethods(b);
    addMenuMethods(b);
    addGeometryMethods(b);
    addMeasureMethods(b);
    addRowSizingMethods(b);
    b.build();
}

}  // namespace win

namespace win {

rt::Value newTXBrowse() { return rt::newObject(rt::runtime().classes.find("TXBrowse")); }

}  // namespace win
