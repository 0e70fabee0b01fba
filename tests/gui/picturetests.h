// Helpers of the picture tests: files written and read whole, a shown parent window, pixels
// of bitmaps and windows, and the number of entries the resource tracker lists.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace picturetest {

inline std::string writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return name;
}

inline std::string readAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A TWindow of 400 x 300 pixels at the screen's corner, shown.
inline rt::Value newShownWindow(const char* title) {
    std::vector<rt::Value> args(21);
    args[2] = rt::Value::integer(299);
    args[3] = rt::Value::integer(399);
    args[4] = rt::Value::string(title);
    args[20] = rt::Value::logical(true);
    rt::Value w = rt::send(rt::runtime().call("TWINDOW"), "New", std::span<const rt::Value>(args));
    ShowWindow(win::windowOf(w), SW_SHOW);
    return w;
}

inline COLORREF bitmapPixel(HBITMAP bitmap, int x, int y) {
    const win::gdi::DeviceContext dc = win::gdi::DeviceContext::compatibleWith(nullptr);
    const win::gdi::Selection read(dc, bitmap);
    return GetPixel(dc, x, y);
}

// The window's pixel as shown, after its pending paint.
inline COLORREF windowPixel(HWND h, int x, int y) {
    UpdateWindow(h);
    return GetPixel(win::gdi::WindowContext(h), x, y);
}

// The screen's pixel at a point of the window's client area.
inline COLORREF screenPixel(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return GetPixel(win::gdi::WindowContext(nullptr), p.x, p.y);
}

// A 20 x 10 picture, left half red and right half green, as a .bmp file's bytes (BMPTOSTR).
inline std::string halvesBmp() {
    namespace gdi = win::gdi;
    gdi::Bitmap picture(CreateCompatibleBitmap(gdi::WindowContext(nullptr), 20, 10));
    {
        const gdi::DeviceContext dc = gdi::DeviceContext::compatibleWith(nullptr);
        const gdi::Selection drawn(dc, picture);
        const gdi::Brush red(CreateSolidBrush(RGB(255, 0, 0))), green(CreateSolidBrush(RGB(0, 255, 0)));
        const RECT left{0, 0, 10, 10}, right{10, 0, 20, 10};
        FillRect(dc, &left, red);
        FillRect(dc, &right, green);
    }
    // Read once the picture is out of the drawing context again.
    return rt::runtime().call("BMPTOSTR", {win::handleValue(picture.get())}).str();
}

// Lets the display catch up with drawing done outside a paint: the drawing is flushed and the
// queue served for a moment (the window system shows it a little later).
inline void settle(DWORD ms = 150) {
    GdiFlush();
    const ULONGLONG end = GetTickCount64() + ms;
    MSG m;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(10);
    }
}

inline bool similar(COLORREF c, COLORREF want, int tolerance) {
    return std::abs(GetRValue(c) - GetRValue(want)) <= tolerance && std::abs(GetGValue(c) - GetGValue(want)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(want)) <= tolerance;
}

// Entries of a fresh tracker report (each line "date time: tag,handle,stack").
inline size_t trackerEntries() {
    DeleteFileA("checkres.txt");
    rt::runtime().call("CHECKRES");
    std::string report = readAll("checkres.txt");
    size_t n = 0;
    for (size_t at = report.find(": "); at != std::string::npos; at = report.find(": ", at + 1)) ++n;
    return n;
}

}  // namespace picturetest
