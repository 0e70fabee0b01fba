// The library's four built-in 8 x 8 pattern bitmaps (patterns.h).
#include "source/winapi/patterns.h"

#include <array>

#include "source/winapi/gdi.h"

namespace win {

namespace {

// Rows of the patterns, top to bottom: g grey, s silver, w white.
constexpr std::array<std::array<const char*, 8>, 4> kPatterns = {{
    {"ssssssss", "swswswsw", "ssssssss", "swswswsw", "ssssssss", "swswswsw", "ssssssss", "swswswsw"},
    {"sgggsggg", "wwwwwwws", "wssssssg", "wssssssg", "sggggggg", "wwwswwww", "sssgwsss", "sssgwsss"},
    {"wwwwwwws", "wssssssg", "wssssssg", "wssssssg", "wssssssg", "wssssssg", "wssssssg", "sggggggg"},
    {"wswswsws", "swswswsw", "wswswsws", "swswswsw", "wswswsws", "swswswsw", "wswswsws", "swswswsw"},
}};

}  // namespace

HBITMAP patternBitmap(int n) {
    // The colour table must follow the header directly, as CreateDIBitmap reads both through one
    // BITMAPINFO pointer.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[16];
    } bi{};
    bi.h.biSize = sizeof bi.h;
    bi.h.biWidth = 8;
    bi.h.biHeight = -8;   // top-down rows
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 4;
    // Only the three table entries the patterns use are filled; the others stay black.
    bi.colours[7] = {192, 192, 192, 0};
    bi.colours[8] = {128, 128, 128, 0};
    bi.colours[15] = {255, 255, 255, 0};
    // Eight pixels of 4 bits make 4 bytes a row, already the multiple of four a DIB row needs.
    unsigned char bits[8 * 4] = {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The patterns are numbered from 1, so n must be 1 to 4.
            char c = kPatterns[static_cast<size_t>(n - 1)][static_cast<size_t>(y)][x];
            unsigned char index = c == 'g' ? 8 : c == 's' ? 7 : 15;
            // The left pixel of each pair goes into the high half of the byte: "sw" is 7 and 15,
            // stored as 0x7F.
            bits[y * 4 + x / 2] |= static_cast<unsigned char>(x % 2 ? index : index << 4);
        }
    gdi::WindowContext screen(nullptr);
    return CreateDIBitmap(screen, &bi.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
}

}  // namespace win
