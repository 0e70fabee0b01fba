// Packed device-independent bitmaps (header, colour table and bits without gaps, in one
// movable global block) and the .bmp files and strings they come from. Nothing here trusts a
// size read from a file: every header, table and bits area is checked against the bytes at
// hand before GDI sees it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::dib {

constexpr size_t kFileHeaderSize = 14;

// Where the parts of a packed DIB lie, from the start of its header.
struct Layout {
    size_t headerSize = 0;   // 40, 52, 56, 108 or 124 (a 12-byte core header is widened on reading)
    size_t colours = 0;      // colour-table entries (biClrUsed, else 2, 16 or 256 up to 8 bits)
    size_t tableBytes = 0;   // the table, with the three BI_BITFIELDS masks of a 40-byte header
    size_t imageBytes = 0;   // the pixel bits
    size_t bitsOffset() const { return headerSize + tableBytes; }
    size_t total() const { return bitsOffset() + imageBytes; }
};

// The layout of a packed DIB at `p` when its header, table and bits fit in `n` bytes.
std::optional<Layout> layoutOf(const uint8_t* p, size_t n);

// A .bmp image (file header included) as a gapless packed DIB: the table read after the real
// header, the bits from the file header's offset, a core header widened to 40 bytes. Empty
// when the image is short, its sizes lie or its header is not a bitmap's.
std::vector<uint8_t> packedFromImage(std::string_view image);
// The .bmp image of a packed DIB: file header, then the DIB's own bytes (not its block's).
std::string imageFromPacked(const uint8_t* p, const Layout& l);

// A packed DIB in a movable global block; the block goes with the object unless released.
class Block {
public:
    Block() = default;
    explicit Block(HGLOBAL h) : h_(h) {}
    static Block copyOf(const std::vector<uint8_t>& bytes);
    Block(Block&& o) noexcept : h_(o.release()) {}
    Block& operator=(Block&& o) noexcept;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block();
    HGLOBAL get() const { return h_; }
    HGLOBAL release() { HGLOBAL h = h_; h_ = nullptr; return h; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HGLOBAL h_ = nullptr;
};

// A block locked for the scope; `data()` null when it could not be locked.
class Locked {
public:
    explicit Locked(HGLOBAL h) : h_(h), p_(h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr) {}
    ~Locked() { if (p_) GlobalUnlock(h_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    uint8_t* data() const { return p_; }
    size_t size() const { return p_ ? GlobalSize(h_) : 0; }
    std::optional<Layout> layout() const { return p_ ? layoutOf(p_, size()) : std::nullopt; }

private:
    HGLOBAL h_;
    uint8_t* p_;
};

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool writeFile(const std::string& path, std::string_view bytes);

// A device bitmap of the DIB, made for `dc` (the screen's when null); null when GDI refuses.
HBITMAP bitmapOf(HDC dc, const uint8_t* p, const Layout& l);
// The logical palette of the DIB's colour table; null without a table.
HPALETTE paletteOf(const uint8_t* p, const Layout& l);
// The palette a picture read from a file or a resource gets: only above 16 colours.
inline bool wantsPalette(const Layout& l) { return l.colours > 16; }

// A bitmap as a packed DIB at its own depth, colours seen through `palette` (the default one
// when null); empty on failure.
std::vector<uint8_t> packedFromBitmap(HBITMAP bitmap, HPALETTE palette);

}  // namespace win::dib
