// Index key encodings (see cdx_key.h).
#include "runtime/tables/cdx_key.h"

#include <cstdint>
#include <cstring>

namespace rt::tables::cdxkey {

// Turns values into fixed-length byte strings whose memcmp order is the order of the values, and
// back. Dates pass through the numeric encoding, so number and toNumber must stay exact inverses,
// apart from -0 becoming +0.
std::string character(std::string_view text, int keyLen) {
    std::string k(text.substr(0, static_cast<size_t>(keyLen)));
    k.resize(static_cast<size_t>(keyLen), ' ');
    return k;
}

std::string number(double v) {
    if (v == 0) v = 0;   // -0 sorts with +0
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // 1.0 (3FF0 and zeros) becomes BFF0 and zeros; -1.0 (BFF0 and zeros) becomes 400F and all FF,
    // which sorts before it.
    bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
    std::string k(8, '\0');
    for (int i = 7; i >= 0; --i) {
        k[static_cast<size_t>(i)] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    return k;
}

double toNumber(std::string_view key) {
    // A key too short to hold a double reads as 0.
    if (key.size() < 8) return 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(key[static_cast<size_t>(i)]);
    bits = (bits & 0x8000000000000000ull) ? (bits & ~0x8000000000000000ull) : ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string date(long julianDay) { return number(static_cast<double>(julianDay)); }
long toDate(std::string_view key) { return static_cast<long>(toNumber(key)); }
std::string logical(bool v) { return v ? "T" : "F"; }

}  // namespace rt::tables::cdxkey
