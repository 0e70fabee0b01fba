#include "source/winapi/bitmapdraw.h"

#include <algorithm>
#include <optional>

#include "source/winapi/gdi.h"

namespace win::bitmaps {

namespace {

constexpr DWORD kAndNotSource = 0x220326;     // destination AND NOT source
constexpr DWORD kPatternWhereSource = 0xE20746;  // the pattern where the source is 1, else the destination

// A memory context compatible with the screen (or `like`) holding one bitmap for a scope.
struct Held {
    gdi::DeviceContext dc;
    gdi::Selection sel;
    Held(HBITMAP bmp, HDC like = nullptr) : dc(gdi::DeviceContext::compatibleWith(like)), sel(dc, bmp) {}
};

BITMAPINFO topDown32(SIZE size) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

HBITMAP newMono(int width, int height) { return CreateBitmap(width, height, 1, 1, nullptr); }

// A one-bit mask of `src` over its size: 1 where the pixel has colour `key`.
HBITMAP newMask(HDC src, int width, int height, COLORREF key) {
    HBITMAP mask = newMono(width, height);
    Held m(mask, src);
    COLORREF oldBk = SetBkColor(src, key);
    BitBlt(m.dc, 0, 0, width, height, src, 0, 0, SRCCOPY);
    SetBkColor(src, oldBk);
    return mask;
}

// Mono-to-colour copies turn 1 into white and 0 into black while this lives.
class BlackOnWhite {
public:
    explicit BlackOnWhite(HDC dc) : dc_(dc), bk_(SetBkColor(dc, RGB(255, 255, 255))), text_(SetTextColor(dc, RGB(0, 0, 0))) {}
    ~BlackOnWhite() {
        SetBkColor(dc_, bk_);
        SetTextColor(dc_, text_);
    }
    BlackOnWhite(const BlackOnWhite&) = delete;
    BlackOnWhite& operator=(const BlackOnWhite&) = delete;

private:
    HDC dc_;
    COLORREF bk_, text_;
};

// Fills where the mask is 1 with the brush, leaves the rest of `dc` as it is.
void paintThroughMask(HDC dc, const RECT& r, HDC mask, int maskX, int maskY, COLORREF colour) {
    gdi::Brush brush(CreateSolidBrush(colour));
    gdi::Selection sel(dc, brush);
    BlackOnWhite bw(dc);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mask, maskX, maskY, kPatternWhereSource);
}

// The transparent drawing of drawMasked, from the picture's pixels: AND with a mask (white
// where the pixel has the top-left colour, black elsewhere), then OR with the picture made
// black there. No context or bitmap is made: making them costs far more than the drawing
// under some systems. False when the pixels cannot be read through `dc` (a metafile, say).
bool drawKeyedPixels(HDC dc, HBITMAP bmp, SIZE size, int x, int y) {
    std::vector<RGBQUAD> picture = pixels(bmp, size, dc);
    if (picture.empty()) return false;
    BITMAPINFO bi = topDown32(size);
    const RGBQUAD key = picture[0], black{0, 0, 0, 0}, white{255, 255, 255, 0};
    std::vector<RGBQUAD> mask(picture.size(), black);
    for (size_t i = 0; i < picture.size(); ++i) {
        const RGBQUAD& p = picture[i];
        if (p.rgbRed != key.rgbRed || p.rgbGreen != key.rgbGreen || p.rgbBlue != key.rgbBlue) continue;
        mask[i] = white;
        picture[i] = black;
    }
    StretchDIBits(dc, x, y, size.cx, size.cy, 0, 0, size.cx, size.cy, mask.data(), &bi, DIB_RGB_COLORS, SRCAND);
    StretchDIBits(dc, x, y, size.cx, size.cy, 0, 0, size.cx, size.cy, picture.data(), &bi, DIB_RGB_COLORS, SRCPAINT);
    return true;
}

// The same through a copy of the picture as the screen shows it and a one-bit mask: for
// one-bit pictures and pictures with a colour table, which compare with the key only so.
void drawKeyedCopy(HDC dc, HBITMAP bmp, SIZE size, int x, int y) {
    gdi::WindowContext screen(nullptr);
    gdi::Bitmap colour(CreateCompatibleBitmap(screen, size.cx, size.cy));
    Held copy(colour, screen);
    {
        Held src(bmp, screen);
        BitBlt(copy.dc, 0, 0, size.cx, size.cy, src.dc, 0, 0, SRCCOPY);
    }
    gdi::Bitmap mask(newMask(copy.dc, size.cx, size.cy, GetPixel(copy.dc, 0, 0)));
    Held m(mask, screen);
    {
        // The transparent pixels of the copy become black, so SRCPAINT leaves the target there.
        BlackOnWhite bw(copy.dc);
        BitBlt(copy.dc, 0, 0, size.cx, size.cy, m.dc, 0, 0, kAndNotSource);
    }
    BlackOnWhite bw(dc);
    BitBlt(dc, x, y, size.cx, size.cy, m.dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, size.cx, size.cy, copy.dc, 0, 0, SRCPAINT);
}

}  // namespace

SIZE sizeOf(HBITMAP bmp) {
    BITMAP bm{};
    if (!bmp || !GetObjectW(bmp, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

COLORREF topLeftColour(HBITMAP bmp) {
    Held h(bmp);
    return GetPixel(h.dc, 0, 0);
}

HBITMAP newSection(int width, int height, RGBQUAD** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    if (bits) *bits = static_cast<RGBQUAD*>(p);
    return h;
}

std::vector<RGBQUAD> pixels(HBITMAP bmp, SIZE size, HDC through) {
    if (!bmp || size.cx <= 0 || size.cy <= 0) return {};
    std::vector<RGBQUAD> out(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO bi = topDown32(size);
    std::optional<gdi::WindowContext> screen;
    if (!through) through = screen.emplace(nullptr);
    if (GetDIBits(through, bmp, 0, static_cast<UINT>(size.cy), out.data(), &bi, DIB_RGB_COLORS) != size.cy) return {};
    return out;
}

HBITMAP newCheckerPattern() {
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    return CreateBitmap(8, 8, 1, 1, rows);
}

void blt(HDC dc, HBITMAP bmp, int x, int y, int width, int height, DWORD rop) {
    if (!dc || !bmp) return;
    SIZE size = sizeOf(bmp);
    Held src(bmp, dc);
    if (!width || !height) {
        BitBlt(dc, x, y, size.cx, size.cy, src.dc, 0, 0, rop);
        return;
    }
    BITMAP bm{};
    GetObjectW(bmp, sizeof bm, &bm);
    gdi::Bitmap temp(bm.bmBitsPixel == 1 ? newMono(width, height) : CreateCompatibleBitmap(dc, width, height));
    Held tmp(temp, dc);
    StretchBlt(tmp.dc, 0, 0, width, height, src.dc, 0, 0, size.cx, size.cy, rop);
    BitBlt(dc, x, y, width, height, tmp.dc, 0, 0, rop);
}

void drawMasked(HDC dc, HBITMAP bmp, int x, int y) {
    if (!dc || !bmp) return;
    BITMAP bm{};
    if (!GetObjectW(bmp, sizeof bm, &bm)) return;
    if (bm.bmBitsPixel >= 16 && drawKeyedPixels(dc, bmp, SIZE{bm.bmWidth, bm.bmHeight}, x, y)) return;
    drawKeyedCopy(dc, bmp, SIZE{bm.bmWidth, bm.bmHeight}, x, y);
}

void drawChecked(HDC dc, HBITMAP bmp, int x, int y) {
    if (!dc || !bmp) return;
    SIZE size = sizeOf(bmp);
    gdi::Bitmap pattern(newCheckerPattern());
    gdi::Brush brush(CreatePatternBrush(pattern));
    // A one-bit pattern paints its set bits in the background colour, its clear bits in the text colour.
    COLORREF bk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT)), text = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    RECT r{x, y, x + size.cx, y + size.cy};
    FillRect(dc, &r, brush);
    SetBkColor(dc, bk);
    SetTextColor(dc, text);
    drawMasked(dc, bmp, x, y);
}

int grayOf(BYTE red, BYTE green, BYTE blue) {
    int g = red / 3 + green / 3 + blue / 3;
    if (g == 0) return 0;
    return g > 234 ? 255 : g + 20;
}

void drawGray(HDC dc, HBITMAP bmp, int x, int y) {
    if (!dc || !bmp) return;
    SIZE size = sizeOf(bmp);
    std::vector<RGBQUAD> px = pixels(bmp, size);
    if (px.empty()) return;
    const RGBQUAD key = px[0];
    for (int j = 0; j < size.cy; ++j)
        for (int i = 0; i < size.cx; ++i) {
            const RGBQUAD& p = px[static_cast<size_t>(j) * size.cx + i];
            if (p.rgbRed == key.rgbRed && p.rgbGreen == key.rgbGreen && p.rgbBlue == key.rgbBlue) continue;
            int g = grayOf(p.rgbRed, p.rgbGreen, p.rgbBlue);
            SetPixel(dc, x + i, y + j, RGB(g, g, g));
        }
}

void drawTransparent(HDC dc, HBITMAP bmp, SIZE source, COLORREF transparent, int x, int y, int width, int height) {
    if (!dc || !bmp) return;
    Held src(bmp, dc);
    gdi::Bitmap mask(newMask(src.dc, source.cx, source.cy, transparent));
    Held m(mask, dc);
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, width, height, src.dc, 0, 0, source.cx, source.cy, SRCINVERT);
    StretchBlt(dc, x, y, width, height, m.dc, 0, 0, source.cx, source.cy, SRCAND);
    StretchBlt(dc, x, y, width, height, src.dc, 0, 0, source.cx, source.cy, SRCINVERT);
    SetStretchBltMode(dc, oldMode);
}

bool alphaBlend(HDC dc, int x, int y, HBITMAP bmp, BYTE alpha) {
    // Bound on first use and kept for the process: loading the library for every painting
    // cost more than the blending.
    using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    static const AlphaBlendFn blend = [] {
        HMODULE lib = LoadLibraryW(L"MSIMG32.DLL");
        return lib ? reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void*>(GetProcAddress(lib, "AlphaBlend"))) : nullptr;
    }();
    if (!blend || !dc || !bmp) return false;
    SIZE size = sizeOf(bmp);
    Held src(bmp, dc);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return blend(dc, x, y, size.cx, size.cy, src.dc, 0, 0, size.cx, size.cy, bf) != 0;
}

HBITMAP stretched(HBITMAP bmp, int width, int height, bool halftone) {
    if (!bmp) return nullptr;
    SIZE size = sizeOf(bmp);
    DIBSECTION ds{};
    bool section = GetObjectW(bmp, sizeof ds, &ds) == sizeof ds;
    gdi::WindowContext screen(nullptr);
    HBITMAP out = section && ds.dsBm.bmBitsPixel == 32 ? newSection(width, height)
                  : ds.dsBm.bmBitsPixel == 1          ? newMono(width, height)
                                                      : CreateCompatibleBitmap(screen, width, height);
    if (!out) return nullptr;
    Held src(bmp, screen), dst(out, screen);
    SetStretchBltMode(dst.dc, halftone ? HALFTONE : COLORONCOLOR);
    if (halftone) SetBrushOrgEx(dst.dc, 0, 0, nullptr);
    StretchBlt(dst.dc, 0, 0, width, height, src.dc, 0, 0, size.cx, size.cy, SRCCOPY);
    return out;
}

HBITMAP nearestResized(HBITMAP bmp, int width, int height, int hScale, int vScale) {
    SIZE size = sizeOf(bmp);
    if (!bmp || width <= 0 || height <= 0 || hScale <= 0 || vScale <= 0 || size.cx <= 0 || size.cy <= 0) return nullptr;
    RGBQUAD* srcBits = nullptr;
    RGBQUAD* dstBits = nullptr;
    gdi::Bitmap source(newSection(size.cx, size.cy, &srcBits));
    HBITMAP out = newSection(width, height, &dstBits);
    if (!source || !out) {
        if (out) gdi::deleteObject(out);
        return nullptr;
    }
    {
        gdi::WindowContext screen(nullptr);
        Held src(bmp, screen), copy(source, screen);
        BitBlt(copy.dc, 0, 0, size.cx, size.cy, src.dc, 0, 0, SRCCOPY);
        GdiFlush();
    }
    for (int r = 0; r < height; ++r) {
        int sr = std::min<int>(r * 100 / vScale, size.cy - 1);
        for (int c = 0; c < width; ++c) {
            int sc = std::min<int>(c * 100 / hScale, size.cx - 1);
            dstBits[static_cast<size_t>(r) * width + c] = srcBits[static_cast<size_t>(sr) * size.cx + sc];
        }
    }
    return out;
}

void recolour(HDC memDC, const RECT& r, COLORREF from, COLORREF to) {
    int w = r.right - r.left, h = r.bottom - r.top;
    gdi::Bitmap mask(newMono(w, h));
    Held m(mask, memDC);
    COLORREF oldBk = SetBkColor(memDC, from);
    BitBlt(m.dc, 0, 0, w, h, memDC, r.left, r.top, SRCCOPY);
    SetBkColor(memDC, oldBk);
    paintThroughMask(memDC, r, m.dc, 0, 0, to);
}

void embossDisabled(HDC dc, const RECT& r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    gdi::Bitmap colour(CreateCompatibleBitmap(dc, w, h));
    Held copy(colour, dc);
    BitBlt(copy.dc, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
    // 1 where the pixel is button face or button highlight, then inverted: the ink of the control.
    gdi::Bitmap mask(newMask(copy.dc, w, h, GetSysColor(COLOR_BTNFACE)));
    Held m(mask, dc);
    COLORREF oldBk = SetBkColor(copy.dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    BitBlt(m.dc, 0, 0, w, h, copy.dc, 0, 0, SRCPAINT);
    SetBkColor(copy.dc, oldBk);
    PatBlt(m.dc, 0, 0, w, h, DSTINVERT);
    RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    paintThroughMask(dc, shifted, m.dc, 0, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    paintThroughMask(dc, r, m.dc, 0, 0, GetSysColor(COLOR_BTNSHADOW));
}

void copyBehind(HWND control, HWND from, HDC dc) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, from, reinterpret_cast<POINT*>(&r), 2);
    RECT c{};
    GetClientRect(control, &c);
    gdi::WindowContext behind(from);
    BitBlt(dc, 0, 0, c.right, c.bottom, behind, r.left, r.top, SRCCOPY);
}

}  // namespace win::bitmaps
