// Zip archives over zlib: the standard format other tools read and write.
//
// Written entries are deflated (method 8), or stored (method 0) when deflating would not make
// them smaller; both methods are read, with or without data descriptors. Sizes and offsets
// must fit the classic 32-bit fields: an archive that needs the 64-bit extension, one split
// over several disks and an encrypted entry are refused with a clear error.
//
// Paths given here are application paths (paths.h). Entry names use "/" between folders and
// are code page 1252 text in the program; in the archive a name with characters beyond ASCII
// is stored as UTF-8 and flagged so, the way current tools expect.
//
// Extraction writes only inside the target folder: an archive holding any entry whose name is
// absolute, carries a drive letter or a device name, or climbs with ".." (with "/" or "\") is
// refused before anything is written, and so is one whose path below the target folder meets
// a link already there (symbolic link, junction): extraction follows no link it did not make.
// Each file is written under a temporary name, one that no entry of the archive and no file
// already there has, and renamed to its own only after its size and CRC check out, so a
// damaged entry leaves no file behind under its final name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lib/fileio.h"

namespace rt::zip {

// What failed: the run-time's generic error code (error.h), the system's code when the
// system refused, a description for the user and the file concerned.
struct Error {
    int genCode = 0;
    int osCode = 0;
    std::string description;
    std::string fileName;
    bool failed() const { return genCode != 0; }
};

struct EntryInfo {
    std::string name;          // code page 1252, "/" between folders; a folder ends in "/"
    std::string rawName;       // the bytes the archive holds
    uint16_t madeBy = 0;       // version made by (high byte: the host system)
    uint16_t needed = 0;       // version needed to extract
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localOffset = 0;
    std::string extra;         // central directory extra field, kept as it is
    std::string comment;
    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

// Bytes of the current file done and its total, as the work goes on.
using ProgressFn = std::function<void(int64_t done, int64_t total)>;
// Each entry's name and its number (1, 2, ...) before it is extracted.
using EntryFn = std::function<void(const std::string& name, int64_t counter)>;

// The entries of an archive, in directory order.
Error listEntries(const std::string& archive, std::vector<EntryInfo>& entries);

// Extracts every entry into `folder` (created when missing), keeping the entries' paths.
// Files already there are replaced.
Error extractAll(const std::string& archive, const std::string& folder, const EntryFn& onEntry = {});

// Reads entries of an archive into memory, for readers of zipped file formats. An entry whose
// size is above the limit the caller gives is refused before any of it is inflated, and none
// yields more bytes than the directory declares for it, so a hostile archive costs at most the
// limit; its data must match that size and its CRC.
class Reader {
public:
    Error open(const std::string& archive);
    const std::vector<EntryInfo>& entries() const { return entries_; }
    // The entry of that exact name ("/" between folders); nullptr when there is none.
    const EntryInfo* find(std::string_view name) const;
    Error read(const EntryInfo& entry, std::string& bytes, uint32_t limit);

private:
    fileio::File file_;
    std::string archive_;
    std::vector<EntryInfo> entries_;
    uint32_t directoryOffset_ = 0;
};

// Adds files to a new or existing archive. The central directory is written by close(), or
// by the destructor when close() was not called; until then the archive on disk is
// incomplete. A failed add leaves the archive as it was before it.
class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Opens the archive, creating it when missing; an existing one keeps its entries.
    Error open(const std::string& archive);
    // Adds one file under an entry name (see entryNameFor); a name already in the archive
    // (without regard to case) is refused.
    Error add(const std::string& file, const std::string& entryName, const ProgressFn& progress = {});
    Error close();
    const std::vector<EntryInfo>& entries() const { return entries_; }

private:
    Error writeDirectory();
    fileio::File file_;
    std::string path_;
    std::vector<EntryInfo> entries_;
    uint32_t dataEnd_ = 0;   // where the next entry (or the directory) goes
};

// Opens (or creates) the archive, adds one file and writes the directory.
Error addFile(const std::string& archive, const std::string& file, const std::string& entryName,
              const ProgressFn& progress = {});

// The entry name of a relative path: "\" becomes "/", a drive letter, leading separators and
// "." components are dropped. Empty when the path cannot name an entry (".." components,
// characters no file name may hold, nothing left).
std::string entryNameFor(std::string_view path);
// The application path, relative to the target folder, where an entry is extracted ("\"
// between folders; a folder's name without its trailing separator). False when the name
// would leave the target or cannot be a file name on Windows.
bool extractionPath(std::string_view entryName, std::string& relative);

}  // namespace rt::zip
