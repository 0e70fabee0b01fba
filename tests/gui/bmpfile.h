// Reading back a screenshot that the harness saved (saveScreenshot): one pixel of its file.
#pragma once

#include <windows.h>

#include <vector>

namespace guitest {

// Pixel (x, y) of a bottom-up 32-bit BMP file as saveScreenshot writes it.
inline COLORREF bmpPixel(const std::vector<char>& file, int x, int y) {
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(file.data() + sizeof(BITMAPFILEHEADER));
    const size_t at = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) +
                      (static_cast<size_t>(info->biHeight - 1 - y) * info->biWidth + x) * 4;
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return RGB(p[2], p[1], p[0]);
}

}  // namespace guitest
