// What the owner-drawn controls' tests share: values, a posted-input pump, a small picture file.
#pragma once

#include <windows.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/winapi/gdi.h"
#include "tests/gui/picturetests.h"

namespace ownerdrawn {

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// Dispatches what is queued, for at most `ms` milliseconds.
inline void pump(DWORD ms = 100) {
    ULONGLONG end = GetTickCount64() + ms;
    MSG m;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(5);
    }
}

// The pixel at a client point of the window as the screen shows it now, nothing redrawn: the
// display shows a paint some time later, so read it in a wait until it shows what is checked
// (a read right after a redraw with erase may see the erased background).
inline COLORREF shownPixel(HWND h, int x, int y) { return picturetest::screenPixel(h, x, y); }

// The same after a full repaint.
inline COLORREF screenPixel(HWND h, int x, int y) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return shownPixel(h, x, y);
}

// The colours the window shows, read from the screen in one copy.
inline std::set<COLORREF> coloursShown(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    POINT at{0, 0};
    ClientToScreen(h, &at);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    win::gdi::WindowContext screen(nullptr);
    win::gdi::Bitmap copy(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(screen);
        win::gdi::Selection into(mem, copy);
        BitBlt(mem, 0, 0, r.right, r.bottom, screen, at.x, at.y, SRCCOPY);
        GdiFlush();
    }
    std::set<COLORREF> seen;
    const RGBQUAD* px = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < r.right * r.bottom; ++i) seen.insert(RGB(px[i].rgbRed, px[i].rgbGreen, px[i].rgbBlue));
    return seen;
}

// A 16 x 16 picture file of one colour whose top-left pixel is magenta (left out when drawn).
inline std::string solidBmp(const std::string& name, COLORREF colour) {
    constexpr int kSide = 16;
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> pixels(kSide * kSide, RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0});
    pixels[0] = RGBQUAD{255, 0, 255, 0};   // top-down rows: the first pixel is the top-left one
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = static_cast<DWORD>(head.bfOffBits + pixels.size() * sizeof(RGBQUAD));
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * sizeof(RGBQUAD)));
    return name;
}

}  // namespace ownerdrawn
