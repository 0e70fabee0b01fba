// Share modes between processes on POSIX systems (protocol in sharelock.h).
#include "runtime/lib/sharelock.h"

#ifndef _WIN32

#include <fcntl.h>
#include <time.h>

namespace rt::sharelock {

namespace {

constexpr int kTries = 3;   // a racing open releases within microseconds: pauses of 0.2 and 0.4 ms

bool holdByte(int fd, int64_t at) {
    struct flock l = byteRange(F_RDLCK, at, 1);
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

void releaseAll(int fd) {
    struct flock l = byteRange(F_UNLCK, kBase, kSpan);
    ::fcntl(fd, F_OFD_SETLK, &l);
}

// True when an open other than fd's holds a lock on [at, at + len).
bool heldByOther(int fd, int64_t at, int64_t len) {
    struct flock l = byteRange(F_WRLCK, at, len);
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return false;
    return l.l_type != F_UNLCK;
}

bool tryOnce(int fd, const Mode& m) {
    bool held = (!m.reads || holdByte(fd, kReadAccess)) && (!m.writes || holdByte(fd, kWriteAccess)) &&
                (!m.denyRead || holdByte(fd, kDenyRead)) && (!m.denyWrite || holdByte(fd, kDenyWrite));
    bool conflict = !held || (m.reads && heldByOther(fd, kDenyRead, 1)) ||
                    (m.writes && heldByOther(fd, kDenyWrite, 1)) ||
                    (m.denyRead && heldByOther(fd, kReadAccess, 1)) ||
                    (m.denyWrite && heldByOther(fd, kWriteAccess, 1));
    if (conflict) releaseAll(fd);
    return !conflict;
}

}  // namespace

bool acquire(int fd, const Mode& mode) {
    for (int i = 0; i < kTries; ++i) {
        if (tryOnce(fd, mode)) return true;
        struct timespec pause {0, 200000L * (i + 1)};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

bool anyOtherHolder(int fd) { return heldByOther(fd, kBase, kSpan); }

struct flock byteRange(short type, int64_t at, int64_t len) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = static_cast<off_t>(at);
    l.l_len = static_cast<off_t>(len);
    return l;
}

}  // namespace rt::sharelock

#endif
