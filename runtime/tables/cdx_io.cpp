// Positioned file I/O for the index files (see cdx_io.h).
#include "runtime/tables/cdx_io.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt::tables::cdxio {

#ifdef _WIN32

namespace {
// Reads, writes and measures an open file through the platform's own calls. Each transfer carries
// its own offset, so no separate seek comes between choosing the place and moving the bytes. Both
// halves report alike: a short count at the end of the file, -1 or false on failure.
HANDLE native(fileio::Handle h) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h)); }
OVERLAPPED at64(int64_t at) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(static_cast<uint64_t>(at) & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(at) >> 32);
    return ov;
}
}  // namespace

int64_t readAt(fileio::Handle h, int64_t at, void* buf, size_t n) {
    OVERLAPPED ov = at64(at);
    DWORD got = 0;
    // With an explicit offset, a read that starts at or past the end fails with ERROR_HANDLE_EOF;
    // it is turned into 0 bytes, as pread reports it.
    if (!ReadFile(native(h), buf, static_cast<DWORD>(n), &got, &ov))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

bool writeAt(fileio::Handle h, int64_t at, const void* buf, size_t n) {
    OVERLAPPED ov = at64(at);
    DWORD put = 0;
    return WriteFile(native(h), buf, static_cast<DWORD>(n), &put, &ov) && put == n;
}

int64_t sizeOf(fileio::Handle h) {
    LARGE_INTEGER s;
    return GetFileSizeEx(native(h), &s) ? s.QuadPart : -1;
}

#else

int64_t readAt(fileio::Handle h, int64_t at, void* buf, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(static_cast<int>(h), static_cast<char*>(buf) + done, n - done, at + static_cast<int64_t>(done));
        if (r < 0) return -1;
        // End of file: the bytes gathered so far are returned, fewer than n.
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<int64_t>(done);
}

bool writeAt(fileio::Handle h, int64_t at, const void* buf, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pwrite(static_cast<int>(h), static_cast<const char*>(buf) + done, n - done, at + static_cast<int64_t>(done));
        // A write that moves nothing counts as failure too; otherwise the loop could repeat
        // forever without progress.
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

int64_t sizeOf(fileio::Handle h) {
    struct stat st;
    return fstat(static_cast<int>(h), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

#endif

}  // namespace rt::tables::cdxio
