// A 32-bit DIB section held in a memory context, for tests that draw through the functions
// callable by name and read the pixels back; and pictures made in memory the same way.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"

namespace guitest {

// A w x h picture whose pixel (x, y) is colour(x, y); 32 bits, alpha 0. Owned by the caller.
inline HBITMAP makePicture(int w, int h, const std::function<COLORREF(int, int)>& colour) {
    RGBQUAD* bits = nullptr;
    HBITMAP bmp = win::bitmaps::newSection(w, h, &bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = colour(x, y);
            bits[y * w + x] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
    return bmp;
}

class Canvas {
public:
    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255))
        : w_(w), bmp_(makePicture(w, h, [&](int, int) { return fill; })), dc_(win::gdi::DeviceContext::compatibleWith(nullptr)),
          sel_(dc_, bmp_) {
        bits_ = bitsOf(bmp_);
    }
    HDC dc() const { return dc_; }
    rt::Value dcValue() const { return win::handleValue(dc_.get()); }
    COLORREF at(int x, int y) const {
        GdiFlush();
        const RGBQUAD& q = bits_[y * w_ + x];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }

private:
    static RGBQUAD* bitsOf(HBITMAP bmp) {
        DIBSECTION ds{};
        GetObjectW(bmp, sizeof ds, &ds);
        return static_cast<RGBQUAD*>(ds.dsBm.bmBits);
    }
    int w_;
    win::gdi::Bitmap bmp_;
    win::gdi::DeviceContext dc_;
    win::gdi::Selection sel_;
    RGBQUAD* bits_ = nullptr;
};

using rt::lib::num;
using rt::lib::call;
inline rt::Value rectValue(int top, int left, int bottom, int right) {
    return rt::Value::array({num(top), num(left), num(bottom), num(right)});
}

// A hidden pop-up window whose client area is w x h (no frame), for the functions that take
// their sizes from a window.
class PlainWindow {
public:
    PlainWindow(int w, int h, const wchar_t* cls = L"STATIC")
        : h_(CreateWindowExW(0, cls, L"", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr)) {}
    ~PlainWindow() { DestroyWindow(h_); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND get() const { return h_; }
    rt::Value value() const { return win::handleValue(h_); }

private:
    HWND h_;
};

}  // namespace guitest
