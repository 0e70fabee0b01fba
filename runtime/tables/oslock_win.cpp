// Byte-range locks on Windows: LockFileEx (protocol in lockproto.h).
#include "runtime/tables/lockproto.h"

#include "runtime/tables/counters.h"

#ifdef _WIN32

#include <windows.h>

#include "runtime/tables/win_offset.h"

namespace rt::tables::lockproto {

// Locks and unlocks byte ranges with LockFileEx and UnlockFileEx; an unlock has to name exactly
// the range that was locked, since Windows doesn't release part of one.
bool lock(fileio::Handle h, int64_t at, int64_t len, Mode mode, Wait wait) {
    ++engineCounters().locks;
    OVERLAPPED o = overlappedAt(at);
    // With neither flag set the call asks for a shared lock and waits for it.
    DWORD flags = (mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                  (wait == Wait::No ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    auto n = static_cast<uint64_t>(len);
    // The length travels as two 32-bit halves: 0x100000001 goes as low 1, high 1.
    return LockFileEx(reinterpret_cast<HANDLE>(h), flags, 0, static_cast<DWORD>(n & 0xFFFFFFFFu),
                      static_cast<DWORD>(n >> 32), &o) != 0;
}

void unlock(fileio::Handle h, int64_t at, int64_t len) {
    ++engineCounters().locks;
    OVERLAPPED o = overlappedAt(at);
    auto n = static_cast<uint64_t>(len);
    UnlockFileEx(reinterpret_cast<HANDLE>(h), 0, static_cast<DWORD>(n & 0xFFFFFFFFu),
                 static_cast<DWORD>(n >> 32), &o);
}

}  // namespace rt::tables::lockproto

#endif
