// The table lock protocol between processes, written down once.
//
// Every lock is an OS byte-range lock on the file it protects: LockFileEx on Windows, an
// open-file-description lock (fcntl F_OFD_SETLK) on POSIX. Locks belong to one open of the
// file (one work area), not to the process, so two work areas of one process exclude each
// other exactly as two processes on two machines sharing a folder do. The locked bytes lie far
// beyond any data, so locks never block reading or writing (Windows locks are mandatory).
//
// Offsets, from kBase = 0x7FFFFFFE00000000 (below the share-mode bytes of sharelock.h, which
// start at 0x7FFFFFFF00000000):
//
//   file   offset                          kind        held
//   table  kBase + 0 (kHeaderLock)         exclusive   while appending: the record count is
//                                                      read, the record written, the count
//                                                      and the header written back; and while
//                                                      a commit rewrites the header
//   table  kBase + 16 + n (recordByte(n))  exclusive   record lock of record n (RLOCK,
//                                                      DBRLOCK, the record a DBAPPEND made)
//   table  kBase + 16 .. + 2^31 (kFileLock) exclusive  file lock (FLOCK): covers every record
//                                                      byte, so it and other opens' record
//                                                      locks exclude each other
//   memo   kBase + 0 (kMemoAllocLock)      exclusive   while the next-free-block pointer is
//                                                      read, blocks written and the pointer
//                                                      written back
//   index  kBase + 0 (kIndexLock)          shared      while pages of the index file are read
//                                          exclusive   while pages are changed
//
// These offsets are part of the file format shared by every process of the program: changing
// them makes old and new processes miss each other's locks.
//
// Order: a process that holds more than one lock took them in this order: record or file
// lock, header lock, memo allocation lock, index lock. Record and file locks are waited for
// by nobody (a refusal is reported); the other three are short and waited for.
//
// Within one open: a work area holding the file lock takes no record locks (they are covered);
// FLOCK first drops the area's own record locks (Windows refuses overlapping locks of one
// handle). An unlock names exactly the range its lock named.
#pragma once

#include <cstdint>

#include "runtime/lib/fileio.h"

namespace rt::tables::lockproto {

constexpr int64_t kBase = 0x7FFFFFFE00000000;
constexpr int64_t kHeaderLock = kBase + 0;
constexpr int64_t kMemoAllocLock = kBase + 0;
constexpr int64_t kIndexLock = kBase + 0;
constexpr int64_t kRecordFirst = kBase + 16;
constexpr int64_t kFileLockSpan = int64_t{1} << 31;
constexpr int64_t kFileLock = kRecordFirst;

constexpr int64_t recordByte(int64_t recNo) { return kRecordFirst + recNo; }

enum class Mode { Shared, Exclusive };
enum class Wait { No, Yes };

// Locks [at, at + len) on the open file `h`; false when refused (Wait::No) or on failure.
bool lock(fileio::Handle h, int64_t at, int64_t len, Mode mode, Wait wait);
void unlock(fileio::Handle h, int64_t at, int64_t len);

// Holds a short lock for a scope (header, memo allocation, index page lock).
class ScopedLock {
public:
    ScopedLock(fileio::Handle h, int64_t at, Mode mode = Mode::Exclusive)
        : h_(h), at_(at), held_(lock(h, at, 1, mode, Wait::Yes)) {}
    ~ScopedLock() { if (held_) unlock(h_, at_, 1); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    bool held() const { return held_; }
private:
    fileio::Handle h_;
    int64_t at_;
    bool held_;
};

}  // namespace rt::tables::lockproto
