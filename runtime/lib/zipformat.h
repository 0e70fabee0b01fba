// The zip format's records, shared by the reader and the writer (not part of the zip API).
//
// All numbers are little-endian. An archive is a run of entries, each a local header
//   offset  size  field
//     0      4    signature 50 4B 03 04
//     4      2    version needed      6   2  flags (bit 0 encrypted, bit 3 data descriptor,
//     8      2    method                         bit 11 UTF-8 name)
//    10      2    time (DOS)         12   2  date (DOS)
//    14      4    CRC-32             18   4  compressed size      22  4  size
//    26      2    name length        28   2  extra length         30     name, extra
// followed by the data (and, with flag bit 3, a descriptor holding CRC and sizes, which the
// reader takes from the central directory instead). Then the central directory, one record
// per entry
//     0      4    signature 50 4B 01 02
//     4      2    version made by     6   2  version needed       8  2  flags
//    10      2    method             12   2  time                14  2  date
//    16      4    CRC-32             20   4  compressed size     24  4  size
//    28      2    name length        30   2  extra length        32  2  comment length
//    34      2    disk number start  36   2  internal attributes 38  4  external attributes
//    42      4    offset of the local header                     46     name, extra, comment
// and last the end record
//     0      4    signature 50 4B 05 06
//     4      2    this disk           6   2  disk of the directory
//     8      2    entries on this disk  10  2  entries in all
//    12      4    directory size     16   4  directory offset    20  2  comment length
//    22           comment
// The 64-bit extension announces itself by a locator (50 4B 06 07) just before the end record
// and by all-ones values in the classic fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/zip.h"

namespace rt::zip::format {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kMaxComment = 0xFFFF;

constexpr uint16_t kFlagEncrypted = 1;
constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kHostDos = 0;
constexpr uint16_t kHostUnix = 3;
constexpr uint16_t kHostMac = 19;
constexpr uint32_t kMax32 = 0xFFFFFFFF;   // in a size or offset field: the 64-bit extension
constexpr uint16_t kMax16 = 0xFFFF;
constexpr size_t kChunk = 64 * 1024;

inline uint16_t get16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}
inline uint32_t get32(const char* p) {
    return static_cast<uint32_t>(get16(p)) | (static_cast<uint32_t>(get16(p + 2)) << 16);
}
inline void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Local date and time in the DOS form (two-second steps, years from 1980).
void dosDateTime(const fileio::Entry& e, uint16_t& date, uint16_t& time);

// The program's name for an entry's stored bytes, and the bytes (with the flag that goes with
// them) to store for a name.
std::string decodeName(const std::string& raw, uint16_t flags, uint16_t madeBy);
std::string encodeName(const std::string& name, uint16_t& flags);

// Record bytes for an entry.
std::string localHeader(const EntryInfo& e);
std::string centralRecord(const EntryInfo& e);
std::string endRecord(size_t entries, uint32_t directorySize, uint32_t directoryOffset);

// Reads `n` bytes at `offset`: 0, the system's error code, or kShortRead when the file ends
// first (a truncated archive).
constexpr int kShortRead = -1;
int readAt(fileio::Handle h, uint64_t offset, size_t n, std::string& out);
// The error for a failed readAt.
Error readFailure(const std::string& archive, int rc);
// The central directory of an open archive and where it starts (where a writer appends).
Error readDirectory(fileio::Handle h, const std::string& archive, std::vector<EntryInfo>& entries,
                    uint32_t& directoryOffset);

// Errors, with their descriptions in one place. fileName: the archive or the file concerned.
Error failure(int genCode, std::string description, std::string fileName, int osCode = 0);
Error damaged(const std::string& archive, std::string_view what);
Error osFailure(int genCode, const char* action, const std::string& fileName, int osCode);

}  // namespace rt::zip::format
