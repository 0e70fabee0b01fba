// Variable files (.mem): encoding, parsing and the atomic rewrite. Layout in memfile.h.
#include "runtime/memfile.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace rt {

namespace {

constexpr size_t kHeaderSize = 32;
// The field is one byte longer than the longest name written, so a name put there by encodeEntry
// is followed by at least one zero byte. readName still accepts 11 characters with no zero after
// them.
constexpr size_t kNameField = 11;
constexpr size_t kMaxNameLength = 10;
// 32767 is 0x7FFF, so the length fits the two header bytes 16 and 17.
constexpr size_t kMaxValueBytes = 32767;            // a text and its terminating zero
constexpr size_t kMaxTextLength = kMaxValueBytes - 1;
constexpr uint8_t kTypeMark = 0x80;                 // high bit set on the type letter
// It counts as the end only where an entry would begin. No entry can start with it, as a name
// starts with a letter or an underscore, and the same byte inside a text or a number is plain
// data.
constexpr char kEndOfFile = 0x1A;

struct MemEntry {
    std::string name;
    Value value;
};

// --- encoding ---

void putDouble(std::string& out, double d) {
    // Shifting the bits out lowest byte first gives the same file whatever the machine's byte
    // order: 1.0 is 0x3FF0000000000000 and goes out as six zero bytes, then F0 and 3F.
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// A value with no width of its own gets the default for its magnitude, plus the decimals and their
// point: two decimals add 3. The cap keeps the width in its single header byte, where 300 would
// wrap to 44.
int numberWidth(const Value& v) {
    int width = v.width();
    if (width <= 0) {
        width = v.isInteger() ? defaultIntWidth(v.asInt64())
                              : defaultDblIntWidth(v.asDouble()) + (v.decimals() ? v.decimals() + 1 : 0);
    }
    return width > 255 ? 255 : width;
}

// Appends one entry; false (nothing written) for a value of a type the format cannot hold.
bool encodeEntry(std::string& out, const std::string& name, const Value& v) {
    // Starting from zeros pads the name and fills the unused bytes, so each branch sets only what
    // its type needs.
    std::string header(kHeaderSize, '\0');
    std::memcpy(header.data(), name.data(), name.size() < kMaxNameLength ? name.size() : kMaxNameLength);
    auto setType = [&](char letter) { header[11] = static_cast<char>(static_cast<uint8_t>(letter) | kTypeMark); };
    if (v.isString()) {
        // A longer text is cut to 32,766 bytes. The stored length counts the terminating zero:
        // "ABC" gives 4, so byte 16 is 4 and byte 17 is 0.
        size_t len = v.strLen() < kMaxTextLength ? v.strLen() : kMaxTextLength;
        size_t bytes = len + 1;
        setType('C');
        header[16] = static_cast<char>(bytes & 0xFF);
        header[17] = static_cast<char>((bytes >> 8) & 0xFF);
        out += header;
        out.append(v.str(), 0, len);
        out.push_back('\0');
    } else if (v.isNumber()) {
        setType('N');
        header[16] = static_cast<char>(numberWidth(v));
        header[17] = static_cast<char>(v.decimals());
        out += header;
        putDouble(out, v.asDouble());
    } else if (v.isDate()) {
        setType('D');
        header[16] = 1;
        out += header;
        putDouble(out, static_cast<double>(v.julian()));
    } else if (v.isLogical()) {
        setType('L');
        header[16] = 1;
        out += header;
        out.push_back(v.asLogical() ? 1 : 0);
    } else {
        // Nothing has been appended to out yet, as each branch adds the header only once its type
        // is known.
        return false;
    }
    return true;
}

// Must accept the same types as encodeEntry, since encodeVisible relies on it and does not look at
// that function's result.
bool storable(const Value& v) { return v.isString() || v.isNumber() || v.isDate() || v.isLogical(); }

std::string encodeVisible(std::string_view mask, bool like) {
    // An empty or all-blank mask takes every variable, and then like has no effect.
    bool everything = mask.find_first_not_of(' ') == std::string_view::npos;
    std::string out;
    // Names are cut to 10 characters; when two cut alike, the first written in visible()
    // order (newest privates, then publics) wins and the later ones are skipped, so the
    // variable the program sees under that name is the one saved.
    std::unordered_set<std::string> written;
    for (const auto& [name, cell] : runtime().memvars.visible()) {
        // The mask is tested against the full name, before it is cut.
        if (!everything && maskMatch(mask, name) != like) continue;
        const Value& v = cell->value.deref();
        // This comes before the name is recorded in written, so an array, for example, does not
        // block a later storable variable whose name cuts alike.
        if (!storable(v)) continue;
        std::string cut = name.substr(0, kMaxNameLength);
        if (!written.insert(cut).second) continue;
        encodeEntry(out, cut, v);
    }
    // Written even when no variable was taken: the file is then this one byte and reads back as no
    // entries.
    out.push_back(kEndOfFile);
    return out;
}

// --- parsing ---

double getDouble(const unsigned char* p) {
    uint64_t bits = 0;
    // Each byte is widened before the shift, because an int cannot be shifted by 32 or more
    // places.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool isNameStart(unsigned char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// The name field up to its first zero byte; empty when it is not a variable name.
std::string readName(const unsigned char* field) {
    size_t len = 0;
    while (len < kNameField && field[len] != 0) ++len;
    // An empty result is how parseMemFile learns that the entry is damaged.
    if (len == 0 || !isNameStart(field[0])) return {};
    for (size_t i = 1; i < len; ++i)
        if (!isNameChar(field[i])) return {};
    return std::string(reinterpret_cast<const char*>(field), len);
}

Value numberFromFile(double d, int width, int decimals) {
    // The limit of 9.0e18 lies below the largest int64_t, so the casts below stay in range;
    // infinities and NaN fail the first test. A 5 stored with 0 decimals comes back as an integer,
    // with 2 decimals as a number that keeps them.
    bool integral = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18;
    if (integral && decimals == 0)
        return width > 0 ? Value::integer(static_cast<int64_t>(d), width) : Value::integer(static_cast<int64_t>(d));
    return Value::number(d, decimals, width > 0 ? width : -1);
}

// Parses a whole file; false when its structure is damaged anywhere.
bool parseMemFile(const std::string& bytes, std::vector<MemEntry>& entries) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    size_t pos = 0;
    // The end mark or the end of the bytes finishes the file, so an empty file holds no variables
    // and anything after the mark is ignored.
    while (pos < size && data[pos] != static_cast<unsigned char>(kEndOfFile)) {
        if (size - pos < kHeaderSize) return false;
        const unsigned char* h = data + pos;
        pos += kHeaderSize;
        MemEntry e;
        e.name = readName(h);
        if (e.name.empty()) return false;
        // Each case compares its value's size with this before reading, so a truncated file is
        // refused instead of being read past its end.
        size_t room = size - pos;
        // The high bit is dropped before the comparison, so a type letter is accepted with or
        // without it.
        switch (h[11] & ~kTypeMark) {
            case 'C': {
                size_t bytesLen = static_cast<size_t>(h[16]) | (static_cast<size_t>(h[17]) << 8);
                if (bytesLen > room) return false;
                // The last byte is the terminating zero; a zero length reads as empty.
                size_t textLen = bytesLen ? bytesLen - 1 : 0;
                e.value = Value::string(std::string_view(reinterpret_cast<const char*>(data + pos), textLen));
                pos += bytesLen;
                break;
            }
            case 'N':
                if (room < 8) return false;
                e.value = numberFromFile(getDouble(data + pos), h[16], h[17]);
                pos += 8;
                break;
            case 'D': {
                if (room < 8) return false;
                double d = getDouble(data + pos);
                // The range check also keeps the cast below defined; any fraction of a day is
                // dropped by it.
                if (!std::isfinite(d) || d < 0 || d > 1.0e8) return false;
                e.value = Value::date(static_cast<int64_t>(d));
                pos += 8;
                break;
            }
            case 'L':
                if (room < 1) return false;
                e.value = Value::logical(data[pos] != 0);
                pos += 1;
                break;
            // The length of an unknown type's value is unknown, so the next entry could not be
            // found.
            default:
                return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

// --- files ---

// Reads the whole file; false with the system's error code when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes, int& osCode) {
    // Binary mode matters on Windows, where text mode would translate line ends and stop at a 0x1A
    // byte.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        osCode = errno;
        return false;
    }
    bytes.clear();
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. errno is taken
    // before fclose can change it.
    bool ok = !std::ferror(f);
    osCode = ok ? 0 : errno;
    std::fclose(f);
    return ok;
}

// Staying in the target's folder keeps the later rename within one volume. The suffix is the
// clock's low 24 bits in hexadecimal: ticks of 0x1234ABCDEF turn DATA.MEM into DATA.MEM.abcdef~.
std::string temporaryNameBeside(const std::string& path) {
    auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%06llx~", ticks & 0xFFFFFFULL);
    return path + suffix;
}

// fflush only hands the bytes to the system; the second call waits for the disk. Both must succeed
// before the rename, or a crash could leave the new name on incomplete contents.
bool flushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

bool replaceFile(const std::string& from, const std::string& to, int& osCode) {
#ifdef _WIN32
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    osCode = static_cast<int>(GetLastError());
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    osCode = errno;
    return false;
#endif
}

// Writes to a temporary file in the same folder, flushes it and renames it over the
// target: a crash leaves either the old file or the new one, never a partial file.
bool writeAtomically(const std::string& path, const std::string& bytes, int& osCode) {
    std::string tmp = temporaryNameBeside(path);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        osCode = errno;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && flushToDisk(f);
    if (!ok) osCode = errno;
    // The file is closed on every path, before the rename, but a failing close sets the code only
    // when nothing failed earlier, so the first cause is the one reported.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        osCode = errno;
    }
    if (ok) ok = replaceFile(tmp, path, osCode);
    // The target has not been replaced at this point; only the temporary file has to go.
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

ErrorInfo fileError(int genCode, const char* description, const std::string& path, int osCode, bool canRetry) {
    ErrorInfo e;
    e.genCode = genCode;
    e.description = description;
    e.fileName = path;
    e.osCode = osCode;
    e.canRetry = canRetry;
    e.canDefault = true;
    return e;
}

}  // namespace

bool saveMemFile(const std::string& path, std::string_view mask, bool like) {
    // Encoded once, before the loop, so a retry writes the same values even if the error's handler
    // changed variables meanwhile.
    std::string bytes = encodeVisible(mask, like);
    for (;;) {
        int osCode = 0;
        if (writeAtomically(path, bytes, osCode)) return true;
        if (!raiseRetryDefault(newError(fileError(eg::Create, "Create error", path, osCode, true)))) return false;
    }
}

MemFileStatus restoreMemFile(const std::string& path, bool additive) {
    (void)additive;   // always additive (memfile.h)
    std::string bytes;
    for (;;) {
        int osCode = 0;
        if (readWholeFile(path, bytes, osCode)) break;
        if (!raiseRetryDefault(newError(fileError(eg::Open, "Open error", path, osCode, true))))
            return MemFileStatus::OpenFailed;
    }
    // All or nothing: the whole file is checked before any variable changes.
    std::vector<MemEntry> entries;
    // This error allows no retry, so its outcome is ignored and the status is Corrupt either way.
    if (!parseMemFile(bytes, entries)) {
        raiseRetryDefault(newError(fileError(eg::Corruption, "Corrupt variable file", path, 0, false)));
        return MemFileStatus::Corrupt;
    }
    Memvars& mv = runtime().memvars;
    // When a name occurs twice in the file, the later entry is assigned last and stays.
    for (MemEntry& e : entries) mv.assign(e.name, std::move(e.value));
    return MemFileStatus::Ok;
}

bool writeMemValues(const std::string& path, const MemValues& values) {
    std::string bytes;
    // Unlike encodeVisible, this keeps both of two names that cut alike, and readMemValues returns
    // both. The ignored result is what skips values of other types.
    for (const auto& [name, value] : values) encodeEntry(bytes, upperName(name).substr(0, kMaxNameLength), value);
    bytes.push_back(kEndOfFile);
    int osCode = 0;
    return writeAtomically(path, bytes, osCode);
}

MemFileStatus readMemValues(const std::string& path, MemValues& values) {
    std::string bytes;
    int osCode = 0;
    if (!readWholeFile(path, bytes, osCode)) return MemFileStatus::OpenFailed;
    std::vector<MemEntry> entries;
    if (!parseMemFile(bytes, entries)) return MemFileStatus::Corrupt;
    // Cleared only once the file has parsed, so a failure leaves the caller's list as it was.
    values.clear();
    for (MemEntry& e : entries) values.emplace_back(std::move(e.name), std::move(e.value));
    return MemFileStatus::Ok;
}

}  // namespace rt
