// Zip records, entry-name encodings, DOS times and the zip layer's errors.
#include "runtime/lib/zipformat.h"

#include "runtime/lib/codepage.h"
#include "runtime/lib/uitext.h"

namespace rt::zip::format {

// Converts between an EntryInfo and the bytes of zip records, and builds the errors of the zip
// layer. The record builders append their fields strictly in the on-disk order, since readers find
// them by offset. encodeName settles both the stored bytes and the UTF-8 flag, so its results must
// be in rawName and flags before localHeader or centralRecord runs; decodeName goes the other way.
void dosDateTime(const fileio::Entry& e, uint16_t& date, uint16_t& time) {
    if (e.year < 1980 || e.year > 2107) {   // outside what the fields hold: 1 January 1980
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    // Seven bits of year, four of month, five of day: 15 March 2024 is (44 << 9) | (3 << 5) | 15 =
    // 0x586F.
    date = static_cast<uint16_t>(((e.year - 1980) << 9) | (e.month << 5) | e.day);
    // Halving the seconds fits them into five bits, so 31 is stored as 15 and reads back as 30.
    time = static_cast<uint16_t>((e.hour << 11) | (e.minute << 5) | (e.second / 2));
}

std::string decodeName(const std::string& raw, uint16_t flags, uint16_t madeBy) {
    std::string ansi;
    uint16_t host = madeBy >> 8;
    // Bytes that fail to convert are kept raw, so the entry still has a name.
    if (flags & kFlagUtf8) return codepage::utf8ToAnsi(raw, ansi) ? ansi : raw;
    // Unix tools store the bytes of their locale, nowadays UTF-8; DOS and Windows tools the
    // OEM code page.
    if (host == kHostUnix || host == kHostMac) return codepage::utf8ToAnsi(raw, ansi) ? ansi : raw;
    return codepage::oemToAnsi(raw);
}

std::string encodeName(const std::string& name, uint16_t& flags) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            flags |= kFlagUtf8;
            return codepage::ansiToUtf8(name);
        }
    }
    // Clears a flag left from an earlier name, so that it agrees with the plain ASCII bytes
    // returned.
    flags &= static_cast<uint16_t>(~kFlagUtf8);
    return name;
}

namespace {

// The fields both headers hold in the same order: version needed to the size.
void putShared(std::string& out, const EntryInfo& e) {
    put16(out, e.needed);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, e.dosTime);
    put16(out, e.dosDate);
    put32(out, e.crc);
    put32(out, e.compressedSize);
    put32(out, e.size);
}

}  // namespace

std::string localHeader(const EntryInfo& e) {
    std::string out;
    put32(out, kLocalSignature);
    putShared(out, e);
    put16(out, static_cast<uint16_t>(e.rawName.size()));
    // No extra field goes here, even when the entry has one for the directory; the data thus
    // starts 30 bytes plus the name length after the header.
    put16(out, 0);
    out += e.rawName;
    return out;
}

std::string centralRecord(const EntryInfo& e) {
    std::string out;
    put32(out, kCentralSignature);
    put16(out, e.madeBy);
    putShared(out, e);
    // These three lengths must fit 16 bits, because the strings are appended whole below and the
    // next record is found by adding them up.
    put16(out, static_cast<uint16_t>(e.rawName.size()));
    put16(out, static_cast<uint16_t>(e.extra.size()));
    put16(out, static_cast<uint16_t>(e.comment.size()));
    put16(out, 0);
    put16(out, e.internalAttributes);
    put32(out, e.externalAttributes);
    put32(out, e.localOffset);
    out += e.rawName;
    out += e.extra;
    out += e.comment;
    return out;
}

std::string endRecord(size_t entries, uint32_t directorySize, uint32_t directoryOffset) {
    std::string out;
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    // Both counts are equal because the archive is a single disk; the caller keeps the number
    // within 16 bits.
    put16(out, static_cast<uint16_t>(entries));
    put16(out, static_cast<uint16_t>(entries));
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// genCode must not be 0, or failed() would report success.
Error failure(int genCode, std::string description, std::string fileName, int osCode) {
    Error e;
    e.genCode = genCode;
    e.osCode = osCode;
    e.description = std::move(description);
    e.fileName = std::move(fileName);
    return e;
}

Error damaged(const std::string& archive, std::string_view what) {
    return failure(eg::Corruption, rt::uiText<u8"Archivo ZIP dañado: "> + std::string(what), archive);
}

Error osFailure(int genCode, const char* action, const std::string& fileName, int osCode) {
    return failure(genCode, std::string(action) + " " + fileName + " (error " + std::to_string(osCode) + ")",
                   fileName, osCode);
}

}  // namespace rt::zip::format
