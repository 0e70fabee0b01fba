// A rectangle of the screen as the display shows it, copied from the desktop's device context:
// whatever process owns the windows there, their text included (a window's own printing into
// a memory context drops text under some window systems). Saved as BMP or PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace win {

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, top row first

    bool empty() const { return pixels.empty(); }
    // The pixel as a COLORREF (red in the low byte); CLR_INVALID outside the image.
    COLORREF colourAt(int x, int y) const;
    int distinctColours() const;
    // How many pixels show that COLORREF.
    int countOf(COLORREF colour) const;
};

// The part of `r` (screen coordinates) that the screen has; empty when none (a maximized
// window's frame hangs past the screen's edges).
RECT onScreen(const RECT& r);
// The screen's pixels inside `r` (screen coordinates), black where `r` reaches past the
// screen; empty for an empty rectangle.
ScreenImage captureScreen(const RECT& r);
// A 32-bit bottom-up BMP file.
bool saveBmp(const ScreenImage& image, const std::string& path);
// A 24-bit PNG file (zlib's deflate and checksum).
bool savePng(const ScreenImage& image, const std::string& path);

}  // namespace win
