// List items and browse cells callable by name: owner-drawn list and combo items, the cells of
// the column browse and the screen rectangles of browse cells (row height = font height + 1).
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/drawwatch.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// Item n (1-based) of an array argument; nil outside it.
Value itemOf(const Value& array, int64_t n) {
    // The lower bound has to hold before n - 1 is cast, since 0 would turn into a huge index. Of
    // three items, n = 3 reads items[2]. A value that is no array has a null arr() and gives nil
    // as well.
    const rt::ArrayData* a = array.arr();
    return a && n >= 1 && static_cast<size_t>(n) <= a->size() ? a->items[static_cast<size_t>(n - 1)] : Value();
}

Value fnLbxMeasure(Frame& f) {
    measureListItem(structArg<MEASUREITEMSTRUCT>(f, 1), intArg(f, 2));
    return Value::logical(true);
}

// Decides whether a focus-only action draws in drawListItem. Combo items do; for other controls
// the sixth character of the parent's class name decides, and only a '0' there answers false. A
// failed class lookup leaves the zeroed buffer empty, its length is below 6 and the answer is
// true.
bool focusOnlyToggles(const DRAWITEMSTRUCT& dis) {
    if (dis.CtlType == ODT_COMBOBOX) return true;
    wchar_t cls[16] = {};
    GetClassNameW(GetParent(dis.hwndItem), cls, 16);
    return lstrlenW(cls) < 6 || cls[5] != L'0';
}

void paintListItem(const DRAWITEMSTRUCT& dis, const ListItemLook& look) {
    HDC dc = dis.hDC;
    const RECT& r = dis.rcItem;
    const bool focused = dis.itemState & ODS_FOCUS, selected = dis.itemState & ODS_SELECTED;
    if (focused) DrawFocusRect(dc, &r);
    COLORREF ink = GetTextColor(dc), pane = GetBkColor(dc);
    if (selected) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    // itemID counts from 0, the arrays and the block from 1: itemID 0 reads item 1.
    const int64_t n = static_cast<int64_t>(dis.itemID) + 1;
    const Value text = itemOf(look.items, n);
    std::wstring s = wideFromAnsi(text.isString() ? text.str() : std::string());
    TEXTMETRICW tm = metricsOf(dc, nullptr);
    // Centres the text line: in an item 20 high with a font 16 high it starts 2 pixels below the
    // top.
    const int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
    // ETO_OPAQUE refills the whole item with the background colour, even for an empty text, so the
    // picture and the closing focus rectangle must come after it or they would be wiped.
    ExtTextOutW(dc, r.left + look.pictureWidth + 3, y, ETO_OPAQUE | ETO_CLIPPED, &r, s.c_str(), static_cast<UINT>(s.size()), nullptr);
    // A block maps the item number to a picture number; without one, item n takes picture n.
    const Value m = look.pictureOf.isBlock() ? rt::runtime().evalBlock(look.pictureOf, {Value::integer(n)}) : Value::integer(n);
    if (HBITMAP bmp = toHandle<HBITMAP>(itemOf(look.pictures, m.asInt64()))) bitmaps::drawMasked(dc, bmp, r.left, r.top);
    // The context came with the draw message, so its colours go back as they were found.
    SetTextColor(dc, ink);
    SetBkColor(dc, pane);
    if (focused) DrawFocusRect(dc, &r);
}

// LBXDRAWITEM(pDrawItem, aBitmaps, aItems, nBmpWidth, bBitmap): indexes outside the arrays
// draw no text or no picture.
Value fnLbxDrawItem(Frame& f) {
    return Value::logical(drawListItem(structArg<DRAWITEMSTRUCT>(f, 1), ListItemLook{f.arg(2), f.arg(3), intArg(f, 4), f.arg(5)}));
}

// The lines of a cell by style: 1 black, 2 button shadow, 3 raised (bottom one pixel higher),
// 4 dotted.
void cellLines(HDC dc, RECT r, int style, bool atLeftEdge) {
    if (style == 0) return;
    // Outside the raised style, a cell away from the client's left edge starts its lines one pixel
    // further left. r is a copy, so the caller's cell keeps its size.
    if (style != 3 && !atLeftEdge) --r.left;
    // A RECT's right and bottom lie just outside it: for a cell from 10 to 60 the last column is
    // 59.
    const int right = r.right - 1, bottom = r.bottom - 1;
    if (style == 4) {
        gdi::Bitmap pattern(bitmaps::newCheckerPattern());
        gdi::Brush brush(CreatePatternBrush(pattern));
        // FrameRect takes the outer edges itself, hence r and not right and bottom.
        FrameRect(dc, &r, brush);
    } else if (style == 3) {
        paint::frameLines(dc, r.left, r.top, right, bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    } else {
        // Any style other than 0, 1, 3 and 4 ends up here with the shadow colour, not just 2.
        const COLORREF c = style == 1 ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW);
        paint::frameLines(dc, r.left, r.top, right, bottom, c, c);
    }
}

// First of the two colours of the header's frame. Style 0 falls through to the highlight, so a
// header is framed even when its cells have no lines.
COLORREF firstPen(int style) {
    if (style == 1) return RGB(0, 0, 0);
    if (style == 2) return GetSysColor(COLOR_BTNSHADOW);
    return GetSysColor(COLOR_BTNHIGHLIGHT);
}

// TCDRAWCELL(hWnd, hDC, nRow, nLeft, nWidth, cText | hBitmap, nAlign, nClrText, nClrPane, hFont,
// lBitmap, , nLineStyle): one cell of the column browse; row 0 is the header.
Value fnTcDrawCell(Frame& f) {
    ColumnCell cell{.window = toHwnd(f.arg(1)),
                    .dc = dcArg(f, 2),
                    .row = intArg(f, 3),
                    .left = intArg(f, 4),
                    .width = intArg(f, 5),
                    .value = f.arg(6),
                    .align = static_cast<UINT>(intArg(f, 7)),
                    .font = toHandle<HFONT>(f.arg(10)),
                    .bitmap = rt::lib::boolOr(f, 11, false),
                    .lineStyle = intArg(f, 13)};
    // A colour that is not a number stays unset, and drawColumnCell then falls back to black text
    // on white.
    if (f.arg(8).isNumber()) cell.ink = colourArg(f, 8);
    if (f.arg(9).isNumber()) cell.pane = colourArg(f, 9);
    drawColumnCell(cell);
    return Value();
}

// Must stay equal to the row height drawColumnCell works out (a 16 pixel font gives 17), or the
// rectangles answered here drift away from the painted cells, further with each row.
int browseRowHeight(HWND w, HFONT font) {
    gdi::WindowContext dc(w);
    return metricsOf(dc, font).tmHeight + 1;
}

// A client rectangle of a window in screen coordinates, as {top, left, bottom, right}.
Value onScreen(HWND w, RECT r) {
    // The count of 2 converts the RECT as two points, top left and bottom right.
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return rectArray(r);
}

// ATCBRWPOSRECT(hWnd, nRow, nLeft, nWidth, hFont)
Value fnTcBrwPosRect(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    const int h = browseRowHeight(w, toHandle<HFONT>(f.arg(5)));
    RECT c{};
    GetClientRect(w, &c);
    const int top = intArg(f, 2) * h;
    // The right edge stops 18 pixels short of the client's: left 50 and width 300 in a client 320
    // wide give 302, not 350. With rows of 17, row 2 spans 34 to 51.
    return onScreen(w, RECT{intArg(f, 3), top, std::min<int>(intArg(f, 3) + intArg(f, 4), c.right - 18), top + h});
}

// ABRWPOSRECT(hWnd, nRow, aColSizes, nFirstCol, nCol, hFont)
Value fnBrwPosRect(Frame& f) {
    const rt::ArrayData* sizes = f.arg(3).arr();
    const int col = intArg(f, 5);
    if (!sizes || col < 1 || static_cast<size_t>(col) > sizes->size()) return Value();
    HWND w = toHwnd(f.arg(1));
    const int h = browseRowHeight(w, toHandle<HFONT>(f.arg(6)));
    RECT c{};
    GetClientRect(w, &c);
    int left = 0;
    // Adds up the widths from the first shown column to the one before col. Sizes {40, 60, 80}
    // with first column 2 and col 3 give left = 60. A first column below 1 counts as 1.
    for (int i = std::max(1, intArg(f, 4)); i < col; ++i) left += static_cast<int>(sizes->items[static_cast<size_t>(i - 1)].asInt64());
    // The last column runs to the client's edge whatever its stored width; the 18 pixel limit
    // below still applies.
    int right = static_cast<size_t>(col) == sizes->size() ? c.right : left + static_cast<int>(sizes->items[static_cast<size_t>(col - 1)].asInt64());
    const int top = intArg(f, 2) * h;
    return onScreen(w, RECT{left, top, std::min<int>(right, c.right - 18), top + h});
}

}  // namespace

void drawColumnCell(const ColumnCell& given) {
    DrawWatch<ColumnCell>::seen(given);
    HWND w = given.window;
    gdi::DeviceContext dc = contextFor(w, given.dc);
    // The font has to be selected before the metrics are read, because the row height comes from
    // it.
    gdi::Selection font(dc, given.font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int rowHeight = tm.tmHeight + 1, row = given.row, left = given.left, width = given.width;
    RECT c{};
    GetClientRect(w, &c);
    RECT cell{left, row * rowHeight, 0, row * rowHeight + rowHeight};
    // A row that does not fit whole is not drawn: with rows of 17 in a client 100 high, row 5
    // would span 85 to 102. Leaving here is before the colours change, so nothing needs restoring.
    if (cell.top < c.top || cell.bottom > c.bottom || left < c.left || left >= c.right) return;
    // Width -1, or one passing the client's edge, stretches the cell to that edge; 2 pixels are
    // added either way. In a client 200 wide, left 10 and width 50 end at 62, left 180 and width
    // 50 at 202.
    cell.right = (width != -1 && left + width <= c.right ? left + width : c.right) + 2;
    const COLORREF ink = given.ink.value_or(RGB(0, 0, 0)), pane = given.pane.value_or(RGB(255, 255, 255));
    COLORREF oldInk = SetTextColor(dc, ink), oldPane = SetBkColor(dc, pane);
    // An empty text with ETO_OPAQUE serves as a plain fill of the cell in the pane colour.
    ExtTextOutW(dc, cell.left, cell.top + 1, ETO_OPAQUE, &cell, L"", 0, nullptr);
    RECT inner{cell.left + 2, cell.top, cell.right - 4, cell.bottom};
    if (given.bitmap) {
        paint::fill(dc, inner, pane);
        bitmaps::drawMasked(dc, toHandle<HBITMAP>(given.value), inner.left, inner.top);
    } else {
        if (row > 0) OffsetRect(&inner, 0, 1);
        std::wstring s = wideFromAnsi(given.value.isString() ? given.value.str() : std::string());
        // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an & in the
        // data as it is.
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &inner, given.align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    const int style = given.lineStyle;
    cellLines(dc, cell, style, cell.left == c.left);
    if (row == 0) {
        // The header's frame goes over the lines cellLines has just drawn, with a second shadow
        // line inside its bottom and right edges.
        paint::frameLines(dc, cell.left, cell.top, cell.right - 1, cell.bottom - 1, firstPen(style), RGB(0, 0, 0));
        paint::line(dc, cell.left + 1, cell.bottom - 2, cell.right - 1, cell.bottom - 2, GetSysColor(COLOR_BTNSHADOW));
        paint::line(dc, cell.right - 2, cell.top + 1, cell.right - 2, cell.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
    }
    SetBkColor(dc, oldPane);
    SetTextColor(dc, oldInk);
}

void measureListItem(MEASUREITEMSTRUCT* mis, int height) {
    if (mis) mis->itemHeight = static_cast<UINT>(height);
}

bool drawListItem(const DRAWITEMSTRUCT* dis, const ListItemLook& look) {
    if (!dis) return false;
    // Windows sends item -1 for an empty list that has the focus: there is no item to read, only
    // the rectangle to draw.
    if (dis->itemID == static_cast<UINT>(-1)) {
        DrawFocusRect(dis->hDC, &dis->rcItem);
    } else if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        paintListItem(*dis, look);
    } else if ((dis->itemAction & ODA_FOCUS) && focusOnlyToggles(*dis)) {
        // DrawFocusRect inverts pixels, so the same call shows the rectangle when focus arrives
        // and removes it when focus leaves. A full repaint must not come through here too, as
        // paintListItem draws its own.
        DrawFocusRect(dis->hDC, &dis->rcItem);
    }
    return true;
}

void registerCellPaintFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LBXMEASURE", fnLbxMeasure}, {"LBXDRAWITEM", fnLbxDrawItem}, {"TCDRAWCELL", fnTcDrawCell},
        {"ATCBRWPOSRECT", fnTcBrwPosRect}, {"ABRWPOSRECT", fnBrwPosRect},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
