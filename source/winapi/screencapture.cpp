// Screen captures from the desktop's device context, saved as BMP or PNG.
#include "source/winapi/screencapture.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <set>

#include "source/winapi/gdi.h"

namespace win {

namespace {

COLORREF toColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool writeAll(const std::string& path, const std::string& bytes) {
    File out(std::fopen(path.c_str(), "wb"));
    return out && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
}

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A PNG chunk: length, type, data and the checksum of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

COLORREF ScreenImage::colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return toColorRef(pixels[static_cast<size_t>(y) * width + x]);
}

int ScreenImage::distinctColours() const {
    std::set<uint32_t> seen(pixels.begin(), pixels.end());
    return static_cast<int>(seen.size());
}

int ScreenImage::countOf(COLORREF colour) const {
    int n = 0;
    for (uint32_t p : pixels) n += toColorRef(p) == colour;
    return n;
}

RECT onScreen(const RECT& r) {
    RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT shown{};
    IntersectRect(&shown, &r, &screen);
    return shown;
}

ScreenImage captureScreen(const RECT& r) {
    ScreenImage image;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return image;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};   // top row first
    gdi::WindowContext screen(nullptr);
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(screen);
    void* bits = nullptr;
    gdi::Bitmap shot(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!shot || !bits) return image;
    gdi::Selection drawn(mem, shot);
    // Only the part the screen has is copied, at its place in the image (the rest stays black):
    // a copy that reaches past the screen's edge fails whole on some display drivers, which
    // left the captures of a maximized window blank.
    RECT shown = onScreen(r);
    if (!IsRectEmpty(&shown))
        BitBlt(mem, shown.left - r.left, shown.top - r.top, shown.right - shown.left, shown.bottom - shown.top, screen,
               shown.left, shown.top, SRCCOPY);
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    image.width = w;
    image.height = h;
    image.pixels.reserve(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) image.pixels.push_back(px[i] & 0xFFFFFF);
    return image;
}

bool saveBmp(const ScreenImage& image, const std::string& path) {
    if (image.empty()) return false;
    BITMAPINFOHEADER info{sizeof info, image.width, image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = head.bfOffBits + static_cast<DWORD>(image.pixels.size() * 4);
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int y = image.height - 1; y >= 0; --y)   // bottom row first
        bytes.append(reinterpret_cast<const char*>(&image.pixels[static_cast<size_t>(y) * image.width]),
                     static_cast<size_t>(image.width) * 4);
    return writeAll(path, bytes);
}

bool savePng(const ScreenImage& image, const std::string& path) {
    if (image.empty()) return false;
    // Rows of red, green, blue bytes, each after its filter byte (0: none).
    std::string raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + image.width * 3));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);   // 8 bits per sample, RGB, deflate, no filter choice, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", std::string());
    return writeAll(path, png);
}

}  // namespace win
