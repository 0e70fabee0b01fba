// Bitmap drawing callable by name: plain, stretched, masked, grey, transparent and
// alpha-blended copies, resizing, a window's pixels as a bitmap, and the classic face of a
// bitmap button. Positions are signed: a picture may start left of or above the target.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/palettelist.h"
#include "source/base/restrack.h"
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

// The palette drawing: at natural size (a 0 side of `stretch`, or the bitmap's own size) with
// `rop` (0: SRCCOPY), the top-left colour recoloured to `back` in the bitmap itself when
// `transparent`; else stretched. The palette is realized as foreground only when the palette
// list says it is the foreground one.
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
    const int alpha = intArg(f, 5) ? intArg(f, 5) : 220;
    bitmaps::alphaBlend(dcArg(f, 1), intArg(f, 2), intArg(f, 3), handleArg<HBITMAP>(f, 4), static_cast<BYTE>(alpha));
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
    HBITMAP bmp = handleArg<HBITMAP>(f, 1);
    SIZE s = bitmaps::sizeOf(bmp);
    if (s.cx <= 0 || s.cy <= 0) return Value::integer(0);
    int width = intArg(f, 2), height = intArg(f, 3);
    const int mode = !width && !height ? 0 : f.arg(4).isNumber() ? intArg(f, 4) : 1;
    const double byWidth = static_cast<double>(width) / s.cx, byHeight = static_cast<double>(height) / s.cy;
    if (mode == 0) {
        width = s.cx;
        height = s.cy;
    } else if (mode != 1) {
        if ((mode == 3 && byWidth < byHeight) || (mode == 2 && byWidth > byHeight)) height = s.cy * width / s.cx;
        else width = s.cx * height / s.cy;
    }
    return resizedTo(bmp, width, height);
}

Value fnCreateCompatibleBitmap(Frame& f) {
    return handleValue(CreateCompatibleBitmap(dcArg(f, 1), intArg(f, 2), intArg(f, 3)));
}

// BTNDISABLE(hWnd, hDC): the embossed disabled look over the client area deflated by one.
Value fnBtnDisable(Frame& f) {
    RECT c{};
    GetClientRect(toHwnd(f.arg(1)), &c);
    InflateRect(&c, -1, -1);
    bitmaps::embossDisabled(dcArg(f, 2), c);
    return Value();
}

// WNDPRINT(hWnd, hDC, nX, nY, nZoom): the client area into hDC, scaled by nZoom.
Value fnWndPrint(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    RECT c{};
    GetClientRect(w, &c);
    const int zoom = intArg(f, 5) ? intArg(f, 5) : 1;
    // Through a copy in memory: a page being recorded takes its picture from a bitmap, not a window.
    gdi::WindowContext from(w);
    gdi::DeviceContext copy = gdi::DeviceContext::compatibleWith(from);
    gdi::Bitmap picture(CreateCompatibleBitmap(from, c.right, c.bottom));
    gdi::Selection into(copy, picture);
    BitBlt(copy, 0, 0, c.right, c.bottom, from, 0, 0, SRCCOPY);
    StretchBlt(dcArg(f, 2), intArg(f, 3), intArg(f, 4), c.right * zoom, c.bottom * zoom, copy, 0, 0, c.right, c.bottom, SRCCOPY);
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
    HWND w = toHwnd(f.arg(1));
    gdi::DeviceContext dc = contextFor(w, dcArg(f, 17));
    if (!dc.get()) return Value();
    RECT client{};
    GetClientRect(w, &client);
    if (boolOr(f, 11, false)) client.right -= 13;   // the popup's arrow keeps its strip
    const bool pressed = boolOr(f, 8, false), adjust = boolOr(f, 9, false), border = boolOr(f, 10, false);
    const COLORREF pane = colourArg(f, 12);
    const std::string caption = f.arg(13).isString() ? f.arg(13).str() : std::string();
    const int layout = intArg(f, 14);
    gdi::Selection font(dc, toHandle<HFONT>(f.arg(15)));
    const POINT shift = captionShift(dc, caption, layout);

    HBITMAP picture = toHandle<HBITMAP>(f.arg(2));
    HPALETTE palette = toHandle<HPALETTE>(f.arg(3));
    int offset = 0;
    UINT edge = border ? EDGE_RAISED : 0;
    if (!IsWindowEnabled(w) && f.arg(6).asInt64()) {
        picture = toHandle<HBITMAP>(f.arg(6));
        palette = toHandle<HPALETTE>(f.arg(7));
    } else if (pressed) {
        if (f.arg(4).asInt64()) {
            picture = toHandle<HBITMAP>(f.arg(4));
            palette = toHandle<HPALETTE>(f.arg(5));
        }
        offset = 1;
        edge = EDGE_SUNKEN;
    }
    if (picture) {
        const SIZE size = bitmaps::sizeOf(picture);
        if (adjust) {
            palBitmapDraw(dc, offset, offset, picture, palette, SIZE{client.right, client.bottom}, SRCCOPY, true, pane);
        } else {
            const int col = (client.right - size.cx) / 2 + shift.x + offset, row = (client.bottom - size.cy) / 2 + shift.y + offset;
            palBitmapDraw(dc, row, col, picture, palette, SIZE{0, 0}, SRCCOPY, true, pane);
        }
    }
    drawCaption(dc, caption, layout, client, colourArg(f, 16), offset);
    if (edge) {
        RECT frame{};
        GetClientRect(w, &frame);
        DrawEdge(dc, &frame, edge, BF_RECT);
    }
    return Value();
}

}  // namespace

void registerBitmapDrawFunctions() {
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
