// A file offset as Windows' overlapped structure takes it (positional I/O and locks).
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstdint>

namespace rt::tables {

inline OVERLAPPED overlappedAt(int64_t at) {
    OVERLAPPED o {};
    o.Offset = static_cast<DWORD>(static_cast<uint64_t>(at) & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(at) >> 32);
    return o;
}

}  // namespace rt::tables

#endif
