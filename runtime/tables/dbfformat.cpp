// The DBF layout and the field encodings (layout in dbfformat.h).
#include "runtime/tables/dbfformat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/symbols.h"

namespace rt::tables {

namespace {

// 24 * 60 * 60 * 1000. A date-time value is its Julian day times this plus the milliseconds since
// midnight, so division gives back the day and the remainder the time.
constexpr int64_t kMillisPerDay = 86400000;

// strchr() also finds the string's closing zero, so without the second test a zero type byte would
// count as known.
bool knownType(char t) { return std::strchr("CNFDLMIBYT", t) != nullptr && t != 0; }

// Width a type must have, 0 when any width serves.
int fixedWidth(char t) {
    switch (t) {
    case 'D': return 8;
    case 'L': return 1;
    case 'M': return kMemoWidth;
    case 'I': return 4;
    case 'B': case 'Y': case 'T': return 8;
    // C, N and F keep the width they were given; layoutFields() checks its range.
    default: return 0;
    }
}

// Accepts 1 to 10 characters, which leaves room for a zero in the descriptor's 11-byte name.
// Lower-case ASCII letters fail, so layoutFields() converts the name first. A1 passes, 1A does
// not.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 10) return false;
    for (size_t i = 0; i < n.size(); ++i) {
        // Compared as unsigned: where char is signed, accented letters from 0x80 up would be
        // negative and fail the last test.
        auto c = static_cast<unsigned char>(n[i]);
        bool ok = (c >= 'A' && c <= 'Z') || c == '_' || (i > 0 && c >= '0' && c <= '9') || c >= 0x80;
        if (!ok) return false;
    }
    return true;
}

// Zero bytes count as blanks, since some writers fill unused fields with them. The result is a
// view into the caller's bytes and lives no longer than they do.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// Plain decimal text of at most 15 digits ("-123.45"): the digits as a whole number over a
// power of ten, which is exactly what strtod gives (both are exact doubles and the quotient
// is rounded once), without the C library's general conversion. False for anything else.
bool plainDecimal(std::string_view t, double& out) {
    static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    int64_t m = 0;
    // A fraction of -1 means no point has been seen yet; from the point on it counts the decimals.
    int digits = 0, fraction = -1;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        // A second point ends here too, as it is not a digit. Leading zeros count towards the 15,
        // which keeps m well below 2^53 and the kPow10 index within its table.
        if (c < '0' || c > '9' || ++digits > 15) return false;
        m = m * 10 + (c - '0');
        if (fraction >= 0) ++fraction;
    }
    if (digits == 0) return false;
    // For "-123.45" m is 12345 and fraction is 2, so d is 12345 / 100 = 123.45 and the sign is
    // applied last.
    const double d = static_cast<double>(m) / kPow10[fraction < 0 ? 0 : fraction];
    out = negative ? -d : d;
    return true;
}

Value decodeNumber(const FieldDesc& f, std::string_view bytes) {
    std::string_view t = trimBlanks(bytes);
    // A blank field reads as zero but still carries the field's width and decimals, so it displays
    // like any other value of that field.
    if (t.empty()) return f.dec > 0 ? Value::number(0.0, f.dec, f.len) : Value::integer(0, f.len);
    if (double d = 0; f.dec > 0 && plainDecimal(t, d)) return Value::number(d, f.dec, f.len);
    std::string s(t);
    // Whole numbers stay integers all the way: 12345678901234567 has more digits than a double can
    // hold exactly. Text with a point or an exponent goes on to strtod().
    if (f.dec == 0 && s.find_first_of(".eE") == std::string::npos) {
        char* end = nullptr;
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == '\0') return Value::integer(v, f.len);
    }
    double d = std::strtod(s.c_str(), nullptr);
    // strtod() accepts words such as "inf" and "nan" and overflows on 1e999; all of these read as
    // zero. Text that is no number at all, such as asterisks, gives zero as well.
    if (!std::isfinite(d)) d = 0;
    return Value::number(d, f.dec, f.len);
}

// Digits of a non-negative integer right-aligned in out[0, width) with a decimal point
// `dec` places from the right; false when it does not fit (out then holds some of it).
// Written straight into the field from its end, blanks last: no copy through a buffer.
bool placeScaled(int64_t scaled, bool negative, int width, int dec, char* out) {
    // The least that must fit: the decimals, their point, one whole digit and the sign. Longer
    // whole parts are caught while the digits are written.
    if (dec + (dec > 0 ? 1 : 0) + 1 + (negative ? 1 : 0) > width) return false;
    char* p = out + width;
    uint64_t u = static_cast<uint64_t>(scaled);
    // Runs dec times even after u reaches zero, which supplies the leading zeros: 5 with two
    // decimals becomes 0.05. In a width of 8, -12345 with two decimals is written as 45, the
    // point, 123, the minus and one blank.
    for (int i = 0; i < dec; ++i, u /= 10) *--p = static_cast<char>('0' + u % 10);
    if (dec > 0) *--p = '.';
    // The body runs at least once, so a value below one still gets a 0 before its point.
    do {
        if (p == out) return false;
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) {
        if (p == out) return false;
        *--p = '-';
    }
    while (p != out) *--p = ' ';
    return true;
}

// Fills exactly f.len bytes and has no failure result: a number that does not fit, or is not
// finite, leaves the field full of asterisks.
void encodeNumber(const FieldDesc& f, const Value& v, char* out) {
    // Exact integers and doubles that are exact at the field's decimals take the short way;
    // the rest goes through the run-time's number text, whose rounding STR() shares.
    static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    double d = v.asDouble();
    if (f.dec < 10 && std::isfinite(d) && std::fabs(d) < 1e15) {
        double scaled = d * kPow10[f.dec];
        double whole = std::round(scaled);
        // An integer below 1e9 times at most 1e9 stays inside 64 bits. A double must lie within a
        // 1e-7 part of a whole number once scaled: 12.34 at two decimals gives 1234 and passes,
        // while 12.345 gives 1234.5 and goes to numberText().
        if (v.isInteger() ? f.dec == 0 || std::fabs(d) < 1e9 : std::fabs(scaled - whole) < 1e-7 * std::max(1.0, std::fabs(whole))) {
            // An integer in a field without decimals is taken directly, not through the double, so
            // none of its digits are lost.
            int64_t s = v.isInteger() && f.dec == 0 ? v.asInt64() : static_cast<int64_t>(whole);
            bool negative = s < 0;
            if (placeScaled(negative ? -s : s, negative && s != 0, f.len, f.dec, out)) return;
            std::memset(out, '*', static_cast<size_t>(f.len));
            return;
        }
    }
    std::string t = std::isfinite(d) ? numberText(v, f.len, f.dec) : std::string();
    // Text of any other length is replaced, which also keeps the copy below within the field. A
    // number that is not finite arrives here as an empty string.
    if (t.size() != static_cast<size_t>(f.len)) t.assign(static_cast<size_t>(f.len), '*');
    std::memcpy(out, t.data(), t.size());
}

}  // namespace

// Types stored as little-endian binary rather than text. A single such field makes layoutFields()
// choose the binary version byte and the longer header.
bool binaryType(char t) { return t == 'I' || t == 'B' || t == 'Y' || t == 'T'; }

// Read as unsigned bytes, because a signed char from 0x80 up would spread its sign over the higher
// bits. Bytes 01 02 00 00 give 513; getBE32() gets the same from 00 00 02 01.
uint32_t getLE32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
void putLE32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint16_t getLE16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | u[1] << 8);
}
void putLE16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
uint32_t getBE32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}
void putBE32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

bool DbfHeader::hasMemo() const {
    for (const FieldDesc& f : fields)
        if (f.type == 'M') return true;
    return false;
}

// Can be called twice: first with the opening bytes, then, if need was set, with that many. need
// is written only when the fixed part is sound but the descriptors are cut short. On failure out
// may be partly filled.
bool parseHeader(std::string_view bytes, DbfHeader& out, std::string& why, size_t* need) {
    if (bytes.size() < static_cast<size_t>(kDbfHeaderSize)) {
        why = "cabecera incompleta";
        return false;
    }
    const char* p = bytes.data();
    out = DbfHeader{};
    out.version = static_cast<uint8_t>(p[0]);
    out.year = 1900 + static_cast<unsigned char>(p[1]);
    out.month = static_cast<unsigned char>(p[2]);
    out.day = static_cast<unsigned char>(p[3]);
    out.recCount = getLE32(p + 4);
    out.headerLen = getLE16(p + 8);
    out.recordLen = getLE16(p + 10);
    // The low three bits are 3 for the classic versions, with or without a memo flag above them,
    // so 0x83 passes here. 0x30 to 0x32 have other low bits and need their own range.
    if ((out.version & 0x07) != 0x03 && out.version != kVersionMemo && (out.version < 0x30 || out.version > 0x32)) {
        why = rt::uiText<u8"no es una tabla DBF (versión desconocida)">;
        return false;
    }
    // The smallest table has one descriptor and the terminator in its header, and a record of the
    // deletion mark plus one byte of data.
    if (out.headerLen < kDbfHeaderSize + kDbfFieldSize + 1 || out.recordLen < 2) {
        why = "cabecera con longitudes imposibles";
        return false;
    }
    if (bytes.size() < static_cast<size_t>(out.headerLen)) {
        if (need) *need = static_cast<size_t>(out.headerLen);
        why = "cabecera incompleta";
        return false;
    }
    // Byte 0 of each record is the deletion mark, so the first field starts at 1.
    int offset = 1;
    // Stops at the terminator or at the header's end, whichever comes first; whatever follows the
    // terminator is not looked at.
    for (int at = kDbfHeaderSize; at + 1 <= out.headerLen; at += kDbfFieldSize) {
        if (p[at] == kFieldTerminator) break;
        if (at + kDbfFieldSize > out.headerLen) {
            why = "descriptor de campo incompleto";
            return false;
        }
        if (static_cast<int>(out.fields.size()) >= kMaxFields) {
            why = "demasiados campos";
            return false;
        }
        FieldDesc f;
        const char* d = p + at;
        // The name may fill all 11 bytes without a closing zero, so the scan is bounded.
        size_t nameLen = strnlen(d, 11);
        f.name = upperName(std::string_view(d, nameLen));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        f.len = static_cast<unsigned char>(d[16]);
        f.dec = static_cast<unsigned char>(d[17]);
        // A text field 300 wide has 44 in the width byte and 1 in the decimals byte: 44 + 256 * 1.
        // buildHeader() splits it the same way.
        if (f.type == 'C') f.len += 256 * f.dec, f.dec = 0;   // long texts keep the high byte there
        f.offset = offset;
        // Types this engine does not create (other writers' system and binary fields) are
        // read as raw bytes, so such tables still open.
        if (f.type < '0' || f.len == 0 || f.name.empty()) {
            why = "campo " + std::to_string(out.fields.size() + 1) + rt::uiText<u8" no válido">;
            return false;
        }
        offset += f.len;
        out.fields.push_back(std::move(f));
    }
    if (out.fields.empty()) {
        why = "la tabla no tiene campos";
        return false;
    }
    // By now offset is 1 plus all the widths. Fields of 10 and 8 need a record length of 19; any
    // other figure would mean fields read from the wrong places.
    if (offset != out.recordLen) {
        why = "la longitud de registro no coincide con los campos";
        return false;
    }
    return true;
}

// Prepares a new table's header from its field list: cleans up the names and types, forces fixed
// widths, then derives offsets, lengths and version. It must run before buildHeader(), which
// relies on those results. On false, h may already be partly changed.
bool layoutFields(DbfHeader& h, std::string& why) {
    if (h.fields.empty() || h.fields.size() > static_cast<size_t>(kMaxFields)) {
        why = rt::uiText<u8"número de campos no válido">;
        return false;
    }
    int offset = 1;
    for (size_t i = 0; i < h.fields.size(); ++i) {
        FieldDesc& f = h.fields[i];
        f.name = upperName(f.name);
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        if (!validName(f.name)) {
            why = rt::uiText<u8"nombre de campo no válido: "> + f.name;
            return false;
        }
        // Earlier names are already in upper case, so Name and NAME count as the same field.
        for (size_t j = 0; j < i; ++j)
            if (h.fields[j].name == f.name) {
                why = "campo repetido: " + f.name;
                return false;
            }
        if (!knownType(f.type)) {
            why = rt::uiText<u8"tipo de campo no válido: "> + f.name;
            return false;
        }
        // The caller's width is overridden for fixed types: a D field becomes 8 wide whatever was
        // asked. Y has 4 decimals, B keeps its own and the others get none.
        if (int w = fixedWidth(f.type)) f.len = w, f.dec = f.type == 'Y' ? 4 : (f.type == 'B' ? f.dec : 0);
        if (f.type == 'C') f.dec = 0;
        bool numeric = f.type == 'N' || f.type == 'F';
        // Only C may pass 255, as its high byte goes into the unused decimals byte. Numbers are at
        // most 20 wide and need room for a digit and the point: a width of 5 allows 3 decimals, as
        // in 9.999.
        if (f.len < 1 || (f.type != 'C' && f.len > 255) || f.len > 65000 || f.dec < 0 ||
            (numeric && (f.len > 20 || (f.dec > 0 && f.dec > f.len - 2)))) {
            why = rt::uiText<u8"ancho de campo no válido: "> + f.name;
            return false;
        }
        f.offset = offset;
        offset += f.len;
    }
    if (offset > kMaxRecordLength) {
        why = "registro demasiado largo";
        return false;
    }
    h.recordLen = offset;
    h.headerLen = kDbfHeaderSize + kDbfFieldSize * static_cast<int>(h.fields.size()) + 1;
    h.version = h.hasMemo() ? kVersionMemo : kVersionPlain;
    // Checked after the memo version so that a binary field wins when a table has both. The extra
    // header bytes then come after the terminator.
    for (const FieldDesc& f : h.fields)
        if (binaryType(f.type)) h.version = kVersionBinary;
    if (h.version == kVersionBinary) h.headerLen += kBacklinkSize;
    return true;
}

std::string buildHeader(const DbfHeader& h) {
    // Starts as zeros, so name padding, reserved bytes and any space after the terminator need no
    // writing of their own.
    std::string out(static_cast<size_t>(h.headerLen), '\0');
    char* p = out.data();
    p[0] = static_cast<char>(h.version);
    p[1] = static_cast<char>(h.year - 1900);
    p[2] = static_cast<char>(h.month);
    p[3] = static_cast<char>(h.day);
    putLE32(p + 4, static_cast<uint32_t>(h.recCount));
    putLE16(p + 8, static_cast<uint16_t>(h.headerLen));
    putLE16(p + 10, static_cast<uint16_t>(h.recordLen));
    p[28] = h.hasMemo() ? 0x02 : 0x00;
    p[29] = 0x03;   // Windows ANSI
    int at = kDbfHeaderSize;
    for (const FieldDesc& f : h.fields) {
        char* d = p + at;
        // At most 10 bytes are copied, which leaves the name's 11th byte as its closing zero.
        std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
        d[11] = f.type;
        putLE32(d + 12, static_cast<uint32_t>(f.offset));
        d[16] = static_cast<char>(f.len & 0xFF);
        d[17] = static_cast<char>(f.type == 'C' ? (f.len >> 8) : f.dec);
        at += kDbfFieldSize;
    }
    p[at] = kFieldTerminator;
    return out;
}

// Changes only the record count, at the offset buildHeader() uses, so an append need not rebuild
// the header. The string must hold at least 8 bytes.
void putCount(std::string& fixedPart, int64_t count) { putLE32(fixedPart.data() + 4, static_cast<uint32_t>(count)); }

// Types not listed count as text, in line with decodeField(), which returns their raw bytes.
char valueType(char t) {
    switch (t) {
    case 'N': case 'F': case 'I': case 'B': case 'Y': return 'N';
    case 'D': return 'D';
    case 'L': return 'L';
    case 'M': return 'M';
    case 'T': return 'T';
    default: return 'C';
    }
}

Value emptyValue(const FieldDesc& f) {
    switch (valueType(f.type)) {
    case 'N': return f.dec > 0 ? Value::number(0.0, f.dec, f.len) : Value::integer(0, f.type == 'I' ? 10 : f.len);
    case 'D': return Value::date(0);
    case 'L': return Value::logical(false);
    case 'M': return Value::memo("");
    case 'T': return Value::dateTime(0);
    default: return Value::string(std::string(static_cast<size_t>(f.len), ' '));
    }
}

// Gives 0 for no memo and -1 for text that is not a block number, so callers must tell the two
// apart.
int64_t memoBlock(std::string_view bytes) {
    std::string_view t = trimBlanks(bytes);
    if (t.empty()) return 0;
    // Four-byte fields hold a binary number. It is read from the untrimmed bytes, since a zero or
    // 0x20 byte at either end is part of the value.
    if (bytes.size() == 4) return getLE32(bytes.data());
    int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        // Block numbers are 32-bit. Testing after each digit also stops a long run of digits from
        // overflowing n.
        if (n > 0xFFFFFFFFLL) return -1;
    }
    return n;
}

// Returns 0, the empty date, for blanks, for anything but eight digits and for a month or day out
// of range.
int64_t storedJulian(std::string_view b) {
    const bool whole = b.size() == 8 && b.front() != ' ' && b.front() != '\0' && b.back() != ' ' && b.back() != '\0';
    const std::string_view t = whole ? b : trimBlanks(b);   // the usual 8 bytes need no trimming
    if (t.size() != 8) return 0;
    // The eight bytes in one word, the first in the lowest byte. A byte below '0' borrows into
    // its high bit, one above '9' carries into it, one from 0x80 has it: only digits leave every
    // high bit clear (the lowest offending byte is seen before any borrow or carry it makes).
    static_assert(std::endian::native == std::endian::little, "the first byte read is the lowest");
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    uint64_t x;
    std::memcpy(&x, t.data(), sizeof x);
    // '9' + 0x46 is 0x7F, still clear, while the next character, ':', reaches 0x80. '0' - 0x30 is
    // 0, while '/' borrows and sets the bit.
    if ((x | (x + 0x46 * kOnes) | (x - 0x30 * kOnes)) & (0x80 * kOnes)) return 0;
    const uint64_t digits = x - 0x30 * kOnes;
    // Each digit times ten plus the next, kept in the even bytes: 16-bit lanes "YY", "YY", "MM", "DD".
    const uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
    // For "20240315" the lanes hold 20, 24, 3 and 15, so the year is 20 * 100 + 24 = 2024. No lane
    // exceeds 99, so none spills into the next.
    const int year = static_cast<int>(pairs & 0xFF) * 100 + static_cast<int>((pairs >> 16) & 0xFF);
    const int month = static_cast<int>((pairs >> 32) & 0xFF), day = static_cast<int>((pairs >> 48) & 0xFF);
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return julianFromYMD(year, month, day);
}

// b must hold the field's full width, as the binary cases read 4 or 8 bytes without testing. A
// memo field falls to the default and gives its raw bytes; memoBlock() is what turns those into a
// number.
Value decodeField(const FieldDesc& f, std::string_view b) {
    switch (f.type) {
    case 'C': return Value::string(b);
    case 'N': case 'F': return decodeNumber(f, b);
    case 'D': return Value::date(storedJulian(b));
    case 'L': return Value::logical(b[0] == 'T' || b[0] == 't' || b[0] == 'Y' || b[0] == 'y');
    // The cast through int32_t restores the sign: four FF bytes are -1, not 4294967295.
    case 'I': return Value::integer(static_cast<int32_t>(getLE32(b.data())), 10);
    case 'B': {
        uint64_t bits = uint64_t(getLE32(b.data())) | uint64_t(getLE32(b.data() + 4)) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) d = 0;
        return Value::number(d, f.dec, 20);
    }
    case 'Y': {
        uint64_t bits = uint64_t(getLE32(b.data())) | uint64_t(getLE32(b.data() + 4)) << 32;
        // Stored as a whole number of ten-thousandths: 123400 is 12.34.
        return Value::number(static_cast<double>(static_cast<int64_t>(bits)) / 10000.0, 4, 20);
    }
    case 'T': {
        int64_t day = static_cast<int32_t>(getLE32(b.data()));
        int64_t ms = static_cast<int32_t>(getLE32(b.data() + 4));
        // A day of zero or less is the empty date-time; a bad time on a good day keeps the day and
        // falls back to midnight.
        if (day <= 0) return Value::dateTime(0);
        if (ms < 0 || ms >= kMillisPerDay) ms = 0;
        return Value::dateTime(day * kMillisPerDay + ms);
    }
    default: return Value::string(b);
    }
}

void encodeMemoBlock(int64_t block, char* out) {
    if (block <= 0) {
        std::memset(out, ' ', kMemoWidth);
        return;
    }
    // snprintf() adds a closing zero, which would land one byte past the field if it wrote
    // straight into out.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*lld", kMemoWidth, static_cast<long long>(block));
    std::memcpy(out, buf, kMemoWidth);
}

// Returns false when the value's type or range does not suit the field, and in those cases out has
// not been touched. Memo fields also give false, since their block number is written by
// encodeMemoBlock().
bool encodeField(const FieldDesc& f, const Value& v, char* out) {
    auto len = static_cast<size_t>(f.len);
    switch (f.type) {
    case 'C': {
        if (!v.isString()) return false;
        const std::string& s = v.str();
        // Longer text is cut to the width without an error; shorter text is padded with blanks.
        size_t n = std::min(s.size(), len);
        std::memcpy(out, s.data(), n);
        std::memset(out + n, ' ', len - n);
        return true;
    }
    case 'N': case 'F':
        if (!v.isNumber()) return false;
        encodeNumber(f, v, out);
        return true;
    case 'D': {
        if (!v.isDate() && !v.isDateTime()) return false;
        int64_t jd = v.isDate() ? v.julian() : v.millis() / kMillisPerDay;
        // An empty date is stored as eight blanks, which storedJulian() reads back as 0.
        if (jd <= 0) {
            std::memset(out, ' ', 8);
            return true;
        }
        int y, m, d;
        ymdFromJulian(jd, y, m, d);
        if (y < 0 || y > 9999) return false;
        // 15 March 2024 splits into 20, 24, 3 and 15, each written as two digits: 20240315. The
        // year test above keeps every part within two digits.
        int parts[] = {y / 100, y % 100, m, d};
        for (int i = 0; i < 4; ++i) {
            out[2 * i] = static_cast<char>('0' + parts[i] / 10);
            out[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
        }
        return true;
    }
    case 'L':
        if (!v.isLogical()) return false;
        out[0] = v.asLogical() ? 'T' : 'F';
        return true;
    case 'I': {
        if (!v.isNumber()) return false;
        double d = std::round(v.asDouble());
        // Tested after rounding and before the cast, as converting a double outside the int32_t
        // range is undefined. 2147483647.4 rounds down and still fits.
        if (d < -2147483648.0 || d > 2147483647.0) return false;
        putLE32(out, static_cast<uint32_t>(static_cast<int32_t>(d)));
        return true;
    }
    case 'B': {
        if (!v.isNumber()) return false;
        double d = v.asDouble();
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        putLE32(out, static_cast<uint32_t>(bits));
        putLE32(out + 4, static_cast<uint32_t>(bits >> 32));
        return true;
    }
    case 'Y': {
        if (!v.isNumber()) return false;
        double scaled = std::round(v.asDouble() * 10000.0);
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too. The limit lies just under the largest 64-bit integer.
        if (!(std::fabs(scaled) < 9.2e18)) return false;
        auto bits = static_cast<uint64_t>(static_cast<int64_t>(scaled));
        putLE32(out, static_cast<uint32_t>(bits));
        putLE32(out + 4, static_cast<uint32_t>(bits >> 32));
        return true;
    }
    case 'T': {
        if (!v.isDateTime() && !v.isDate()) return false;
        int64_t day = v.isDate() ? v.julian() : v.millis() / kMillisPerDay;
        // A plain date is stored as midnight of its day. Day first, then milliseconds, is the
        // order decodeField() expects.
        int64_t ms = v.isDate() ? 0 : v.millis() % kMillisPerDay;
        putLE32(out, static_cast<uint32_t>(day));
        putLE32(out + 4, static_cast<uint32_t>(ms));
        return true;
    }
    default: return false;
    }
}

}  // namespace rt::tables
