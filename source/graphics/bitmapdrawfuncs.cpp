// Bitmap drawing callable by name: plain, stretched, masked, grey, transparent and
// alpha-blended copies, resizing, a window's pixels as a bitmap, and the classic face of a
// bitmap button. Positions are signed: a picture may start left of or above the target.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/palettelist.h"
#include "source/base/restrack.h"
#include "source/data/browsehooks.h"
#include "source/winapi/bitmapdraw.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::boolOr;
using namespace args;

namespace {


// DRAWBITMAP(hDC, hBitmap, nRow, nCol, nWidth, nHeight, nRop)
Value fnDrawBitmap(Frame& f) {
    DWORD rop = intArg(f, 7) ? static_cast<DWORD>(f.arg(7).asInt64()) : SRCCOPY;
    bitmaps::blt(dcArg(f, 1), handleArg<HBITMAP>(f, 2), intArg(f, 4), intArg(f, 3), intArg(f, 5), intArg(f, 6), rop);
    return Value();
}

// DRAWMASKED(hDC, hBitmap, nRow, nCol)
Value fnDrawMasked(Frame& f) {
    bitmaps::drawMasked(dcArg(f, 1), handleArg<HBITMAP>(f, 2), intArg(f, 4), intArg(f, 3));
    return Value();
}

Value fnDrawGray(Frame& f) {
    bitmaps::drawGray(dcArg(f, 1), handleArg<HBITMAP>(f, 2), intArg(f, 4), intArg(f, 3));
    return Value();
}

// TRANSBMP(hBitmap, nBmpWidth, nBmpHeight, nClrTransparent, hDC, nX, nY, nWidth, nHeight)
Value fnTransBmp(Frame& f) {
    bitmaps::drawTransparent(dcArg(f, 5), handleArg<HBITMAP>(f, 1), SIZE{intArg(f, 2), intArg(f, 3)}, colourArg(f, 4), intArg(f, 6),
                             intArg(f, 7), intArg(f, 8), intArg(f, 9));
    return Value();
}

}  // namespace

void palBitmapDraw(HDC dc, int row, int col, HBITMAP bmp, HPALETTE palette, SIZE stretch, DWORD rop, bool transparent,
                   COLORREF back) {
    if (!dc || !bmp) return;
    SIZE size = bitmaps::sizeOf(bmp);
    // Realized as background unless the palette list made it the foreground one.
    const bool background = !paletteIsForeground(reinterpret_cast<uint64_t>(palette));
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, background ? TRUE : FALSE) : nullptr;
    if (palette) RealizePalette(dc);
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dc);
    gdi::Selection sel(mem, bmp);
    if (!stretch.cx || !stretch.cy || (stretch.cx == size.cx && stretch.cy == size.cy)) {
        COLORREF key = GetPixel(mem, 0, 0);
        if (transparent && back != key) bitmaps::recolour(mem, RECT{0, 0, size.cx, size.cy}, key, back);
        BitBlt(dc, col, row, size.cx, size.cy, mem, 0, 0, rop ? rop : SRCCOPY);
    } else {
        int mode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, col, row, stretch.cx, stretch.cy, mem, 0, 0, size.cx, size.cy, SRCCOPY);
        SetStretchBltMode(dc, mode);
    }
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

void paintAlphaBitmap(HDC dc, int x, int y, HBITMAP bmp, int alpha) {
    bitmaps::alphaBlend(dc, x, y, bmp, static_cast<BYTE>(alpha ? alpha : 220));
}

namespace {

// PALBMPDRAW(hDC, nRow, nCol, hBitmap, hPalette, nWidth, nHeight, nRop, lTransparent, nClrBack):
// at natural size the transparent colour is recoloured in the bitmap itself, for good.
Value fnPalBmpDraw(Frame& f) {
    palBitmapDraw(dcArg(f, 1), intArg(f, 2), intArg(f, 3), handleArg<HBITMAP>(f, 4), toHandle<HPALETTE>(f.arg(5)),
                  SIZE{intArg(f, 6), intArg(f, 7)}, static_cast<DWORD>(f.arg(8).asInt64()), boolOr(f, 9, false),
                  colourArg(f, 10));
    return Value();
}

// ABPAINT(hDC, nX, nY, hBitmap, nAlpha): constant alpha 220 unless given.
Value fnABPaint(Frame& f) {
    paintAlphaBitmap(dcArg(f, 1), intArg(f, 2), intArg(f, 3), handleArg<HBITMAP>(f, 4), intArg(f, 5));
    return Value();
}

// DRAWALPHA(hDC, hBitmap, nRow, nCol): false when nothing could be blended.
Value fnDrawAlpha(Frame& f) {
    return Value::logical(bitmaps::alphaBlend(dcArg(f, 1), intArg(f, 4), intArg(f, 3), handleArg<HBITMAP>(f, 2), 255));
}

// RESIZEBMP(hBitmap, nWidth, nHeight, lHalftone)
Value fnResizeBmp(Frame& f) {
    return handleValue(bitmaps::stretched(handleArg<HBITMAP>(f, 1), intArg(f, 2), intArg(f, 3), boolOr(f, 4, false)));
}

Value resizedImage(HBITMAP bmp, int width, int height, int hScale, int vScale) {
    Value out = handleValue(bitmaps::nearestResized(bmp, width, height, hScale, vScale));
    trackResource(out.asHandle(), "BMP -> ResizeImg");
    return out;
}

// A box width x height with scales in percent of the source, rounded up by one.
Value resizedTo(HBITMAP bmp, int width, int height) {
    SIZE s = bitmaps::sizeOf(bmp);
    if (s.cx <= 0 || s.cy <= 0) return Value::integer(0);
    return resizedImage(bmp, width, height, static_cast<int>(static_cast<double>(width) / s.cx * 100 + 1),
                        static_cast<int>(static_cast<double>(height) / s.cy * 100 + 1));
}

// RESIZEIMG(hBitmap, nWidth, nHeight), or RESIZEIMG(hBitmap, nPercent)
Value fnResizeImg(Frame& f) {
    HBITMAP bmp = handleArg<HBITMAP>(f, 1);
    const int width = intArg(f, 2);
    if (width < 0 || intArg(f, 3) < 0) return Value::integer(0);
    if (f.arg(3).isNumber()) return resizedTo(bmp, width, intArg(f, 3));
    SIZE s = bitmaps::sizeOf(bmp);
    return resizedImage(bmp, static_cast<int>(width * s.cx * 0.01), static_cast<int>(width * s.cy * 0.01), width, width);
}

// RESIZEBITMAP(hBitmap, nWidth, nHeight, nMode): 0 the bitmap's size, 1 the box, 2 covering
// the box, 3 inside the box (2 and 3 keep the aspect ratio).
Value fnResizeBitmap(Frame& f) {
    std::optional<int> mode;
    if (f.arg(4).isNumber()) mode = intArg(f, 4);
    return handleValue(resizeBitmap(handleArg<HBITMAP>(f, 1), intArg(f, 2), intArg(f, 3), mode));
}

Value fnCreateCompatibleBitmap(Frame& f) {
    return handleValue(CreateCompatibleBitmap(dcArg(f, 1), intArg(f, 2), intArg(f, 3)));
}

// BTNDISABLE(hWnd, hDC): the embossed disabled look over the client area deflated by one.
Value fnBtnDisable(Frame& f) {
    embossDisabledButton(toHwnd(f.arg(1)), dcArg(f, 2));
    return Value();
}

// WNDPRINT(hWnd, hDC, nX, nY, nZoom): the client area into hDC, scaled by nZoom.
Value fnWndPrint(Frame& f) {
    printWindow(toHwnd(f.arg(1)), dcArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5));
    return Value();
}

// WNDBITMAP(hWnd): the whole window, frame included.
Value fnWndBitmap(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    RECT r{};
    if (!GetWindowRect(w, &r)) return Value::integer(0);
    gdi::DeviceContext from = gdi::DeviceContext::ofWholeWindow(w);
    HBITMAP bmp = CreateCompatibleBitmap(from, r.right - r.left, r.bottom - r.top);
    if (!bmp) return Value::integer(0);
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(from);
    gdi::Selection sel(mem, bmp);
    BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, from, 0, 0, SRCCOPY);
    return handleValue(bmp);
}

Value fnParentImage(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    bitmaps::copyBehind(w, GetParent(w), dcArg(f, 2));
    return Value();
}

// PALBTNPAINT: the classic face of a bitmap button. The caption, when given, pushes the
// picture aside by its size; the picture of the state (disabled, pressed or normal) goes
// through the palette drawing with its top-left colour turned into the pane colour, pressed
// one pixel right and down, inside a raised or sunken frame.
enum Layout { kTop = 1, kLeft = 2, kBottom = 3, kRight = 4 };

// Where the caption pushes the picture: up, left, down or right by its size and a gap.
POINT captionShift(HDC dc, const std::string& caption, int layout) {
    if (caption.empty()) return POINT{0, 0};
    SIZE text{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    switch (layout) {
        case kTop: return POINT{0, -(text.cy + 2)};
        case kLeft: return POINT{-(text.cx + 4), 0};
        case kBottom: return POINT{0, text.cy + 2};
        case kRight: return POINT{text.cx + 4, 0};
        default: return POINT{0, 0};
    }
}

// The caption on the side the picture left free, centred on the other axis.
void drawCaption(HDC dc, const std::string& caption, int layout, const RECT& client, COLORREF colour, int offset) {
    if (caption.empty()) return;
    RECT r{client.left + offset, client.top + offset, client.right + offset, client.bottom + offset};
    UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    switch (layout) {
        case kTop: format = DT_SINGLELINE | DT_CENTER | DT_BOTTOM; r.bottom -= 2; break;
        case kLeft: format = DT_SINGLELINE | DT_RIGHT | DT_VCENTER; r.right -= 4; break;
        case kBottom: format = DT_SINGLELINE | DT_CENTER | DT_TOP; r.top += 2; break;
        case kRight: format = DT_SINGLELINE | DT_LEFT | DT_VCENTER; r.left += 4; break;
        default: break;
    }
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r, format);
    RestoreDC(dc, saved);
}

// PALBTNPAINT(hWnd, hBitmap, hPalette, hBitmapPressed, hPalettePressed, hBitmapDisabled,
//             hPaletteDisabled, lPressed, lAdjust, lBorder, lPopup, nClrPane, cCaption, nLayout,
//             hFont, nClrText, hDC)
Value fnPalBtnPaint(Frame& f) {
    BitmapButtonLook look;
    look.normal = {toHandle<HBITMAP>(f.arg(2)), toHandle<HPALETTE>(f.arg(3))};
    look.pressed = {toHandle<HBITMAP>(f.arg(4)), toHandle<HPALETTE>(f.arg(5))};
    look.disabled = {toHandle<HBITMAP>(f.arg(6)), toHandle<HPALETTE>(f.arg(7))};
    look.isPressed = boolOr(f, 8, false);
    look.adjust = boolOr(f, 9, false);
    look.border = boolOr(f, 10, false);
    look.popup = boolOr(f, 11, false);
    look.pane = colourArg(f, 12);
    look.caption = f.arg(13).isString() ? f.arg(13).str() : std::string();
    look.layout = intArg(f, 14);
    look.font = toHandle<HFONT>(f.arg(15));
    look.ink = colourArg(f, 16);
    paintBitmapButton(toHwnd(f.arg(1)), dcArg(f, 17), look);
    return Value();
}

}  // namespace

HBITMAP resizeBitmap(HBITMAP bmp, int width, int height, std::optional<int> mode) {
    SIZE s = bitmaps::sizeOf(bmp);
    if (s.cx <= 0 || s.cy <= 0) return nullptr;
    const int how = !width && !height ? 0 : mode.value_or(1);
    const double byWidth = static_cast<double>(width) / s.cx, byHeight = static_cast<double>(height) / s.cy;
    if (how == 0) {
        width = s.cx;
        height = s.cy;
    } else if (how != 1) {
        if ((how == 3 && byWidth < byHeight) || (how == 2 && byWidth > byHeight)) height = s.cy * width / s.cx;
        else width = s.cx * height / s.cy;
    }
    return toHandle<HBITMAP>(resizedTo(bmp, width, height));
}

void embossDisabledButton(HWND w, HDC dc) {
    RECT c{};
    GetClientRect(w, &c);
    InflateRect(&c, -1, -1);
    bitmaps::embossDisabled(dc, c);
}

void printWindow(HWND w, HDC dc, int x, int y, int zoom) {
    RECT c{};
    GetClientRect(w, &c);
    if (!zoom) zoom = 1;
    // Through a copy in memory: a page being recorded takes its picture from a bitmap, not a window.
    gdi::WindowContext from(w);
    gdi::DeviceContext copy = gdi::DeviceContext::compatibleWith(from);
    gdi::Bitmap picture(CreateCompatibleBitmap(from, c.right, c.bottom));
    gdi::Selection into(copy, picture);
    BitBlt(copy, 0, 0, c.right, c.bottom, from, 0, 0, SRCCOPY);
    StretchBlt(dc, x, y, c.right * zoom, c.bottom * zoom, copy, 0, 0, c.right, c.bottom, SRCCOPY);
}

void paintBitmapButton(HWND w, HDC given, const BitmapButtonLook& look) {
    gdi::DeviceContext dc = contextFor(w, given);
    if (!dc.get()) return;
    RECT client{};
    GetClientRect(w, &client);
    if (look.popup) client.right -= 13;   // the popup's arrow keeps its strip
    gdi::Selection font(dc, look.font);
    const POINT shift = captionShift(dc, look.caption, look.layout);

    PaletteBitmap shown = look.normal;
    int offset = 0;
    UINT edge = look.border ? EDGE_RAISED : 0;
    if (!IsWindowEnabled(w) && look.disabled.bitmap) {
        shown = look.disabled;
    } else if (look.isPressed) {
        if (look.pressed.bitmap) shown = look.pressed;
        offset = 1;
        edge = EDGE_SUNKEN;
    }
    if (shown.bitmap) {
        const SIZE size = bitmaps::sizeOf(shown.bitmap);
        if (look.adjust) {
            palBitmapDraw(dc, offset, offset, shown.bitmap, shown.palette, SIZE{client.right, client.bottom}, SRCCOPY, true,
                          look.pane);
        } else {
            const int col = (client.right - size.cx) / 2 + shift.x + offset, row = (client.bottom - size.cy) / 2 + shift.y + offset;
            palBitmapDraw(dc, row, col, shown.bitmap, shown.palette, SIZE{0, 0}, SRCCOPY, true, look.pane);
        }
    }
    drawCaption(dc, look.caption, look.layout, client, look.ink, offset);
    if (edge) {
        RECT frame{};
        GetClientRect(w, &frame);
        DrawEdge(dc, &frame, edge, BF_RECT);
    }
}

void registerBitmapDrawFunctions() {
    // The extended browse's pictures pasted into a sheet: scaled with halftone, then deleted.
    data::browseHooks().resizeBitmap = [](const Value& bitmap, int64_t width, int64_t height) {
        return handleValue(bitmaps::stretched(toHandle<HBITMAP>(bitmap), static_cast<int>(width), static_cast<int>(height), true));
    };
    data::browseHooks().deleteBitmap = [](const Value& bitmap) { return Value::logical(deleteGdiObject(bitmap)); };
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DRAWBITMAP", fnDrawBitmap}, {"DRAWMASKED", fnDrawMasked}, {"DRAWGRAY", fnDrawGray}, {"TRANSBMP", fnTransBmp},
        {"PALBMPDRAW", fnPalBmpDraw}, {"ABPAINT", fnABPaint}, {"DRAWALPHA", fnDrawAlpha}, {"RESIZEBMP", fnResizeBmp},
        {"RESIZEIMG", fnResizeImg}, {"RESIZEBITMAP", fnResizeBitmap}, {"CREATECOMPATIBLEBITMAP", fnCreateCompatibleBitmap},
        {"BTNDISABLE", fnBtnDisable}, {"WNDPRINT", fnWndPrint}, {"WNDBITMAP", fnWndBitmap}, {"PARENTIMAGE", fnParentImage},
        {"PALBTNPAINT", fnPalBtnPaint},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
