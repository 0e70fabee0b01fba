// What the owner-drawn controls' tests share: values, a posted-input pump, a small picture file.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace ownerdrawn {

inline rt::Value num(int64_t n) { return rt::Value::integer(n); }
inline rt::Value text(const std::string& s) { return rt::Value::string(s); }
inline rt::Value call(const char* fn, std::initializer_list<rt::Value> args = {}) { return rt::runtime().call(fn, args); }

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

// The pixel at a client point of the window as the screen shows it, after a full repaint.
inline COLORREF screenPixel(HWND h, int x, int y) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    POINT at{x, y};
    ClientToScreen(h, &at);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return c;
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
