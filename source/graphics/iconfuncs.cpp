// Icons callable by name: LOADICON, EXTRACTICON, DRAWICON, DESTROYICON and DRAWICONFOCUS
// (an icon in the selected look).
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/winfuncs.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int kIconSide = 32;

Value fnLoadIcon(Frame& f) { return handleValue(loadIcon(toHandle<HINSTANCE>(f.arg(1)), f.arg(2))); }

Value fnExtractIcon(Frame& f) {
    if (!f.arg(1).isString()) return Value::integer(0);
    return handleValue(ExtractIconA(programInstance(), f.arg(1).str().c_str(), static_cast<UINT>(f.arg(2).asInt64())));
}

Value fnDrawIcon(Frame& f) {
    return Value::logical(DrawIcon(toHandle<HDC>(f.arg(1)), static_cast<int>(f.arg(3).asInt64()),
                                   static_cast<int>(f.arg(2).asInt64()), toHandle<HICON>(f.arg(4))) != 0);
}

Value fnDestroyIcon(Frame& f) { return Value::logical(DestroyIcon(toHandle<HICON>(f.arg(1))) != 0); }

// A 32 x 32 top-down 32-bit DIB section selected into its own memory context.
struct Canvas {
    uint32_t* pixels = nullptr;
    gdi::DeviceContext dc;
    gdi::Bitmap bitmap;
    gdi::Selection selection;

    explicit Canvas(HDC like)
        : dc(gdi::DeviceContext::compatibleWith(like)), bitmap(make(like, pixels)), selection(dc, bitmap) {}

    static HBITMAP make(HDC like, uint32_t*& pixels) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kIconSide, -kIconSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP h = CreateDIBSection(like, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<uint32_t*>(bits);
        return h;
    }
    void fill(uint32_t colour) {
        for (int i = 0; i < kIconSide * kIconSide; ++i) pixels[i] = colour;
    }
};

// DRAWICONFOCUS(hDC, nRow, nCol, hIcon): the icon in the selected look.
Value fnDrawIconFocus(Frame& f) {
    return Value::logical(drawIconFocused(toHandle<HDC>(f.arg(1)), static_cast<int>(f.arg(3).asInt64()),
                                          static_cast<int>(f.arg(2).asInt64()), toHandle<HICON>(f.arg(4))));
}

}  // namespace

// The icon's own pixels (the same drawn on white and on black) are darkened towards blue; on 8
// bits or fewer a dark-blue checker lies over them.
bool drawIconFocused(HDC dc, int x, int y, HICON icon) {
    Canvas onWhite(dc), onBlack(dc), work(dc);
    if (!onWhite.pixels || !onBlack.pixels || !work.pixels) return DrawIcon(dc, x, y, icon) != 0;
    onWhite.fill(0xFFFFFF);
    onBlack.fill(0);
    DrawIcon(onWhite.dc, 0, 0, icon);
    DrawIcon(onBlack.dc, 0, 0, icon);
    BitBlt(work.dc, 0, 0, kIconSide, kIconSide, dc, x, y, SRCCOPY);
    DrawIcon(work.dc, 0, 0, icon);
    GdiFlush();
    bool deep = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 8;
    for (int i = 0; i < kIconSide * kIconSide; ++i) {
        if ((onWhite.pixels[i] & 0xFFFFFF) != (onBlack.pixels[i] & 0xFFFFFF)) continue;
        uint32_t p = work.pixels[i];
        if (deep) {
            uint32_t r = ((p >> 16) & 0xFF) / 2, g = ((p >> 8) & 0xFF) / 2, b = (p & 0xFF) / 2 + 64;
            work.pixels[i] = (r << 16) | (g << 8) | b;
        } else if ((i / kIconSide + i % kIconSide) % 2 == 0) {
            work.pixels[i] = 192;   // RGB(0, 0, 192) in a DIB's blue-green-red order
        }
    }
    BitBlt(dc, x, y, kIconSide, kIconSide, work.dc, 0, 0, SRCCOPY);
    return true;
}

HICON loadIcon(HINSTANCE module, const Value& name) {
    std::string text = name.str();
    LPCSTR id = name.isNumber() ? MAKEINTRESOURCEA(static_cast<WORD>(name.asInt64())) : text.c_str();
    return LoadIconA(module, id);
}

void registerIconFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LOADICON", fnLoadIcon}, {"EXTRACTICON", fnExtractIcon}, {"DRAWICON", fnDrawIcon},
        {"DESTROYICON", fnDestroyIcon}, {"DRAWICONFOCUS", fnDrawIconFocus},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
