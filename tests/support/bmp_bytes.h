// Small 24-bit BMP files made and read by the tests, without windows: the picture cells of
// the browse's spreadsheet exports hold such files' bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
};

namespace bmpdetail {
inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
inline uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}
}  // namespace bmpdetail

// A bottom-up 24-bit BMP file of width x height whose pixel (x, y), y = 0 the top row, is
// colour(x, y).
template <class Colour>
std::string bmpBytes(int width, int height, Colour colour) {
    using namespace bmpdetail;
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t bits = stride * static_cast<uint32_t>(height);
    std::string s = "BM";
    put32(s, 54 + bits);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, static_cast<uint32_t>(width));
    put32(s, static_cast<uint32_t>(height));
    put16(s, 1);
    put16(s, 24);
    for (int i = 0; i < 6; ++i) put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            row += static_cast<char>(c.b);
            row += static_cast<char>(c.g);
            row += static_cast<char>(c.r);
        }
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

// The size and the RGBA pixels (top row first, opaque) of a file bmpBytes makes; false for
// anything else.
inline bool readBmp(const std::string& s, int& width, int& height, std::vector<unsigned char>& rgba) {
    using namespace bmpdetail;
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M' || get32(s, 14) != 40 || (get32(s, 28) & 0xFFFF) != 24) return false;
    width = static_cast<int>(get32(s, 18));
    height = static_cast<int>(get32(s, 22));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (width <= 0 || height <= 0 || s.size() < get32(s, 10) + stride * static_cast<size_t>(height)) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t from = get32(s, 10) + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            rgba[to] = static_cast<unsigned char>(s[from + 2]);
            rgba[to + 1] = static_cast<unsigned char>(s[from + 1]);
            rgba[to + 2] = static_cast<unsigned char>(s[from]);
        }
    return true;
}

}  // namespace testsupport
