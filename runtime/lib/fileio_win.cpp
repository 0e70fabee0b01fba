// The file OS layer on Windows: CreateFile share flags do the excluding; the system's error
// codes are already the classic ones.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>

#include "runtime/lib/fileio.h"

namespace rt::fileio {

namespace {

// Maps the file layer onto Win32 calls. Share modes become CreateFile flags, so the system itself
// refuses conflicting opens, and failures come back as GetLastError codes, which have to be
// fetched before another call changes them. Handles travel as 64-bit numbers and are turned back
// for each system call, while a File owns one and closes it. Replacing a file writes a temporary
// one in the target's folder and moves it over the target.
HANDLE toNative(Handle h) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h)); }
Handle fromNative(HANDLE h) { return static_cast<Handle>(reinterpret_cast<uintptr_t>(h)); }

DWORD desiredAccess(Access a) {
    switch (a) {
        case Access::Read: return GENERIC_READ;
        case Access::Write: return GENERIC_WRITE;
        default: return GENERIC_READ | GENERIC_WRITE;
    }
}

// Compatibility mode shares both ways, as on every system since DOS.
DWORD shareFlags(Share s) {
    // The flags say what others may still do, the reverse of Share: DenyWrite leaves only
    // FILE_SHARE_READ. None of them includes FILE_SHARE_DELETE, so a file held open this way
    // cannot be deleted or renamed.
    switch (s) {
        case Share::Exclusive: return 0;
        case Share::DenyWrite: return FILE_SHARE_READ;
        case Share::DenyRead: return FILE_SHARE_WRITE;
        default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

std::string attributeLetters(DWORD a) {
    std::string s;
    if (a & FILE_ATTRIBUTE_READONLY) s += 'R';
    if (a & FILE_ATTRIBUTE_HIDDEN) s += 'H';
    if (a & FILE_ATTRIBUTE_SYSTEM) s += 'S';
    if (a & FILE_ATTRIBUTE_DIRECTORY) s += 'D';
    if (a & FILE_ATTRIBUTE_ARCHIVE) s += 'A';
    return s;
}

void fillEntry(const WIN32_FIND_DATAA& fd, Entry& e) {
    e.name = fd.cFileName;
    // The size arrives as two 32-bit halves: high 1 and low 5 make 4294967301. The cast before the
    // shift keeps the high half from being lost.
    e.size = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? 0
                 : static_cast<int64_t>((static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow);
    FILETIME local;
    SYSTEMTIME st;
    // The system keeps the time in UTC, so it is moved to local time before being split into
    // fields.
    FileTimeToLocalFileTime(&fd.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &st);
    e.year = st.wYear;
    e.month = st.wMonth;
    e.day = st.wDay;
    e.hour = st.wHour;
    e.minute = st.wMinute;
    e.second = st.wSecond;
    e.attributes = attributeLetters(fd.dwFileAttributes);
}

std::string joinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    char last = folder.back();
    // No backslash follows a bare drive: "C:" with "*.txt" gives "C:*.txt", the drive's current
    // folder, while "C:\*.txt" would name its root.
    return (last == '\\' || last == '/' || last == ':') ? folder + name : folder + "\\" + name;
}

}  // namespace

int lastSystemError(const std::string&) {
    DWORD e = GetLastError();
    // A failure that left no code must not return 0, which callers read as success.
    return e == 0 ? err::GeneralFailure : static_cast<int>(e);
}

int File::close() {
    if (h_ == kNoHandle) return err::None;
    HANDLE h = toNative(h_);
    // Forgotten before closing, so the destructor cannot close the same handle twice.
    h_ = kNoHandle;
    return CloseHandle(h) ? err::None : lastSystemError();
}

int openFile(const std::string& path, Access access, Share share, File& out) {
    HANDLE h = CreateFileA(path.c_str(), desiredAccess(access), shareFlags(share), nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastSystemError(path);
    // The move assignment closes whatever file out held before.
    out = File(fromNative(h));
    return err::None;
}

int createFile(const std::string& path, int attributes, File& out) {
    // The classic bits 1, 2 and 4 have the same values as the Windows read-only, hidden and system
    // attributes, so they pass straight through. FILE_ATTRIBUTE_NORMAL is valid only alone and
    // stands in when none is set.
    DWORD attrs = static_cast<DWORD>(attributes & 7);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, attrs ? attrs : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastSystemError(path);
    out = File(fromNative(h));
    return err::None;
}

int readFile(Handle h, char* buf, size_t n, size_t& got) {
    got = 0;
    while (got < n) {
        // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 2^30 bytes; 3
        // * 2^30 bytes need at least three calls.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - got, 1u << 30));
        DWORD r = 0;
        if (!ReadFile(toNative(h), buf + got, chunk, &r, nullptr)) return lastSystemError();
        if (r == 0) break;
        got += r;
    }
    return err::None;
}

int writeFile(Handle h, const char* buf, size_t n, size_t& put) {
    put = 0;
    while (put < n) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - put, 1u << 30));
        DWORD w = 0;
        if (!WriteFile(toNative(h), buf + put, chunk, &w, nullptr)) return lastSystemError();
        put += w;
    }
    return err::None;
}

int seekFile(Handle h, int64_t offset, int origin, int64_t& pos) {
    LARGE_INTEGER dist, now;
    dist.QuadPart = offset;
    DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
    if (!SetFilePointerEx(toNative(h), dist, &now, method)) {
        // Fetched before the second SetFilePointerEx, which could overwrite it. Moving by 0 from
        // the current position only asks where the pointer is.
        int rc = lastSystemError();
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        pos = SetFilePointerEx(toNative(h), zero, &now, FILE_CURRENT) ? now.QuadPart : 0;
        return rc;
    }
    pos = now.QuadPart;
    return err::None;
}

// The cut is made at the file pointer, so seek to the wanted length first.
int truncateFile(Handle h) { return SetEndOfFile(toNative(h)) ? err::None : lastSystemError(); }
int syncFile(Handle h) { return FlushFileBuffers(toNative(h)) ? err::None : lastSystemError(); }

Handle standardHandle(int n) {
    DWORD which = n == 0 ? STD_INPUT_HANDLE : n == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    return fromNative(GetStdHandle(which));
}

bool fileInUse(const std::string& path) {
    // Share mode 0 conflicts with any read, write or delete access already open, so a sharing
    // violation means the file is in use. Other failures, such as a missing file, count as not in
    // use.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
}

int eraseFile(const std::string& path) { return DeleteFileA(path.c_str()) ? err::None : lastSystemError(path); }

int renameFile(const std::string& from, const std::string& to) {
    // MoveFileA would refuse an existing target too, but with 183; the check below gives the
    // documented 5. Only the texts are compared, so "A.TXT" to "a.txt" passes.
    DWORD target = GetFileAttributesA(to.c_str());
    // Renaming a name to itself in another case is allowed; onto another entry it is not.
    if (target != INVALID_FILE_ATTRIBUTES && lstrcmpiA(from.c_str(), to.c_str()) != 0) return err::AccessDenied;
    return MoveFileA(from.c_str(), to.c_str()) ? err::None : lastSystemError(from);
}

int makeFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) ? err::None : lastSystemError(path); }
int removeFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) ? err::None : lastSystemError(path); }

bool isFolder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.empty() ? "." : path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::string& path) { return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool isLink(const std::string& path) {
    // GetFileAttributesA describes the link itself and does not follow it.
    DWORD a = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

int64_t freeSpace(const std::string& path) {
    ULARGE_INTEGER avail;
    if (!GetDiskFreeSpaceExA(path.empty() ? nullptr : path.c_str(), &avail, nullptr, nullptr)) return -1;
    return static_cast<int64_t>(avail.QuadPart);
}

int64_t blockSize(const std::string& path) {
    // The call wants a root with its backslash, so "C:\data" becomes "C:\". A path without a drive
    // letter asks about the current drive.
    std::string root = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "\\" : std::string();
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root.empty() ? nullptr : root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &clusters))
        return -1;
    // With 8 sectors of 512 bytes a cluster has 4096.
    return static_cast<int64_t>(sectorsPerCluster) * bytesPerSector;
}

int replaceFile(const std::string& path, const std::string& contents) {
    size_t cut = path.find_last_of("\\/:");
    // The separator is kept: "C:\a.txt" gives "C:\" and "C:a.txt" gives "C:", the drive's current
    // folder.
    std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    if (!isFolder(folder)) return err::PathNotFound;
    char temp[MAX_PATH + 1];
    // With 0 as the number, the call picks an unused name and creates the empty file, which is why
    // it is opened with TRUNCATE_EXISTING below. From here on a failure has to delete it.
    if (!GetTempFileNameA(folder.c_str(), "~mw", 0, temp)) return lastSystemError(path);
    int rc = err::None;
    {
        HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            rc = lastSystemError(temp);
        } else {
            // The block ends the File's life before the move and the delete below, which would
            // fail on a file still open without sharing.
            File file(fromNative(h));
            size_t put = 0;
            rc = writeFile(file.handle(), contents.data(), contents.size(), put);
            if (rc == err::None) rc = syncFile(file.handle());
            if (rc == err::None) rc = file.close();
        }
    }
    // The move happens only after writing, syncing and closing succeeded. MOVEFILE_WRITE_THROUGH
    // makes the call wait until the move has reached the disk.
    if (rc == err::None && !MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        rc = lastSystemError(path);
    if (rc != err::None) DeleteFileA(temp);
    return rc;
}

int renameOver(const std::string& from, const std::string& to) {
    if (isFolder(to)) return err::AccessDenied;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? err::None
               : lastSystemError(to);
}

int statEntry(const std::string& path, Entry& out) {
    // FindFirstFileA would take wildcards as a pattern and return the first match.
    if (hasWildcards(path)) return err::InvalidParameter;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return lastSystemError(path);
    FindClose(h);
    fillEntry(fd, out);
    return err::None;
}

int listFolder(const std::string& folder, const std::string& mask, std::vector<Entry>& out) {
    out.clear();
    WIN32_FIND_DATAA fd;
    std::string pattern = joinFolder(folder, mask.empty() ? "*.*" : mask);
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        // No match is an empty listing and not an error; a missing folder still returns its code.
        return (e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES) ? err::None : static_cast<int>(e);
    }
    // FindFirstFileA has already delivered the first entry, so the test comes at the end.
    do {
        Entry e;
        fillEntry(fd, e);
        out.push_back(std::move(e));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return err::None;
}

bool volumeLabel(const std::string& path, std::string& label) {
    std::string root;
    if (path.size() >= 2 && path[1] == ':') root = path.substr(0, 2) + "\\";
    char name[MAX_PATH + 1] = {0};
    if (!GetVolumeInformationA(root.empty() ? nullptr : root.c_str(), name, sizeof name, nullptr, nullptr, nullptr,
                               nullptr, 0))
        return false;
    label = name;
    // A volume without a label succeeds with an empty name, which counts as having none.
    return !label.empty();
}

uint64_t tickCount() { return GetTickCount64(); }

}  // namespace rt::fileio

#endif
