/*
 * Builds an enhanced metafile in memory, low byte first, from a chain of drawing calls. Each call
 * lays out one record and ends in raw(), which appends it to a shared body and counts it, so
 * records stand in call order. The header needs the final size and count, so bytes() writes it,
 * and the end record, only when asked; it changes nothing, and more records may follow.
 */
#include "tests/pdf/emfbytes.h"

#include <fstream>

namespace pdftest {

namespace {
// Signed values arrive cast to unsigned, which keeps their two's complement bits, so negative
// coordinates and heights survive.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
}  // namespace

EmfBytes::EmfBytes(int devW, int devH, int mmW, int mmH) : devW_(devW), devH_(devH), mmW_(mmW), mmH_(mmH) {}

// Padding comes before the size is written, because the size counts it and the 8 bytes of type and
// size: a 5-byte body becomes 8 and the record 16.
EmfBytes& EmfBytes::raw(uint32_t type, std::string body) {
    while (body.size() % 4) body += '\0';
    put32(body_, type);
    put32(body_, static_cast<uint32_t>(body.size() + 8));
    body_ += body;
    ++records_;
    return *this;
}

EmfBytes& EmfBytes::rec(uint32_t type, const std::vector<int32_t>& fields) {
    std::string body;
    for (int32_t f : fields) put32(body, static_cast<uint32_t>(f));
    return raw(type, body);
}

EmfBytes& EmfBytes::font(uint32_t ih, int32_t height, int32_t weight, bool italic, const std::u16string& face,
                         bool underline) {
    std::string b;
    put32(b, ih);
    put32(b, static_cast<uint32_t>(height));
    put32(b, 0);   // width
    put32(b, 0);   // escapement
    put32(b, 0);   // orientation
    put32(b, static_cast<uint32_t>(weight));
    b += static_cast<char>(italic);
    b += static_cast<char>(underline);
    b += std::string(6, '\0');   // strike-out, charset, precisions, quality, pitch and family
    // The face name always fills 32 units: a shorter one is padded with zeros, a longer one is
    // cut.
    for (size_t i = 0; i < 32; ++i) put16(b, i < face.size() ? face[i] : 0);
    return raw(82, b);
}

EmfBytes& EmfBytes::text(int32_t x, int32_t y, const std::u16string& s, const std::vector<int32_t>& dx) {
    std::string b;
    for (int i = 0; i < 4; ++i) put32(b, 0);   // bounds
    put32(b, 1);                               // compatible graphics mode
    put32(b, 0);
    put32(b, 0);                               // scales
    put32(b, static_cast<uint32_t>(x));
    put32(b, static_cast<uint32_t>(y));
    put32(b, static_cast<uint32_t>(s.size()));
    // Offsets count from the start of the record: 8 bytes of type and size plus 68 of fields. The
    // advances begin at the next multiple of 4, so five characters (10 bytes, padded to 12) put
    // them at 88.
    const uint32_t offString = 76;
    const uint32_t offDx = offString + static_cast<uint32_t>((s.size() * 2 + 3) / 4 * 4);
    put32(b, offString);
    put32(b, 0);                               // options
    for (int i = 0; i < 4; ++i) put32(b, 0);   // rectangle
    put32(b, offDx);
    for (char16_t c : s) put16(b, c);
    while ((b.size() + 8) % 4) b += '\0';
    for (int32_t d : dx) put32(b, static_cast<uint32_t>(d));
    return raw(84, b);
}

// `rgb` must hold w × h × 3 bytes.
EmfBytes& EmfBytes::picture(int32_t x, int32_t y, int32_t cx, int32_t cy, int w, int h,
                            const std::vector<uint8_t>& rgb) {
    // Rows are padded to 4 bytes: 2 pixels take 6 bytes, stored as 8.
    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
    std::string info, bits;
    put32(info, 40);
    put32(info, static_cast<uint32_t>(w));
    put32(info, static_cast<uint32_t>(h));
    put16(info, 1);
    put16(info, 24);
    for (int i = 0; i < 6; ++i) put32(info, 0);
    // The last row goes first and each pixel is stored blue, green, red, as a bottom-up bitmap
    // requires.
    for (int row = h - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = rgb.data() + (size_t(row) * w + col) * 3;
            line += static_cast<char>(p[2]);
            line += static_cast<char>(p[1]);
            line += static_cast<char>(p[0]);
        }
        line.resize(stride, '\0');
        bits += line;
    }
    std::string b;
    for (int i = 0; i < 4; ++i) put32(b, 0);   // bounds
    // 80 is 8 bytes of type and size plus 72 of fields; the pixels follow the 40-byte bitmap
    // header, at 120.
    const uint32_t offBmi = 80, offBits = offBmi + static_cast<uint32_t>(info.size());
    for (int32_t v : {x, y, 0, 0, w, h}) put32(b, static_cast<uint32_t>(v));
    put32(b, offBmi);
    put32(b, static_cast<uint32_t>(info.size()));
    put32(b, offBits);
    put32(b, static_cast<uint32_t>(bits.size()));
    put32(b, 0);          // DIB_RGB_COLORS
    put32(b, 0xCC0020);   // SRCCOPY
    put32(b, static_cast<uint32_t>(cx));
    put32(b, static_cast<uint32_t>(cy));
    return raw(81, b + info + bits);
}

std::string EmfBytes::bytes() const {
    std::string eof;
    put32(eof, 14);
    put32(eof, 20);
    put32(eof, 0);
    put32(eof, 0);
    put32(eof, 20);
    std::string h;
    put32(h, 1);
    put32(h, 108);
    for (int v : {0, 0, devW_ - 1, devH_ - 1}) put32(h, static_cast<uint32_t>(v));
    for (int v : {0, 0, mmW_ * 100, mmH_ * 100}) put32(h, static_cast<uint32_t>(v));
    put32(h, 0x464D4520);
    put32(h, 0x10000);
    put32(h, static_cast<uint32_t>(108 + body_.size() + eof.size()));
    // The two extra records are the header and the end record.
    put32(h, static_cast<uint32_t>(records_ + 2));
    // The handle count is fixed, so object numbers must stay below 16.
    put16(h, 16);
    put16(h, 0);
    put32(h, 0);   // no description
    put32(h, 0);
    put32(h, 0);   // no palette
    put32(h, static_cast<uint32_t>(devW_));
    put32(h, static_cast<uint32_t>(devH_));
    put32(h, static_cast<uint32_t>(mmW_));
    put32(h, static_cast<uint32_t>(mmH_));
    put32(h, 0);
    put32(h, 0);
    put32(h, 0);
    put32(h, static_cast<uint32_t>(mmW_ * 1000));
    put32(h, static_cast<uint32_t>(mmH_ * 1000));
    return h + body_ + eof;
}

void EmfBytes::save(const std::filesystem::path& p) const {
    std::ofstream out(p, std::ios::binary);
    const std::string b = bytes();
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

std::vector<int32_t> evenAdvances(size_t n, int32_t each) { return std::vector<int32_t>(n, each); }

}  // namespace pdftest
