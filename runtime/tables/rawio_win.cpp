// Positional file I/O on Windows (rawio.h).
#include "runtime/tables/rawio.h"

#include "runtime/tables/counters.h"

#ifdef _WIN32

#include <windows.h>
#include <winternl.h>

#include <algorithm>

// Positional reads and writes straight through the system's file calls: ReadFile and WriteFile
// given an offset need an overlapped structure, which makes some Windows layers post a
// completion for every call (a round trip to another process each time); these calls take
// the offset alone on a handle opened for synchronous I/O.
extern "C" {
NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apcContext, PIO_STATUS_BLOCK io,
                          PVOID buffer, ULONG length, PLARGE_INTEGER offset, PULONG key);
NTSTATUS NTAPI NtWriteFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apcContext, PIO_STATUS_BLOCK io,
                           const VOID* buffer, ULONG length, PLARGE_INTEGER offset, PULONG key);
}

namespace rt::tables::rawio {

namespace {

constexpr size_t kChunk = 1u << 30;
constexpr NTSTATUS kEndOfFile = static_cast<NTSTATUS>(0xC0000011L);

// A failed call leaves its reason where GetLastError finds it, as ReadFile/WriteFile do.
bool failed(NTSTATUS status) {
    if (status >= 0) return false;
    SetLastError(RtlNtStatusToDosError(status));
    return true;
}

LARGE_INTEGER offsetOf(int64_t at) {
    LARGE_INTEGER o;
    o.QuadPart = at;
    return o;
}

}  // namespace

int64_t readAt(fileio::Handle h, int64_t at, char* buf, size_t n) {
    ++engineCounters().reads;
    size_t got = 0;
    while (got < n) {
        LARGE_INTEGER o = offsetOf(at + static_cast<int64_t>(got));
        IO_STATUS_BLOCK io{};
        const auto part = static_cast<ULONG>(std::min(n - got, kChunk));
        const NTSTATUS status = NtReadFile(reinterpret_cast<HANDLE>(h), nullptr, nullptr, nullptr, &io, buf + got, part, &o, nullptr);
        if (status == kEndOfFile) break;
        if (failed(status)) return -1;
        const size_t read = io.Information;
        if (read == 0) break;
        got += read;
    }
    return static_cast<int64_t>(got);
}

bool writeAt(fileio::Handle h, int64_t at, const char* buf, size_t n) {
    ++engineCounters().writes;
    size_t put = 0;
    while (put < n) {
        LARGE_INTEGER o = offsetOf(at + static_cast<int64_t>(put));
        IO_STATUS_BLOCK io{};
        const auto part = static_cast<ULONG>(std::min(n - put, kChunk));
        if (failed(NtWriteFile(reinterpret_cast<HANDLE>(h), nullptr, nullptr, nullptr, &io, buf + put, part, &o, nullptr))) return false;
        const size_t written = io.Information;
        if (written == 0) return false;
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
