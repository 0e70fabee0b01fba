// Index keys as the bytes an index file stores and compares with memcmp.
//
//   character  the text, cut or padded with blanks to the key length
//   numeric    the 8-byte IEEE double, big-endian, made sortable: a positive number gets its
//              sign bit set, a negative one has every bit inverted, so byte order is numeric order
//   date       its Julian day number encoded as a numeric key (the empty date is day 0)
//   logical    "T" or "F"
#pragma once

#include <string>
#include <string_view>

namespace rt::tables {

enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

namespace cdxkey {

constexpr int kNumericLen = 8;

std::string character(std::string_view text, int keyLen);
std::string number(double v);
std::string date(long julianDay);
std::string logical(bool v);

double toNumber(std::string_view key);   // inverse of number()
long toDate(std::string_view key);        // inverse of date()

// The byte trailing-blank compression drops from the end of a key of this type; 0 means the
// type's keys are stored whole.
inline char padByte(KeyType t) { return t == KeyType::Character ? ' ' : '\0'; }
inline bool compressesTrail(KeyType t) { return t == KeyType::Character; }

}  // namespace cdxkey
}  // namespace rt::tables
