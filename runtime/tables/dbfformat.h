// The DBF file layout, and field values to and from their stored bytes.
//
//   offset  size  content
//   0       1     version: 0x03 plain, 0xF5 with an FPT memo file, 0x30 with binary fields
//                 (I B Y T), whose header carries 263 zero bytes after the terminator
//   1       3     date of the last update: year - 1900, month, day
//   4       4     record count (little-endian)
//   8       2     header length: 32 + 32 per field + 1 (the 0x0D terminator)
//   10      2     record length: 1 (the deleted flag) + the fields' widths
//   12      16    reserved (zero)
//   28      1     table flags (0x02 when a memo file belongs to the table)
//   29      1     code page mark
//   30      2     reserved
//   32      32*n  field descriptors: name (11 bytes, zero-filled), type letter, offset of the
//                 field in the record (4 bytes), width, decimals, 14 reserved bytes
//   ...     1     0x0D
//   header  rec   records: the flag ' ' (live) or '*' (deleted), then the fields
//   end     1     0x1A
//
// Field encodings: C text padded with blanks; N and F the number as text, right-aligned;
// D "YYYYMMDD" (blanks when empty); L "T", "F" or "?"; M the memo's first block number as
// text, 10 wide (blanks: no memo); I 4-byte little-endian integer; B 8-byte little-endian
// double; Y 8-byte little-endian integer of ten-thousandths; T 4-byte Julian day and 4-byte
// milliseconds since midnight.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt::tables {

constexpr int kDbfHeaderSize = 32;
constexpr int kDbfFieldSize = 32;
constexpr char kFieldTerminator = 0x0D;
constexpr char kEofByte = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
constexpr int kMemoWidth = 10;
constexpr int kMaxFields = 1024;
constexpr int kMaxRecordLength = 65535;
constexpr uint8_t kVersionPlain = 0x03;
constexpr uint8_t kVersionMemo = 0xF5;
constexpr uint8_t kVersionBinary = 0x30;
constexpr int kBacklinkSize = 263;

// Field types stored in binary (I B Y T): their blank value is zero bytes.
bool binaryType(char t);

struct FieldDesc {
    std::string name;   // upper case, at most 10 characters
    char type = 'C';
    int len = 0;
    int dec = 0;
    int offset = 0;     // in the record, after the deleted flag
};

struct DbfHeader {
    uint8_t version = kVersionPlain;
    int year = 0, month = 0, day = 0;
    int64_t recCount = 0;
    int headerLen = 0;
    int recordLen = 0;
    std::vector<FieldDesc> fields;
    bool hasMemo() const;
};

// Reads the header from the first bytes of a file; false with `why` set (in Spanish) when the
// bytes are not a DBF header. `bytes` holds at least the fixed part; more is asked through
// `need` when the descriptors run past it.
bool parseHeader(std::string_view bytes, DbfHeader& out, std::string& why, size_t* need = nullptr);
// The header bytes (fixed part, descriptors, terminator) of `h`.
std::string buildHeader(const DbfHeader& h);
// The 8 bytes at offset 4: count, header length and record length (for rewriting the count).
void putCount(std::string& fixedPart, int64_t count);
// Fills offsets, header and record length from the fields; false with `why` when a field is
// invalid (bad type, width or name).
bool layoutFields(DbfHeader& h, std::string& why);

// A field's value from its stored bytes (memo fields are read by the caller: `memoBlock`).
Value decodeField(const FieldDesc& f, std::string_view bytes);
// The Julian day a date field's stored bytes hold (0 for blanks and anything not a date).
int64_t storedJulian(std::string_view bytes);
// The block number a memo field holds (0 when none).
int64_t memoBlock(std::string_view bytes);
// The stored bytes of `v` for field `f`; false when `v` has the wrong type. Numbers too wide
// for the field are stored as asterisks, which read back as 0.
bool encodeField(const FieldDesc& f, const Value& v, char* out);
// The stored bytes of a memo block number.
void encodeMemoBlock(int64_t block, char* out);
// The empty value of a field (blank text, 0, empty date, .F.).
Value emptyValue(const FieldDesc& f);
// The type a field's values have: 'C', 'N', 'D', 'L', 'M', 'T'.
char valueType(char fieldType);

// Little-endian and big-endian integers in byte buffers.
uint32_t getLE32(const char* p);
void putLE32(char* p, uint32_t v);
uint16_t getLE16(const char* p);
void putLE16(char* p, uint16_t v);
uint32_t getBE32(const char* p);
void putBE32(char* p, uint32_t v);

}  // namespace rt::tables
