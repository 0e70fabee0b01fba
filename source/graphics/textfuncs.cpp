// Text callable by name: TextOut and DrawText wrappers, and the text rows of the browses
// (row height = the font's height + 1).
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::textOr;
using namespace args;

// Draws and measures text on device contexts for functions callable by name, and scrolls the row
// bands of browse windows. The fn wrappers take their arguments from the Frame, and the text is
// converted from ANSI to wide characters before GDI sees it. Measuring goes through metricsOf,
// which selects the font only while it reads the metrics; browse rows add one pixel to that
// height, while text cells do not. say and sayInLine put back the colours and modes they change,
// because the context may be the caller's.
TEXTMETRICW metricsOf(HDC dc, HFONT font) {
    gdi::Selection sel(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm;
}

void scrollBrowseRows(HWND w, int rows, HFONT font) {
    const int rowHeight = metricsOf(gdi::WindowContext(w), font).tmHeight + 1;
    RECT c{};
    GetClientRect(w, &c);
    // Leaves out one row at the top and any partial row at the bottom: a client height of 200 with
    // rows of 17 gives (200 - 17) / 17 = 10, so the band runs from 17 to 187.
    const int whole = (c.bottom - rowHeight) / rowHeight;
    scrollRowBand(w, rows * rowHeight, rowHeight, whole * rowHeight);
}

// Moves the band up for positive pixels and down for negative ones. True means the strip the move
// uncovered is all that needs painting, and that strip is left to the caller; false means other
// parts were invalidated too.
bool scrollRowBand(HWND w, int pixels, int top, int height) {
    RECT c{};
    GetClientRect(w, &c);
    // Used both as the area to scroll and as the clip, so nothing outside the band moves or is
    // drawn over.
    const RECT band{c.left, top, c.right, top + height};
    gdi::Object<HRGN> update(CreateRectRgn(0, 0, 0, 0));
    ScrollWindowEx(w, 0, -pixels, &band, &band, update, nullptr, 0);
    // The strip the move leaves empty. With a band from 17 to 187, pixels = 17 gives 170 to 187
    // and pixels = -17 gives 17 to 34. The max and min keep it inside the band when the distance
    // exceeds the height.
    const RECT strip = pixels > 0 ? RECT{c.left, std::max<LONG>(top, band.bottom - pixels), c.right, band.bottom}
                                  : RECT{c.left, top, c.right, std::min<LONG>(band.bottom, top - pixels)};
    gdi::Object<HRGN> uncovered(CreateRectRgnIndirect(&strip));
    // Takes the expected strip out of the region ScrollWindowEx reported. What remains could not
    // be filled by the move, for instance because another window covered its source.
    if (CombineRgn(update, update, uncovered, RGN_DIFF) == NULLREGION) return true;
    InvalidateRgn(w, update, FALSE);
    return false;
}

bool textOut(HDC dc, int row, int col, std::string_view text) {
    const std::wstring s = wideFromAnsi(text);
    // GDI takes x before y, so the column goes first. The length is that of the converted text.
    return TextOutW(dc, col, row, s.c_str(), static_cast<int>(s.size())) != 0;
}

namespace {

std::wstring textArg(const Frame& f, int i) { return wideFromAnsi(textOr(f, i)); }

// TEXTOUT(hDC, nRow, nCol, cText)
Value fnTextOut(Frame& f) { return Value::logical(textOut(dcArg(f, 1), intArg(f, 2), intArg(f, 3), textOr(f, 4))); }

// EXTTEXTOUT(hDC, nRow, nCol, aRect, cText, nOptions)
Value fnExtTextOut(Frame& f) {
    std::wstring s = textArg(f, 5);
    RECT r{};
    bool hasRect = rectFromArray(f.arg(4), r);
    // The default applies only when the sixth argument is absent; an explicit 0 switches both
    // options off.
    UINT options = f.count() >= 6 ? static_cast<UINT>(intArg(f, 6)) : ETO_OPAQUE | ETO_CLIPPED;
    return Value::logical(ExtTextOutW(dcArg(f, 1), intArg(f, 3), intArg(f, 2), options, hasRect ? &r : nullptr, s.c_str(),
                                      static_cast<UINT>(s.size()), nullptr) != 0);
}

constexpr UINT kSingleCentred = DT_SINGLELINE | DT_VCENTER;

RECT textRect(const Frame& f) {
    // The starting rectangle, 14 high and without width, serves when the third argument supplies
    // none.
    RECT r{0, 0, 0, 14};
    rectFromArray(f.arg(3), r);
    return r;
}

UINT formatArg(const Frame& f) { return f.arg(4).isNumber() ? static_cast<UINT>(intArg(f, 4)) : kSingleCentred; }

// DRAWTEXT(hDC, cText, aRect, nFormat): the text's height.
Value fnDrawText(Frame& f) {
    if (f.count() < 2) return Value::integer(0);
    std::wstring s = textArg(f, 2);
    RECT r = textRect(f);
    return Value::integer(DrawTextW(dcArg(f, 1), s.c_str(), static_cast<int>(s.size()), &r, formatArg(f)));
}

// DRAWTEXTEX: the same on a copy with room for an ellipsis.
Value fnDrawTextEx(Frame& f) {
    if (f.count() < 2) return Value::integer(0);
    std::wstring s = textArg(f, 2);
    std::vector<wchar_t> copy(s.begin(), s.end());
    // DrawTextExW may add up to four characters when the format has DT_MODIFYSTRING, so four
    // places and a terminator are kept: three characters get a buffer of eight. The length passed
    // is still that of the text itself.
    copy.resize(s.size() + 5, L'\0');
    RECT r = textRect(f);
    return Value::integer(DrawTextExW(dcArg(f, 1), copy.data(), static_cast<int>(s.size()), &r, formatArg(f), nullptr));
}

Value fnSetTextAlign(Frame& f) { return Value::integer(SetTextAlign(dcArg(f, 1), static_cast<UINT>(intArg(f, 2)))); }
Value fnGetTextAlign(Frame& f) { return Value::integer(GetTextAlign(dcArg(f, 1))); }

int rowHeight(HWND w, HDC given, HFONT font) {
    gdi::DeviceContext dc = contextFor(w, given);
    return metricsOf(dc, font).tmHeight + 1;
}

// NWROWS(hWnd, hDC, hFont): whole rows in the client area.
Value fnNWRows(Frame& f) {
    RECT c{};
    GetClientRect(toHwnd(f.arg(1)), &c);
    // The division drops a partial last row: 200 pixels at 17 a row give 11. The whole client area
    // counts, with no top row set aside as in scrollBrowseRows.
    return Value::integer((c.bottom - c.top) / rowHeight(toHwnd(f.arg(1)), dcArg(f, 2), handleArg<HFONT>(f, 3)));
}

// NWROW(hWnd, hDC, nY, hFont): the row under pixel row nY.
Value fnNWRow(Frame& f) {
    // Rows count from 0 at the top edge: with rows of 17, pixel 40 lies in row 40 / 17 = 2.
    return Value::integer(intArg(f, 3) / rowHeight(toHwnd(f.arg(1)), dcArg(f, 2), handleArg<HFONT>(f, 4)));
}

// Gives the plain font height, without the extra pixel that browse rows have.
Value fnNWndChrHeight(Frame& f) {
    gdi::WindowContext dc(toHwnd(f.arg(1)));
    return Value::integer(metricsOf(dc, handleArg<HFONT>(f, 2)).tmHeight);
}

// Text row and column in pixels, by the metrics of the font the context holds.
POINT cellPosition(HDC dc, int row, int col) {
    TEXTMETRICW tm = metricsOf(dc, nullptr);
    // With an average width of 7 and a height of 16, row 2 and column 10 land at x = 70, y = 32.
    return POINT{col * tm.tmAveCharWidth, row * tm.tmHeight};
}

// WSAY(hWnd, hDC, nRow, nCol, cText, nClrText, nClrPane, hFont, lPixel, lTransparent, nAlign)
Value fnWSay(Frame& f) {
    SayLook look;
    look.ink = colourOr(f, 6, RGB(0, 0, 0));
    look.pane = colourOr(f, 7, RGB(255, 255, 255));
    look.font = handleArg<HFONT>(f, 8);
    look.pixels = rt::lib::boolOr(f, 9, false);
    look.transparent = rt::lib::boolOr(f, 10, false);
    // The alignment stays empty unless a number is given, which tells say to leave the context's
    // own alignment alone.
    if (f.arg(11).isNumber()) look.align = static_cast<UINT>(intArg(f, 11));
    say(toHwnd(f.arg(1)), dcArg(f, 2), intArg(f, 3), intArg(f, 4), textOr(f, 5), look);
    return Value();
}

// WSAYRECT(hWnd, hDC, nRow, nCol, cText, nClrText, nClrPane, nWidth): an opaque line nWidth wide.
Value fnWSayRect(Frame& f) {
    sayInLine(toHwnd(f.arg(1)), dcArg(f, 2), intArg(f, 3), intArg(f, 4), textOr(f, 5), colourOr(f, 6, RGB(0, 0, 0)),
              colourOr(f, 7, RGB(255, 255, 255)), intArg(f, 8));
    return Value();
}

Value fnBrowseScroll(Frame& f) {
    scrollBrowseRows(toHwnd(f.arg(1)), intArg(f, 2), handleArg<HFONT>(f, 3));
    return Value();
}

// XBRWSCROLLROW(hWnd, nPixels, nTop, nHeight): up by nPixels within that band.
Value fnXBrwScrollRow(Frame& f) {
    scrollRowBand(toHwnd(f.arg(1)), intArg(f, 2), intArg(f, 3), intArg(f, 4));
    return Value();
}

}  // namespace

void say(HWND w, HDC given, int row, int col, std::string_view text, const SayLook& look) {
    gdi::DeviceContext dc = contextFor(w, given);
    // The position is worked out before look.font is selected, so rows and columns follow the font
    // the context already held, not the one being drawn with.
    POINT at = look.pixels ? POINT{col, row} : cellPosition(dc, row, col);
    gdi::Selection font(dc, look.font);
    COLORREF ink = SetTextColor(dc, look.ink);
    COLORREF pane = SetBkColor(dc, look.pane);
    int mode = SetBkMode(dc, look.transparent ? TRANSPARENT : OPAQUE);
    // GDI_ERROR also stands for "not changed", so the restoring step below is skipped both when no
    // alignment was asked for and when setting it failed.
    UINT align = look.align ? SetTextAlign(dc, *look.align) : GDI_ERROR;
    std::wstring s = wideFromAnsi(text);
    TextOutW(dc, at.x, at.y, s.c_str(), static_cast<int>(s.size()));
    if (align != GDI_ERROR) SetTextAlign(dc, align);
    SetBkMode(dc, mode);
    SetBkColor(dc, pane);
    SetTextColor(dc, ink);
}

void sayInLine(HWND w, HDC given, int row, int col, std::string_view text, COLORREF ink, COLORREF pane, int width) {
    gdi::DeviceContext dc = contextFor(w, given);
    POINT at = cellPosition(dc, row, col);
    // The rectangle is width pixels wide and one text line high. Drawn opaque and clipped, it
    // covers what was there before and cuts off longer text.
    RECT r{at.x, at.y, at.x + width, at.y + metricsOf(dc, nullptr).tmHeight};
    COLORREF oldInk = SetTextColor(dc, ink);
    COLORREF oldPane = SetBkColor(dc, pane);
    std::wstring s = wideFromAnsi(text);
    ExtTextOutW(dc, at.x, at.y, ETO_OPAQUE | ETO_CLIPPED, &r, s.c_str(), static_cast<UINT>(s.size()), nullptr);
    SetBkColor(dc, oldPane);
    SetTextColor(dc, oldInk);
}

void registerTextFunctions() {
    // Some entries share a body: WBRWSCROLL with TCBRWSCROLL, and NWROW with NTCWROW, so a change
    // to one reaches both names. Being static, the table outlives this call.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TEXTOUT", fnTextOut}, {"EXTTEXTOUT", fnExtTextOut}, {"DRAWTEXT", fnDrawText}, {"DRAWTEXTEX", fnDrawTextEx},
        {"SETTEXTALIGN", fnSetTextAlign}, {"GETTEXTALIGN", fnGetTextAlign}, {"NWROWS", fnNWRows}, {"NWROW", fnNWRow},
        {"NWNDCHRHEIGHT", fnNWndChrHeight}, {"WSAY", fnWSay}, {"WSAYRECT", fnWSayRect}, {"WBRWSCROLL", fnBrowseScroll},
        {"TCBRWSCROLL", fnBrowseScroll}, {"XBRWSCROLLROW", fnXBrwScrollRow}, {"NTCWROW", fnNWRow},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
