// Positional file I/O on Windows (rawio.h).
#include "runtime/tables/rawio.h"

#include "runtime/tables/counters.h"

#ifdef _WIN32

#include <windows.h>

#include "runtime/tables/win_offset.h"

#include <algorithm>

namespace rt::tables::rawio {

namespace {

constexpr size_t kChunk = 1u << 30;

}  // namespace

int64_t readAt(fileio::Handle h, int64_t at, char* buf, size_t n) {
    ++engineCounters().reads;
    size_t got = 0;
    while (got < n) {
        OVERLAPPED o = overlappedAt(at + static_cast<int64_t>(got));
        DWORD part = static_cast<DWORD>(std::min(n - got, kChunk)), read = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(h), buf + got, part, &read, &o)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return -1;
        }
        if (read == 0) break;
        got += read;
    }
    return static_cast<int64_t>(got);
}

bool writeAt(fileio::Handle h, int64_t at, const char* buf, size_t n) {
    ++engineCounters().writes;
    size_t put = 0;
    while (put < n) {
        OVERLAPPED o = overlappedAt(at + static_cast<int64_t>(put));
        DWORD part = static_cast<DWORD>(std::min(n - put, kChunk)), written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(h), buf + put, part, &written, &o) || written == 0) return false;
        put += written;
    }
    return true;
}

int64_t fileSize(fileio::Handle h) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(h), &size)) return -1;
    return size.QuadPart;
}

bool truncateAt(fileio::Handle h, int64_t size) {
    FILE_END_OF_FILE_INFO info {};
    info.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(reinterpret_cast<HANDLE>(h), FileEndOfFileInfo, &info, sizeof info) != 0;
}

}  // namespace rt::tables::rawio

#endif
