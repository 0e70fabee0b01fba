// Positional file I/O on POSIX (rawio.h).
#include "runtime/tables/rawio.h"

#include "runtime/tables/counters.h"

#ifndef _WIN32

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::tables::rawio {

// Reads and writes at explicit offsets with pread and pwrite, so the handle's file position is
// neither used nor moved. Both loops go on after a partial transfer, and a call counts once
// however many system calls it takes.
int64_t readAt(fileio::Handle h, int64_t at, char* buf, size_t n) {
    ++engineCounters().reads;
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(static_cast<int>(h), buf + got, n - got, static_cast<off_t>(at + static_cast<int64_t>(got)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        // End of file: 100 bytes asked at offset 950 of a 1000-byte file give 50, then 0, and 50
        // is returned.
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<int64_t>(got);
}

bool writeAt(fileio::Handle h, int64_t at, const char* buf, size_t n) {
    ++engineCounters().writes;
    size_t put = 0;
    while (put < n) {
        ssize_t r = ::pwrite(static_cast<int>(h), buf + put, n - put, static_cast<off_t>(at + static_cast<int64_t>(put)));
        if (r < 0 && errno == EINTR) continue;
        // Bytes already put stay in the file, so false can leave the range partly written.
        if (r <= 0) return false;
        put += static_cast<size_t>(r);
    }
    return true;
}

int64_t fileSize(fileio::Handle h) {
    struct stat st {};
    if (::fstat(static_cast<int>(h), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool truncateAt(fileio::Handle h, int64_t size) { return ::ftruncate(static_cast<int>(h), static_cast<off_t>(size)) == 0; }

}  // namespace rt::tables::rawio

#endif
