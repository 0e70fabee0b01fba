// The file functions' OS layer: open with share modes, read, write, seek, truncate, close,
// listing, folders and replacing a file whole. Paths here are native (paths::resolve gives
// them); errors are the classic DOS/Windows codes FERROR reports:
//   0 none, 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
//   6 invalid handle, 8 not enough memory, 15 invalid drive, 17 not the same device,
//   19 write-protected, 31 general failure, 32 sharing violation, 80 file exists,
//   87 invalid parameter, 112 disk full, 131 negative seek, 145 folder not empty,
//   183 already exists (a folder), 206 name too long.
// On Windows the system's own codes come through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::fileio {

namespace err {
constexpr int None = 0, FileNotFound = 2, PathNotFound = 3, TooManyFiles = 4, AccessDenied = 5,
              InvalidHandle = 6, NoMemory = 8, InvalidDrive = 15, NotSameDevice = 17,
              WriteProtect = 19, GeneralFailure = 31, SharingViolation = 32, FileExists = 80,
              InvalidParameter = 87, DiskFull = 112, NegativeSeek = 131, FolderNotEmpty = 145,
              AlreadyExists = 183, NameTooLong = 206;
}

// What an open may do, and what it denies to every other open of the file (this process's
// included), as the low and high parts of FOPEN's mode.
enum class Access { Read = 0, Write = 1, ReadWrite = 2 };
enum class Share { Compat = 0, Exclusive = 16, DenyWrite = 32, DenyRead = 48, DenyNone = 64 };

// A native handle as a 64-bit number: a descriptor on POSIX, a HANDLE on Windows.
using Handle = uint64_t;
constexpr Handle kNoHandle = ~uint64_t{0};

// The code of the last failed system call, classic numbering. `path` tells "file not found"
// from "path not found".
int lastSystemError(const std::string& path = std::string());

// An owned open file; closed on destruction.
class File {
public:
    File() = default;
    explicit File(Handle h) : h_(h) {}
    ~File() { close(); }
    File(File&& o) noexcept : h_(o.h_) { o.h_ = kNoHandle; }
    File& operator=(File&& o) noexcept {
        if (this != &o) { close(); h_ = o.h_; o.h_ = kNoHandle; }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    Handle handle() const { return h_; }
    bool isOpen() const { return h_ != kNoHandle; }
    Handle release() { Handle h = h_; h_ = kNoHandle; return h; }
    int close();
private:
    Handle h_ = kNoHandle;
};

// Opens an existing file. The share mode excludes other opens, other processes' included
// (POSIX: sharelock.h).
int openFile(const std::string& path, Access access, Share share, File& out);
// Creates or truncates a file for reading and writing, sharing both; `attributes` are the
// classic bits 1 read-only, 2 hidden, 4 system (only read-only means something on POSIX).
// Refused with 32 while another open denies writing.
int createFile(const std::string& path, int attributes, File& out);

int readFile(Handle h, char* buf, size_t n, size_t& got);
int writeFile(Handle h, const char* buf, size_t n, size_t& put);
// origin 0 from the start, 1 from the current position, 2 from the end.
int seekFile(Handle h, int64_t offset, int origin, int64_t& pos);
// Cuts the file at the current position.
int truncateFile(Handle h);
int syncFile(Handle h);
// The handle of standard input, output or error (0, 1, 2).
Handle standardHandle(int n);

// True while the file is open anywhere with this layer's share protocol (Windows: open at
// all), which makes deleting, renaming or replacing it fail with 32 as Windows does.
bool fileInUse(const std::string& path);

int eraseFile(const std::string& path);
// Fails (5) when `to` exists.
int renameFile(const std::string& from, const std::string& to);
int makeFolder(const std::string& path);
int removeFolder(const std::string& path);
bool isFolder(const std::string& path);
bool exists(const std::string& path);
// True when the entry itself is a link to somewhere else: a symbolic link on POSIX, any
// reparse point (symbolic link, junction, mount point) on Windows. The link is not followed.
bool isLink(const std::string& path);
// Free bytes on the volume holding `path`; -1 on failure.
int64_t freeSpace(const std::string& path);
// Bytes of one allocation block (cluster) on the volume holding `path`; -1 on failure.
int64_t blockSize(const std::string& path);

// Replaces a file's whole contents: the text goes to a new file beside it, is synced, and is
// renamed over the old one, so a failure at any point leaves the old file as it was.
int replaceFile(const std::string& path, const std::string& contents);
// Moves a finished file over `to` in one step, replacing a file there: the commit of a file
// written under a temporary name. Fails (5) when `to` is a folder.
int renameOver(const std::string& from, const std::string& to);
// Reads a whole file.
int readWhole(const std::string& path, std::string& out);

// A directory entry as listings report it.
struct Entry {
    std::string name;        // application form (code page 1252)
    int64_t size = 0;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;   // last write, local time
    std::string attributes;  // letters of "RHSVDA" in that order
    bool isFolder() const { return attributes.find('D') != std::string::npos; }
};

// Entries of `folder` (native, "" for the current one) whose names match `mask` (wildcards
// "*" and "?", no regard to case; "*.*" matches every name), "." and ".." included.
// Windows: the system's matching of folder + mask.
int listFolder(const std::string& folder, const std::string& mask, std::vector<Entry>& out);
// The entry of one file or folder named without wildcards.
int statEntry(const std::string& path, Entry& out);
// Volume label of the volume of `path`; false when there is none.
bool volumeLabel(const std::string& path, std::string& label);

// Wildcard match of a name against a mask as listings apply it.
bool maskMatches(const std::string& mask, const std::string& name);
bool hasWildcards(const std::string& text);

// Milliseconds since the system started (the tick count).
uint64_t tickCount();

}  // namespace rt::fileio
