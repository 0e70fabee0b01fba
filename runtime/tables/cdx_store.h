// The pages of one index file: reading through a cache, writing under the crash rule, and
// the headers of the file and of its tags.
//
// File header (the tag directory's header, offset 0, two pages):
//   0 4 root page of the directory     4 4 first free page (0xFFFFFFFF none)
//   8 4 change counter: +1 on every committed change, so another process's change is seen
//  12 2 key length (10)  14 1 options  15 1 signature  16 4 "being written" mark
//  20 4 records indexed: the highest record number whose keys the tags were given
// Tag header (two pages anywhere in the file): 0 4 root page, 12 2 key length, 14 1 options
// (1 unique, 4 candidate, 8 FOR condition, 32 compact, 64 compound), 15 1 signature, 16 1 key
// type letter (C N D L), 502 2 descending, 506 2 FOR text length, 510 2 key text length, 512
// the key text and the FOR text, each ending in a zero byte.
//
// Invariants:
//  1. Pages are read only inside an access scope (Access); the outermost scope of a shared
//     file holds the index lock (shared to read, exclusive to write) and re-reads the change
//     counter first: when it moved, every cached page and header is dropped, so no stale page
//     is used.
//  2. A write scope sets the "being written" mark on disk before its first page is written
//     and clears it, with the counter raised, after its last page is written. A process killed
//     in between leaves the mark set: every later access reports the file as damaged (to be
//     rebuilt) instead of reading half-written pages.
//  3. Every page number read from the file is checked against the file size before use.
//  4. A change made outside the file that its entries must follow (a table record whose key
//     moves) is bracketed by holdForChange/releaseHold: the mark goes on disk, under the
//     index lock, before that change, and is cleared once the entries follow it. A reader
//     takes the lock before reading the header, so it never sees a live writer's mark.
//  5. A changed page stays decoded in the cache and is packed into its bytes only when it is
//     written (end of the outermost write scope, or of the batch) or the cache starts over:
//     a run of inserts into one page packs it once.
//  6. A write scope that fails once the mark is on disk, or with a batch's changes pending,
//     leaves the store broken: the mark stays, and every later access in this process fails
//     as the next open will, until the file is rebuilt. A batch's own mark does not stop
//     its own reads.
//  7. The count of records indexed (offset 20) goes out with the pages of the write that
//     noted it, under the same mark. It only rises, except when a tag is built over the
//     whole table; a count too low only makes the next opener (or an appender past it) give
//     records their keys again (an entry already there is not added twice).
//  8. While the table's file lock is held by the open that owns this file (setHeld), no other
//     process can change it: every change follows a record write or an append, which the
//     file lock refuses them. Accesses then take no index lock and read no header, and the
//     written pages stay in memory as in a batch (the mark on disk from the first change)
//     until a commit or the release writes them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/lib/fileio.h"
#include "runtime/tables/cdx_cache.h"
#include "runtime/tables/cdx_key.h"
#include "runtime/tables/cdx_node.h"

namespace rt::tables {

// A failure of an index file: damaged, truncated, unwritable. Names the file.
class CdxError : public std::runtime_error {
public:
    CdxError(std::string file, std::string message, int osCode = 0, bool halfWritten = false)
        : std::runtime_error(message + ": " + file), file_(std::move(file)), message_(std::move(message)),
          osCode_(osCode), halfWritten_(halfWritten) {}
    const std::string& file() const { return file_; }
    const std::string& message() const { return message_; }
    int osCode() const { return osCode_; }   // the system's code when the file could not be used
    bool halfWritten() const { return halfWritten_; }   // the "being written" mark was found
private:
    std::string file_, message_;
    int osCode_;
    bool halfWritten_;
};

// Whether the index file at `native` carries the "being written" mark (invariant 2): a
// process was killed while changing it, and it must be rebuilt before use. False when the
// file cannot be read.
bool indexLeftHalfWritten(const std::string& native);

// Holds the index file's lock between processes (see the table lock protocol).
class CdxLocker {
public:
    virtual ~CdxLocker() = default;
    virtual bool lock(fileio::Handle h, bool exclusive) = 0;   // false when it failed
    virtual void unlock(fileio::Handle h) = 0;
};

namespace cdxopt {
constexpr uint8_t Unique = 1, Candidate = 4, For = 8, Compact = 32, Compound = 64, Directory = 128;
}

struct CdxTagHeader {
    uint32_t root = kNoPage;
    int keyLen = 10;
    uint8_t options = cdxopt::Compact | cdxopt::Compound;
    KeyType type = KeyType::Character;
    bool descending = false;
    std::string keyExpr, forExpr;
    CdxKeyFormat format() const { return {keyLen, cdxkey::compressesTrail(type)}; }
};

class CdxStore {
public:
    CdxStore(std::string path, fileio::File file, bool readOnly, bool shared);
    ~CdxStore();
    CdxStore(const CdxStore&) = delete;
    CdxStore& operator=(const CdxStore&) = delete;

    const std::string& path() const { return path_; }
    fileio::Handle handle() const { return file_.handle(); }
    bool readOnly() const { return readOnly_; }
    bool shared() const { return shared_; }
    void setLocker(CdxLocker* l) { locker_ = l; }
    // Reads past the "being written" mark: only to learn a damaged file's tags for a rebuild.
    void setSalvage(bool on) { salvage_ = on; }
    // Decoded pages kept before the cache starts over (changed pages are packed first).
    void setCacheLimit(size_t pages) { cacheLimit_ = pages; }
    [[noreturn]] void fail(const std::string& message) const;

    // RAII access scope (invariant 1, 2). Scopes nest; the outermost decides the mode.
    class Access {
    public:
        Access(CdxStore& s, bool write);
        ~Access() noexcept(false);
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
    private:
        CdxStore& s_;
        bool write_;
        int uncaught_;   // exceptions in flight at the start; -1 when not the outermost write
    };

    // Bumped whenever cached pages may have changed (another process, or a write here).
    uint64_t generation() const { return generation_; }
    // Bumped only when the cache was dropped (another process's change, a failed write).
    uint64_t epoch() const { return epoch_; }

    std::shared_ptr<const CdxNode> node(uint32_t page, const CdxKeyFormat& fmt);
    // The cached page without taking a share of it: valid until the next call that reads,
    // changes or frees a page.
    const CdxNode& peek(uint32_t page, const CdxKeyFormat& fmt);
    // A page to change and put back: the cached node itself when nothing else holds it (the
    // cache keeps an empty node until the put that follows), else a copy.
    CdxNode take(uint32_t page, const CdxKeyFormat& fmt);
    // The cached page, changed in place by the caller: only changes that keep it within its
    // page (links, attributes, an entry replaced in an interior page). Valid as peek's.
    CdxNode& edit(uint32_t page, const CdxKeyFormat& fmt);
    bool fits(const CdxNode& n, const CdxKeyFormat& fmt) const;
    void put(uint32_t page, CdxNode n, const CdxKeyFormat& fmt);
    // put() when the node fits in a page; false (nothing stored) when it does not.
    bool tryPut(uint32_t page, CdxNode& n, const CdxKeyFormat& fmt);
    uint32_t allocPage();
    void freePage(uint32_t page);
    uint32_t allocHeader();   // two pages, always at the end of the file

    const CdxTagHeader& tagHeader(uint32_t at);
    void putTagHeader(uint32_t at, const CdxTagHeader& h);

    // Opens a write scope and sets the mark now (invariant 4); releaseHold closes it. A
    // failed hold (failed = true) leaves the mark on disk: the change may be half made.
    void holdForChange();
    void releaseHold(bool failed);

    // The highest record number the tags were kept up to (file header, offset 20).
    uint32_t recordsIndexed() const { return records_; }
    void noteRecords(uint32_t n) { if (n > records_) setRecords(n); }
    // A tag built over the whole table: the count is the table's now, higher or lower.
    void setRecords(uint32_t n) { records_ = n; headerDirty_ = true; }

    // Keeps written pages in memory until endBatch (one process holding the file).
    void beginBatch();
    bool batching() const { return batch_ > 0; }
    // Held by the table's file lock (invariant 6): on until released; the release writes the
    // kept pages.
    void setHeld(bool held);
    bool held() const { return held_; }
    void endBatch();
    // Writes an empty file: header and an empty directory root.
    void initialize();
    int64_t fileSize();

private:
    void begin(bool write);
    void end(bool write, bool failed);
    void readFileHeader();
    void writeFileHeaderFields();
    void flushDirty();
    void spill();
    void keep(uint32_t page, CdxNode&& n, const CdxKeyFormat& fmt);
    void markChanged(CdxPageCache::Entry& c, uint32_t page, const CdxKeyFormat& fmt);
    void checkPage(uint32_t page);
    void writeRaw(uint32_t at, const unsigned char* p, size_t bytes);
    void touch();
    void markNow();

    std::string path_;
    fileio::File file_;
    bool readOnly_, shared_;
    CdxLocker* locker_ = nullptr;
    int depth_ = 0;
    bool writing_ = false;
    bool markSet_ = false;
    bool held_ = false;
    bool locked_ = false;   // the outermost access took the index lock
    bool salvage_ = false;
    bool broken_ = false;   // a write failed with changes out or pending: every access fails
    int batch_ = 0;
    size_t cacheLimit_ = 50000;
    uint64_t generation_ = 1;
    uint64_t epoch_ = 1;
    uint32_t counter_ = 0;
    uint32_t freeList_ = kNoPage;
    uint32_t records_ = 0;
    bool headerDirty_ = false;
    int64_t size_ = 0;
    bool headerKnown_ = false;
    CdxPageCache nodes_;   // a changed page stays `changed` until packed into dirty_ (see spill)
    std::unordered_map<uint32_t, CdxTagHeader> headers_;
    std::map<uint32_t, std::array<unsigned char, kCdxPage>> dirty_;   // page bytes to write
    std::vector<uint32_t> changed_;   // pages that became changed in nodes_ (may repeat)
};

}  // namespace rt::tables
