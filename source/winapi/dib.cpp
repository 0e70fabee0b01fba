// Packed DIBs and .bmp images: layouts checked against the bytes at hand, gapless copies,
// device bitmaps, palettes and DIBs of device bitmaps.
#include "source/winapi/dib.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "source/winapi/gdi.h"
#include "source/winapi/palette.h"

namespace win::dib {

namespace {

// Past these the picture is not one this program shows (and size arithmetic stays in range).
constexpr int64_t kMaxSide = 32768;
// The side limit alone is not enough: 32768 x 32768 at 32 bits would be 4 GiB.
constexpr uint64_t kMaxImageBytes = 512u << 20;
// Colour-space tags of a 124-byte header ('LINK', 'MBED', 'sRGB' as the header stores them).
constexpr uint32_t kProfileLinked = 0x4C494E4B, kProfileEmbedded = 0x4D424544, kSRGB = 0x73524742;

// Read byte by byte, so the field may lie at an odd address. The top byte is widened to unsigned
// first, as shifting it as an int could reach the sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i)); }
void put16(uint8_t* p, uint16_t v) { p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8); }

bool knownInfoHeader(size_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// The header and colour table of a DIB (40 bytes or more) that fit in `n` bytes; the bits'
// size is computed, not checked.
std::optional<Layout> headerLayout(const uint8_t* p, size_t n) {
    if (n < 40) return std::nullopt;
    Layout l;
    l.headerSize = u32(p);
    if (!knownInfoHeader(l.headerSize) || l.headerSize > n) return std::nullopt;
    // Both are held in 64 bits so that negating the lowest 32-bit height, a top-down picture,
    // cannot overflow.
    int64_t width = static_cast<int32_t>(u32(p + 4)), height = static_cast<int32_t>(u32(p + 8));
    unsigned planes = u16(p + 12), bits = u16(p + 14);
    uint32_t compression = u32(p + 16), used = u32(p + 32);
    if (height < 0) height = -height;
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || planes != 1) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    bool fields = compression == BI_BITFIELDS, rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (compression != BI_RGB && !(fields && (bits == 16 || bits == 32)) &&
        !(compression == BI_RLE8 && bits == 8) && !(compression == BI_RLE4 && bits == 4))
        return std::nullopt;
    // Run-length bits must run bottom-up. The sign was dropped from height above, so it is read
    // from the header again.
    if (rle && static_cast<int32_t>(u32(p + 8)) < 0) return std::nullopt;
    size_t full = bits <= 8 ? size_t{1} << bits : 0;
    // The table is bounded even above 8 bits, where it is optional; this also keeps the count
    // within what paletteOf stores in a WORD.
    if (used > 256 || (bits <= 8 && used > full)) return std::nullopt;
    l.colours = used ? used : full;
    // A 40-byte header has its three colour masks after it, 12 bytes ahead of any table; the
    // longer headers contain them.
    l.tableBytes = l.colours * 4 + (fields && l.headerSize == 40 ? 12 : 0);
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, so (240 + 31) / 32 * 4 = 32
    // bytes. A run-length size cannot be computed and comes from the header, where 0 is refused.
    uint64_t image = rle ? u32(p + 20) : (static_cast<uint64_t>(bits) * width + 31) / 32 * 4 * height;
    if (image == 0 || image > kMaxImageBytes || l.bitsOffset() > n) return std::nullopt;
    l.imageBytes = static_cast<size_t>(image);
    return l;
}

// A 12-byte core header and its 3-byte table widened to a 40-byte header and a 4-byte table.
std::optional<std::vector<uint8_t>> widenedCore(const uint8_t* p, size_t n, size_t& fileTableBytes) {
    // Only lengths are checked here. A depth such as 3 passes and is refused when headerLayout
    // reads the widened header. The zero fill leaves the compression as BI_RGB and the colour
    // count at 0, meaning a full table.
    if (n < 12) return std::nullopt;
    unsigned bits = u16(p + 10);
    size_t colours = bits <= 8 ? size_t{1} << bits : 0;
    fileTableBytes = colours * 3;
    if (12 + fileTableBytes > n) return std::nullopt;
    std::vector<uint8_t> out(40 + colours * 4, 0);
    put32(&out[0], 40);
    put32(&out[4], u16(p + 4));
    put32(&out[8], u16(p + 6));
    put16(&out[12], u16(p + 8));
    put16(&out[14], static_cast<uint16_t>(bits));
    for (size_t i = 0; i < colours; ++i) std::memcpy(&out[40 + i * 4], p + 12 + i * 3, 3);
    return out;
}

}  // namespace

// `n` may exceed the DIB's size, as a global block can be larger than was asked for; only a
// shortage is refused.
std::optional<Layout> layoutOf(const uint8_t* p, size_t n) {
    std::optional<Layout> l = p ? headerLayout(p, n) : std::nullopt;
    if (!l || l->total() > n) return std::nullopt;
    return l;
}

std::vector<uint8_t> packedFromImage(std::string_view image) {
    if (image.size() < kFileHeaderSize + 12) return {};
    const uint8_t* file = reinterpret_cast<const uint8_t*>(image.data());
    const uint8_t* dibStart = file + kFileHeaderSize;
    size_t available = image.size() - kFileHeaderSize, fileTableBytes = 0, fileHeaderSize = u32(dibStart);
    std::vector<uint8_t> head;
    if (fileHeaderSize == 12) {
        std::optional<std::vector<uint8_t>> wide = widenedCore(dibStart, available, fileTableBytes);
        if (!wide) return {};
        head = std::move(*wide);
    } else {
        std::optional<Layout> l = headerLayout(dibStart, available);
        if (!l) return {};
        fileTableBytes = l->tableBytes;
        head.assign(dibStart, dibStart + l->bitsOffset());
    }
    // Both paths meet here, and a widened core header gets its first full check. The layout now
    // describes `head`, no longer the file.
    std::optional<Layout> l = headerLayout(head.data(), head.size());
    if (!l) return {};
    // Measured with the file's own header and table: an 8-bit core image ends its table at 14 + 12
    // + 768 = 794, though the widened one takes 40 + 1024 bytes. A gap before the bits is allowed,
    // an overlap is not. The 64-bit sums cannot wrap for a huge offset.
    uint64_t tableEnd = kFileHeaderSize + fileHeaderSize + fileTableBytes, offset = u32(file + 10);
    if (offset < tableEnd || offset + l->imageBytes > image.size()) return {};
    if (l->headerSize == 124 && (u32(&head[56]) == kProfileLinked || u32(&head[56]) == kProfileEmbedded)) {
        put32(&head[56], kSRGB);   // the profile lay outside the DIB's bytes
        put32(&head[112], 0);
        put32(&head[116], 0);
    }
    // `head` ends exactly at bitsOffset(), so the bits land where the layout expects them and any
    // gap in the file disappears.
    head.insert(head.end(), file + offset, file + offset + l->imageBytes);
    return head;
}

// `l` must be the layout of `p`, since total() bytes are read unchecked. The file header is filled
// in before the append, which may move the string's buffer and leave `h` dangling.
std::string imageFromPacked(const uint8_t* p, const Layout& l) {
    std::string out(kFileHeaderSize, '\0');
    uint8_t* h = reinterpret_cast<uint8_t*>(out.data());
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, static_cast<uint32_t>(kFileHeaderSize + l.total()));
    put32(h + 10, static_cast<uint32_t>(kFileHeaderSize + l.bitsOffset()));
    out.append(reinterpret_cast<const char*>(p), l.total());
    return out;
}

// Gives an empty Block when allocation or locking fails. Locked keeps its own copy of the handle,
// so the memory is unlocked even after `b` has been moved into the result.
Block Block::copyOf(const std::vector<uint8_t>& bytes) {
    Block b(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    Locked to(b.get());
    if (!to.data()) return Block();
    std::memcpy(to.data(), bytes.data(), bytes.size());
    return b;
}

Block& Block::operator=(Block&& o) noexcept {
    // Without this test a self-move would free the block and then keep its dead handle.
    if (this != &o) {
        if (h_) GlobalFree(h_);
        h_ = o.release();
    }
    return *this;
}

Block::~Block() {
    if (h_) GlobalFree(h_);
}

// An empty file gives an empty string, which differs from the nullopt of a file that cannot be
// opened.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Opening empties an existing file, so its former contents are gone even if the write then fails.
bool writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// `l` must come from checking these same bytes, because GDI reads the table and bits through bare
// pointers. The caller owns the bitmap.
HBITMAP bitmapOf(HDC dc, const uint8_t* p, const Layout& l) {
    auto make = [&](HDC on) {
        return CreateDIBitmap(on, reinterpret_cast<const BITMAPINFOHEADER*>(p), CBM_INIT, p + l.bitsOffset(),
                              reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
    };
    if (dc) return make(dc);
    // The screen's context only when none is given: taking it costs a round trip to the system.
    gdi::WindowContext screen(nullptr);
    return make(screen);
}

HPALETTE paletteOf(const uint8_t* p, const Layout& l) {
    if (l.colours == 0) return nullptr;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + l.colours * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(l.colours);
    // Counted back from the bits, so that colour masks standing before the table are skipped. The
    // entries are stored blue first and are turned round for the palette.
    const uint8_t* table = p + l.bitsOffset() - l.colours * 4;
    for (size_t i = 0; i < l.colours; ++i)
        lp->palPalEntry[i] = {table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0};
    return CreatePalette(lp);
}

// Asks GetDIBits twice: first without a buffer to complete the header, then for the colour table
// and bits once the layout is known. The starting 1064 bytes hold a header with the largest table.
std::vector<uint8_t> packedFromBitmap(HBITMAP bitmap, HPALETTE palette) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return {};
    std::vector<uint8_t> dib(40 + 256 * 4, 0);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = 40;
    h->biWidth = bm.bmWidth;
    h->biHeight = bm.bmHeight;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    h->biCompression = BI_RGB;
    gdi::WindowContext screen(nullptr);
    // Selected before the calls because GetDIBits takes the colours of a palette bitmap from the
    // context. Declared after `screen`, it is destroyed before it.
    gdi::PaletteSelection chosen(screen, palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, info, DIB_RGB_COLORS)) return {};
    h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biCompression = BI_RGB;   // the bits are asked for as plain RGB
    h->biSizeImage = 0;
    // Computes the size from the plain RGB header: 10 x 10 at 24 bits needs 40 + 32 * 10 = 360
    // bytes.
    std::optional<Layout> l = headerLayout(dib.data(), dib.size());
    if (!l) return {};
    dib.resize(l->total());
    // The resize may have moved the buffer, so the pointer is taken afresh.
    info = reinterpret_cast<BITMAPINFO*>(dib.data());
    if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), dib.data() + l->bitsOffset(), info, DIB_RGB_COLORS))
        return {};
    return dib;
}

}  // namespace win::dib
