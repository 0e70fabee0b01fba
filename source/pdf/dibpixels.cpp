/*
 * Decodes the info block and pixel bytes of an uncompressed bitmap into RGB triples and cuts
 * rectangles out of such images. dibToRgb reads the header, refuses layouts it does not handle,
 * gathers channel masks or a palette, checks that both byte ranges are long enough and only then
 * fills the output. The little-endian readers check no bounds, so the size tests must stay ahead
 * of the reads they cover.
 */
#include "source/pdf/dibpixels.h"

#include <algorithm>
#include <bit>

namespace pdfout {

namespace {

uint32_t le32(std::string_view s, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(std::string_view s, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint32_t kRgb = 0, kBitFields = 3;
constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;   // a page at 600 dpi is 35 million

// One channel of a bit-field pixel scaled to 0..255.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    // A 5-bit channel under mask 0x7C00 has shift 10 and max 31, so a stored 16 becomes 16 * 255 /
    // 31 = 131. The zero test also keeps the division below from a zero max.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool dibToRgb(std::string_view info, std::string_view bits, RgbImage& out) {
    if (info.size() < 40) return false;
    const uint32_t headerSize = le32(info, 0);
    const int32_t width = static_cast<int32_t>(le32(info, 4));
    const int32_t rawHeight = static_cast<int32_t>(le32(info, 8));
    const uint16_t bpp = le16(info, 14);
    const uint32_t compression = le32(info, 16);
    uint32_t used = le32(info, 32);
    if (headerSize < 40 || headerSize > info.size() || width <= 0 || rawHeight == 0 ||
        rawHeight == INT32_MIN)
        return false;
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (int64_t(width) * height > kMaxPixels) return false;
    if (compression != kRgb && !(compression == kBitFields && (bpp == 16 || bpp == 32))) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

    // Masks: after a 40-byte header, inside a longer one; 5-5-5 and 8-8-8 without them.
    uint32_t masks[3] = {bpp == 16 ? 0x7C00u : 0xFF0000u, bpp == 16 ? 0x03E0u : 0xFF00u,
                         bpp == 16 ? 0x001Fu : 0xFFu};
    size_t tableAt = headerSize;
    if (compression == kBitFields) {
        const size_t at = 40;   // right after the 40 first bytes either way
        if (info.size() < at + 12) return false;
        for (int i = 0; i < 3; ++i) masks[i] = le32(info, at + 4 * i);
        if (headerSize == 40) tableAt += 12;
    }
    std::vector<uint8_t> palette;   // RGB triples
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        if (used == 0 || used > full) used = full;
        // The first test keeps the subtraction from wrapping; dividing the remainder by 4 avoids
        // multiplying a count taken from the record.
        if (info.size() < tableAt || (info.size() - tableAt) / 4 < used) return false;
        for (uint32_t i = 0; i < used; ++i) {
            // Table entries are four bytes, blue first; the fourth is skipped.
            const size_t at = tableAt + 4 * i;
            palette.push_back(static_cast<uint8_t>(info[at + 2]));
            palette.push_back(static_cast<uint8_t>(info[at + 1]));
            palette.push_back(static_cast<uint8_t>(info[at]));
        }
    }
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words or 16 bytes.
    const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    if (bits.size() / stride < size_t(height)) return false;

    // All checks that can fail are behind this point, so a false return leaves `out` as the caller
    // passed it.
    out.width = width;
    out.height = static_cast<int>(height);
    out.rgb.assign(size_t(width) * height * 3, 0);
    const auto* src = reinterpret_cast<const unsigned char*>(bits.data());
    for (int64_t y = 0; y < height; ++y) {
        const unsigned char* row = src + stride * size_t(topDown ? y : height - 1 - y);
        uint8_t* dst = out.rgb.data() + size_t(y) * width * 3;
        for (int32_t x = 0; x < width; ++x, dst += 3) {
            if (bpp <= 8) {
                const size_t bit = size_t(x) * bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted down
                // by 4 and pixel 1 by 0, giving the high and then the low half of the byte.
                const unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past a short palette leaves the pixel black, from the zero fill above.
                if (v * 3 + 2 < palette.size()) std::copy_n(palette.data() + v * 3, 3, dst);
            } else if (bpp == 24) {
                dst[0] = row[x * 3 + 2];
                dst[1] = row[x * 3 + 1];
                dst[2] = row[x * 3];
            } else {
                const uint32_t p = bpp == 16 ? uint32_t(row[x * 2] | row[x * 2 + 1] << 8)
                                             : le32(std::string_view(reinterpret_cast<const char*>(row) + x * 4, 4), 0);
                dst[0] = channel(p, masks[0]);
                dst[1] = channel(p, masks[1]);
                dst[2] = channel(p, masks[2]);
            }
        }
    }
    return true;
}

RgbImage cropRgb(const RgbImage& in, int left, int top, int cols, int rows) {
    // The corner is clamped before the size, so the upper limits for cols and rows cannot drop
    // below zero.
    left = std::clamp(left, 0, in.width);
    top = std::clamp(top, 0, in.height);
    cols = std::clamp(cols, 0, in.width - left);
    rows = std::clamp(rows, 0, in.height - top);
    if (left == 0 && top == 0 && cols == in.width && rows == in.height) return in;
    RgbImage out;
    out.width = cols;
    out.height = rows;
    out.rgb.resize(size_t(cols) * rows * 3);
    for (int y = 0; y < rows; ++y)
        std::copy_n(in.rgb.data() + (size_t(top + y) * in.width + left) * 3, size_t(cols) * 3,
                    out.rgb.data() + size_t(y) * cols * 3);
    return out;
}

}  // namespace pdfout
