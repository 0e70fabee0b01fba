// The data grid's cells callable by name: TSDRAWCELL draws one cell (data, header, footer or
// super header) straight into the grid's device context; SBGETHEIGHT and SBMPHEIGHT measure.
//
// Every call makes its own pens and brushes and deletes them before it returns, whatever
// path it takes; cellRendererLiveObjects() counts them so tests can see none is left.
#include "grid/cellrender.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "grid/rowgeometry.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "grid/gridlib.h"

namespace win::grid {

namespace {
namespace cellrender_local {

using rt::Frame;
using rt::Value;
using namespace win::args;

std::atomic<int> liveObjects{0};

// A pen or brush of the renderer: deleted at scope exit and counted while it lives.
template <class H>
class Counted {
public:
    explicit Counted(H h) : obj_(h) {
        if (h) ++liveObjects;
    }
    ~Counted() {
        if (obj_) --liveObjects;
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    operator H() const { return obj_; }

private:
    win::gdi::Object<H> obj_;
};

void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
    Counted<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

// Filled one pixel line at a time from the top: (height - 1) lines after the first.
void fillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
    const int height = r.bottom - r.top;
    for (int i = 0; i < height; ++i)
        fillSolid(dc, RECT{r.left, r.top + i, r.right, r.top + i + 1}, gradientColour(top, bottom, height, i));
}

// A colour argument that may be absent (nil: none).
COLORREF colourAt(const Frame& f, int i) { return colourOr(f, i, RGB(0, 0, 0)); }

void frame(HDC dc, RECT r, COLORREF colour) {
    Counted<HBRUSH> brush(CreateSolidBrush(colour));
    FrameRect(dc, &r, brush);
}

// The 16 x 16 check box of a logical cell; `box` is its top-left corner.
void drawCheckBox(HDC dc, POINT box, bool ticked) {
    const int l = box.x, t = box.y;
    fillSolid(dc, RECT{l - 1, t - 1, l + 17, t + 17}, RGB(192, 192, 192));
    frame(dc, RECT{l - 1, t - 1, l + 17, t + 17}, RGB(0, 0, 0));
    fillSolid(dc, RECT{l + 1, t + 1, l + 15, t + 15}, RGB(255, 255, 255));
    frame(dc, RECT{l, t, l + 16, t + 16}, RGB(128, 128, 128));
    frame(dc, RECT{l + 1, t + 1, l + 15, t + 15}, RGB(0, 0, 0));
    frame(dc, RECT{l + 2, t + 2, l + 14, t + 14}, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (!ticked) return;
    Counted<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    win::gdi::Selection sel(dc, pen);
    for (int k = 0; k < 3; ++k) {
        MoveToEx(dc, l + 11, t + 5 + k, nullptr);
        LineTo(dc, l + 7, t + 9 + k);
        LineTo(dc, l + 5, t + 7 + k);
    }
}

POINT checkBoxCorner(const RECT& c, int align) {
    const int top = (c.bottom - c.top + 1) / 2 + c.top - 8;
    if (align == 1) return {(c.right - c.left + 1) / 2 + c.left - 8, top};
    if (align == 2) return {c.right - 16, top};
    return {c.left, top};
}

// Text drawn transparently; 3D text three times (light, shadow, then the text colour).
void drawText(HDC dc, const std::string& text, RECT r, UINT flags, const Frame& f) {
    std::wstring s = win::wideFromAnsi(text);
    SetBkMode(dc, TRANSPARENT);
    auto out = [&](int dx, COLORREF colour) {
        RECT at = r;
        OffsetRect(&at, dx, dx);
        SetTextColor(dc, colour);
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &at, flags);
    };
    const COLORREF ink = GetTextColor(dc);
    if (f.arg(27).isLogical()) {
        const bool raised = f.arg(27).asLogical();
        out(-1, raised ? colourAt(f, 28) : colourAt(f, 29));
        out(1, raised ? colourAt(f, 29) : colourAt(f, 28));
    }
    out(0, ink);
}

// Every pixel of `key` within r becomes `pane`, through a copy of the area.
void replaceKeyColour(HDC dc, const RECT& r, COLORREF key, COLORREF pane) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(dc);
    win::gdi::Bitmap copy(CreateCompatibleBitmap(dc, w, h));
    win::gdi::Selection sel(mem, copy);
    BitBlt(mem, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
    win::bitmaps::recolour(mem, RECT{0, 0, w, h}, key, pane);
    BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
}

struct Cell {
    RECT box;       // the cell as the lines frame it
    RECT content;   // where text and pictures go
    CellKind kind;
    int rowHeight;
    bool look3D;
};

void drawPicture(HDC dc, const Frame& f, const Cell& c, COLORREF entryPane) {
    HBITMAP bmp = win::toHandle<HBITMAP>(f.arg(6));
    if (!bmp) return;
    const SIZE size = win::bitmaps::sizeOf(bmp);
    const RECT& r = c.content;
    const int cw = r.right - r.left, ch = r.bottom - r.top, align = intArg(f, 7);
    int x = r.left, y = (ch + 1) / 2 + r.top - size.cy / 2 - 1;
    if (rt::lib::boolOr(f, 20, false)) {
        if (c.look3D) win::bitmaps::blt(dc, bmp, r.left - 1, r.top + 1, cw + 1, c.rowHeight - 1, SRCCOPY);
        else win::bitmaps::blt(dc, bmp, c.box.left, r.top, cw + 3, c.rowHeight - 1, SRCCOPY);
        x = c.look3D ? r.left - 1 : c.box.left;
        y = c.look3D ? r.top + 1 : r.top;
    } else {
        if (align == 1) x = (cw + 1) / 2 + r.left - size.cx / 2 - 1;
        else if (align == 2) x = r.right - size.cx - 1;
        win::bitmaps::blt(dc, bmp, x, y, 0, 0, SRCCOPY);
    }
    if (intArg(f, 11) != 1) return;
    const COLORREF key = GetPixel(dc, x + 1, y + 1);
    if (key != CLR_INVALID && key != entryPane) replaceKeyColour(dc, r, key, GetBkColor(dc));
}

// The frame of a cell: left (bottom to top), top, bottom, right (bottom to above the top).
void drawLines(HDC dc, const Cell& c, int style, HPEN linePen, HPEN lightPen) {
    if (style == 5) {
        RECT focus{c.box.left + 1, c.box.top + 1, c.box.right + 2, c.box.bottom + 2};
        DrawFocusRect(dc, &focus);
        return;
    }
    RECT r = c.content;
    if (c.look3D) r = RECT{c.box.left, r.top - 1, r.right + 1, r.bottom - (c.kind == CellKind::SuperHeader ? 2 : 1)};
    else r = RECT{r.left - 3, r.top - 1, r.right + 1, r.bottom - 1};
    const bool styled = c.kind == CellKind::Data || (c.look3D && c.kind == CellKind::Footer);
    const bool noSides = styled && style == 3, noEnds = styled && style == 2;
    HGDIOBJ none = GetStockObject(NULL_PEN);
    HGDIOBJ first = c.look3D ? static_cast<HGDIOBJ>(lightPen) : static_cast<HGDIOBJ>(linePen);
    win::gdi::Selection sel(dc, noSides ? none : first);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.left, r.top);
    sel.select(noEnds ? none : first);
    LineTo(dc, r.right, r.top);
    sel.select(noEnds ? none : linePen);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.right, r.bottom);
    sel.select(noSides ? none : linePen);
    LineTo(dc, r.right, r.top - 1);
}

// TSDRAWCELL(hWnd, hDC, nRow, nLeft, nWidth, uData, nAlign, nClrFore, nClrBack, hFont, nBitmap,
// nHeightRow, l3DLook, nLineStyle, nClrLine, nKind, nHeightHead, nHeightFoot, nHeightSuper,
// lAdjBmp, lMultiLine, nVAlign, nTextKind, nClrTo, lGradient, hBrush, l3DText, nClrLight,
// nClrShadow)
Value fnTsDrawCell(Frame& f) {
    HWND w = win::toHwnd(f.arg(1));
    win::gdi::DeviceContext dc = win::contextFor(w, dcArg(f, 2));
    Counted<HPEN> linePen(CreatePen(PS_SOLID, 1, colourAt(f, 15)));
    Counted<HPEN> lightPen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    const COLORREF entryPane = GetBkColor(dc);
    win::gdi::Selection font(dc, win::toHandle<HFONT>(f.arg(10)));
    RECT client{};
    GetClientRect(w, &client);
    const COLORREF oldInk = SetTextColor(dc, colourAt(f, 8)), oldPane = SetBkColor(dc, colourAt(f, 9));
    const int oldMode = GetBkMode(dc);

    const RowHeights h{intArg(f, 12), intArg(f, 17), intArg(f, 18), intArg(f, 19)};
    const CellKind kind = static_cast<CellKind>(std::clamp(intArg(f, 16), 0, 3));
    const int rowHeight = intArg(f, 12), x = intArg(f, 4), width = intArg(f, 5), style = intArg(f, 14);
    const int top = cellTop(kind, intArg(f, 3), client.bottom, rowHeight, h);
    if (top + rowHeight <= client.bottom && x <= client.right) {
        const bool look3D = rt::lib::boolOr(f, 13, false);
        const int bottom = top + (kind == CellKind::Header ? h.head : kind == CellKind::SuperHeader ? h.super : rowHeight);
        const int right = width < 0 || x + width > client.right ? client.right : x + width;
        RECT fill{x, top, right, bottom};
        const bool narrowFill = look3D && ((kind == CellKind::Header && h.super == 0) || kind == CellKind::SuperHeader);
        fill.right += narrowFill ? 1 : 2;
        const bool headerRow = kind == CellKind::Header || kind == CellKind::SuperHeader;
        if (!headerRow && (style == 0 || style == 2 || style == 5)) ++fill.bottom;
        if (rt::lib::boolOr(f, 25, false)) fillGradient(dc, fill, colourAt(f, 9), colourAt(f, 24));
        else if (HBRUSH brush = win::toHandle<HBRUSH>(f.arg(26))) FillRect(dc, &fill, brush);
        else ExtTextOutW(dc, fill.left, fill.top, ETO_OPAQUE, &fill, L"", 0, nullptr);

        const int contentKind = f.arg(11).isLogical() ? (f.arg(11).asLogical() ? 1 : 0) : intArg(f, 11);
        const int align = intArg(f, 7);
        RECT content{x + (contentKind == 0 && align == 0 ? 4 : 2), top, right - 2, bottom};
        if (style == 5 && kind == CellKind::Data) --content.bottom;
        const Cell cell{RECT{x, top, right, bottom}, content, kind, rowHeight, look3D};
        if (contentKind != 0) {
            drawPicture(dc, f, cell, entryPane);
        } else {
            const int textKind = intArg(f, 23);
            const std::string text = rt::lib::textOr(f, 6);
            if (textKind == 3 || textKind == 4) {
                drawCheckBox(dc, checkBoxCorner(content, align), textKind == 3);
            } else {
                RECT r = content;
                if (textKind == 1) {
                    r.right += 4 * static_cast<int>(text.size());
                    r.bottom += 8;
                }
                const int vAlign = intArg(f, 22);
                UINT flags = static_cast<UINT>(align) | DT_NOPREFIX;
                flags |= vAlign == 0 ? DT_TOP : vAlign == 2 ? DT_BOTTOM : DT_VCENTER;
                if (!(rt::lib::boolOr(f, 21, false) && (vAlign == 0 || vAlign == 1))) flags |= DT_SINGLELINE;
                drawText(dc, text, r, flags, f);
            }
        }
        if (style != 0 && width != -2) drawLines(dc, cell, style, linePen, lightPen);
    }
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldPane);
    SetTextColor(dc, oldInk);
    return Value();
}

// SBGETHEIGHT(hWnd, hFont, nMode): 0 the character height, 1 the average character width,
// 2 or more the window's height plus 1.
Value fnSbGetHeight(Frame& f) {
    return Value::integer(textMeasure(win::toHwnd(f.arg(1)), win::toHandle<HFONT>(f.arg(2)), intArg(f, 3)));
}

// SBMPHEIGHT(hBitmap)
Value fnSbmpHeight(Frame& f) { return Value::integer(pictureHeight(win::toHandle<HBITMAP>(f.arg(1)))); }

}  // namespace cellrender_local
}  // namespace

int textMeasure(HWND w, HFONT font, int mode) {
    if (mode >= 2) {
        RECT r{};
        GetWindowRect(w, &r);
        return r.bottom - r.top + 1;
    }
    win::gdi::WindowContext dc(w);
    const TEXTMETRICW tm = win::metricsOf(dc, font);
    return mode == 1 ? tm.tmAveCharWidth : tm.tmHeight;
}

int pictureHeight(HBITMAP bmp) { return bmp ? win::bitmaps::sizeOf(bmp).cy : 0; }

int cellRendererLiveObjects() { return cellrender_local::liveObjects.load(); }

}  // namespace win::grid

namespace win {

void registerGridCellFunctions() {
    using namespace grid;
    using namespace cellrender_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TSDRAWCELL", fnTsDrawCell}, {"SBGETHEIGHT", fnSbGetHeight}, {"SBMPHEIGHT", fnSbmpHeight},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
