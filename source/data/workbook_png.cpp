// Pictures of the workbook as PNG files (workbook_files.h): eight-bit RGBA, no filtering,
// one zlib stream. The pasted pictures are small, so nothing is tuned for size.
#include <zlib.h>

#include <cstdint>

#include "source/data/workbook_files.h"

namespace office {

namespace {

void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk: length, type, data and the CRC of type and data.
void putChunk(std::string& out, const char type[4], const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBig32(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

}  // namespace

std::string pngOf(const Pixels& pixels) {
    if (!pixels.valid()) return {};
    const size_t stride = static_cast<size_t>(pixels.width) * 4;
    // Each row starts with its filter type, 0 (none).
    std::string raw;
    raw.reserve((stride + 1) * static_cast<size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(pixels.rgba.data()) + stride * static_cast<size_t>(y), stride);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::string header;
    putBig32(header, static_cast<uint32_t>(pixels.width));
    putBig32(header, static_cast<uint32_t>(pixels.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, deflate, no filter, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", "");
    return out;
}

}  // namespace office
