// A device-independent bitmap, as a metafile record carries it (its info block and its bits
// apart), turned into plain top-down RGB pixels. Sizes read from the record are checked against
// the bytes at hand.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pdfout {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // width * height * 3 bytes, rows from the top
};

// Uncompressed DIBs of 1, 4, 8, 16, 24 or 32 bits per pixel (16 and 32 also with bit-field
// masks) with an RGB colour table. False for anything else or for short bytes.
bool dibToRgb(std::string_view info, std::string_view bits, RgbImage& out);

// Rows [top, top + rows) and columns [left, left + cols) of `in`, clamped to it.
RgbImage cropRgb(const RgbImage& in, int left, int top, int cols, int rows);

}  // namespace pdfout
