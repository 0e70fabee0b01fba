// Share modes between processes on POSIX systems: the protocol, written down once.
//
// Windows refuses an open whose access another open's share mode denies, or whose share mode
// denies an access another open already has (CreateFile's share flags). POSIX has no share
// modes, so every open made through fileio.h publishes what it does and what it denies as
// open-file-description (OFD) read locks, fcntl F_OFD_SETLK, on single bytes far beyond any
// data of the file:
//
//   byte             held (read lock) by every open that
//   kBase + 0        reads                 (kReadAccess)
//   kBase + 1        writes                (kWriteAccess)
//   kBase + 2        denies reading        (kDenyRead)
//   kBase + 3        denies writing        (kDenyWrite)
//
// kBase is 0x7FFFFFFF00000000: above the 32-bit range where table record and file locks
// live, so the two protocols never meet. These offsets are part of the file format shared by
// every process of the program: changing them makes old and new processes miss each other.
//
// Opening (acquire):
//   1. take the read locks for what the open does and denies;
//   2. probe (F_OFD_GETLK with a write lock, which only locks of other opens answer):
//      reading needs kDenyRead free, writing needs kDenyWrite free, denying reading needs
//      kReadAccess free, denying writing needs kWriteAccess free;
//   3. on a conflict drop every lock of step 1 and refuse with a sharing violation.
// Publishing before probing means two opens racing each other may both be refused (each
// retries a few times, milliseconds apart) but can never both succeed.
// Closing the descriptor drops its locks; so does the end of the process, however it ends.
// OFD locks belong to the open, not the process, so two opens in one process exclude each
// other exactly as two processes do.
#pragma once

#include <cstdint>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace rt::sharelock {

constexpr int64_t kBase = 0x7FFFFFFF00000000;
constexpr int64_t kReadAccess = kBase + 0;
constexpr int64_t kWriteAccess = kBase + 1;
constexpr int64_t kDenyRead = kBase + 2;
constexpr int64_t kDenyWrite = kBase + 3;
constexpr int64_t kSpan = 4;

struct Mode {
    bool reads = false;
    bool writes = false;
    bool denyRead = false;
    bool denyWrite = false;
};

// Publishes `mode` on `fd` (a descriptor of its own, opened for reading) and checks it
// against every other open of the file: true when granted; false (nothing held) on a conflict.
bool acquire(int fd, const Mode& mode);
// True when any open other than `fd`'s holds a byte of the protocol.
bool anyOtherHolder(int fd);

#ifndef _WIN32
// The lock description of bytes [at, at + len) from the start of the file, for F_OFD_* calls;
// the table engine's record and file locks use it too.
struct flock byteRange(short type, int64_t at, int64_t len);
#endif

}  // namespace rt::sharelock
