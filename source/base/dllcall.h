// Calling an entry point looked up at run time, with arguments converted by type codes.
//
// Call descriptor (13 + n bytes): entry point address (8 bytes, little-endian; 0 when the
// look-up failed), convention flag (1 byte; x64 has one convention, the flag is kept for
// the record), result code, parameter count n, n parameter codes, two trailing zero bytes.
//
// Type codes: 0 nothing; 1, 2 a 16-bit value widened to 32 bits; 3, 4, 6 a 32-bit integer;
// 5 a logical as 32-bit 0/1; 7, 10, 12 a 32-bit integer, by reference the address of a cell;
// 8, 9 a text's address (by reference: a private copy large enough for the call, written
// back at the text's old length); 11 a double; 13 a pointer-sized integer (handles, 64-bit
// quantities), by reference the address of an 8-byte cell. Every by-reference cell is
// 8 bytes wide and belongs to the one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frame.h"
#include "runtime/value.h"

namespace win {

constexpr int kMaxDllParams = 21;
constexpr int kPointerCode = 13;

std::string makeDescriptor(uint64_t address, bool pascalCall, int resultCode, const std::vector<int>& paramCodes);
// Calls with the frame's arguments from `firstArg` on; by-reference arguments are written back.
rt::Value callDescriptor(const std::string& descriptor, rt::Frame& f, int firstArg);

}  // namespace win
