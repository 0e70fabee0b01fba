// One open DBF table with its FPT memo file: records by number, appends, locks.
//
// Invariants:
//   1. On disk a record is complete before the header counts it: an append writes the record
//      and the end-of-file byte, then the new count, all under the header lock. A process
//      killed at any moment leaves a table whose header counts only whole records.
//   2. A shared table keeps nothing cached but its structure: the count is re-read from the
//      header on every movement that depends on it, records are read when moved to.
//   3. A table nobody else can append to (opened exclusively, or shared under this open's file
//      lock) may hold appended records and the count in memory (bulk path: no system call per
//      record); they reach the file at flush (commit, unlock, close, or when the buffer grows
//      past kBulkLimit), count last, so invariant 1 holds for it too. Other terminals see
//      those rows once flushed.
//   4. Whole rewrites (pack, zap) build the new file beside the old and rename it into place.
//   5. While this open holds the file lock nobody else writes the table, so the records read
//      are kept in blocks (at most kCacheLimit bytes) and answer later reads without a system
//      call; this open's writes change the blocks and reach the file at flush (commit,
//      unlock, close), one write per changed block, after the buffered appends. Taking or
//      releasing the lock drops the blocks.
//      An exclusive open keeps its records read in the same blocks (nobody else can open the
//      table), but writes each record through to the file at once, block and file alike.
//   6. A walk that reads record after record to count what a filter or the hidden deleted rows
//      leave (WalkReads) reads them in blocks, as under the file lock, for the walk's length
//      only: the blocks are dropped when it ends, and a write of this open meanwhile drops
//      them first. A walk sees the records as they were when it read them, as before.
//   7. Write-back order: an open told to write after another (writeAfter) runs that one's
//      flush before any bytes of its own records reach the file, whichever path writes them
//      (a write through, an append, buffered appends, changed blocks). A journal of this
//      table's before-images is then in its file before the changes it describes, however
//      long both keep them in memory.
//   8. A pass over many records in file order (SequentialPass) keeps at most kPassBlocks
//      blocks: the block used longest ago leaves, its writes first (after what the table
//      writes after, invariant 7), so a pass over a big table holds a few blocks, not the
//      table. A pass begun with more blocks kept lets the older ones go at once. Blocks that leave, or are dropped, lend their memory to the next ones read
//      (at most kSpareBlocks kept): fresh memory costs a page fault per page, far more than
//      reading the block again.
#pragma once

#include <cstdint>
#include <memory>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/lib/fileio.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/tables/memofile.h"

namespace rt::tables {

using RecNo = int64_t;

class TableFile {
public:
    static constexpr size_t kBulkLimit = size_t{8} << 20;

    // Opens a table (and its memo file when it has memo fields). Returns 0, the OS error code
    // (32 sharing violation, 5 access denied, 2 not found), or -1 for bad contents with `why`
    // and `badFile` (the table or the memo file) set.
    static int open(const std::string& native, bool shared, bool readOnly, std::unique_ptr<TableFile>& out,
                    std::string& why, std::string& badFile);
    // Creates an empty table (and memo file) with the given fields; 0, an OS code, or -1 with
    // `why` for invalid fields.
    static int create(const std::string& native, DbfHeader h, std::string& why);
    // The memo file's path for a table path: the base name with ".fpt".
    static std::string memoPathFor(const std::string& native);

    ~TableFile();

    const std::string& path() const { return path_; }
    const DbfHeader& header() const { return header_; }
    int recordLen() const { return header_.recordLen; }
    bool shared() const { return shared_; }
    bool readOnly() const { return readOnly_; }
    fileio::Handle handle() const { return file_.handle(); }
    MemoFile* memo() { return memo_.isOpen() ? &memo_ : nullptr; }

    // Moves on with every change this open makes to its records or to who else may write them
    // (a write, an append, a rewrite, the file lock taken or released). While nobody else can
    // write the table (exclusive, or under this open's file lock) a record read at one stamp is
    // still the file's while the stamp stays the same; 0 while others may write it.
    uint64_t steadyStamp() const { return (held_ || !shared_) ? changes_ : 0; }

    // Records in the table; re-read from the header when shared.
    int64_t count();
    int64_t knownCount() const { return count_; }

    // Reads record n into `rec`; false when n is not a record of the table. Raises the
    // corruption error when the file is shorter than its header says.
    bool read(RecNo n, std::string& rec);
    // Whether read(n) would copy record n from memory without touching anything else: the
    // block read last holds it (invariants 3 and 5).
    bool holdsRecord(RecNo n) const {
        if (n < 1 || n > count_) return false;
        if (pendingFirst_ > 0 && n >= pendingFirst_) return true;
        return keepsBlocks() && lastBlock_ && n >= lastBlock_->first && n < lastBlock_->first + lastBlock_->records;
    }
    void write(RecNo n, const std::string& rec);
    // Appends a record under the header lock and returns its number. With `lockIt` the new
    // record is locked for this open before the header lock is released; 0 when that lock is
    // refused (another open holds the file lock), and nothing was appended.
    RecNo append(const std::string& rec, bool lockIt);
    // Buffered records and the header to the file.
    void flush();
    void close();
    // Closes the files without writing what is still buffered: after a flush that failed and
    // was reported, so that closing does not raise it again.
    void abandon();

    // A walk over many records (invariant 6); walks may nest.
    void beginWalk() { ++walks_; }
    void endWalk();
    // A pass in file order (invariant 8); passes may nest. The outermost begins by letting
    // all but the blocks used last go, so that each block it reads later evicts one of a few.
    void beginPass();
    void endPass() { --passes_; }

    // --- locks of this open (lockproto.h) ---
    bool lockRecord(RecNo n);
    void unlockRecord(RecNo n);
    // While the file lock is held, appends take the bulk path; unlocking flushes them.
    bool lockFile();
    void unlockFile();

    // Invariant 7: `first` runs before this open next writes its records; empty ends the order.
    void writeAfter(std::function<void()> first) { writeFirst_ = std::move(first); }
    bool writesAfterAnother() const { return static_cast<bool>(writeFirst_); }

    // Replaces the records whole (pack, zap): the new table goes beside the old and is renamed
    // into place; the file is then reopened as it was. `emptyMemo` also empties the memo file.
    void rewrite(const std::string& records, int64_t count, bool emptyMemo);

private:
    TableFile() = default;
    int64_t recordOffset(RecNo n) const { return header_.headerLen + (n - 1) * int64_t{header_.recordLen}; }
    void writeCount(int64_t count);
    void stampDate();
    void flushPending();
    void writingRecords();   // invariant 7, before each write of record bytes

    std::string path_;
    fileio::File file_;
    MemoFile memo_;
    DbfHeader header_;
    bool shared_ = true;
    bool readOnly_ = false;
    bool held_ = false;         // this open holds the file lock: nobody else appends
    int64_t count_ = 0;
    uint64_t changes_ = 1;      // steadyStamp's counter
    bool headerDirty_ = false;
    std::string pending_;       // exclusive bulk path: appended records not yet written
    RecNo pendingFirst_ = 0;    // number of the first of them

    // Invariant 5: blocks of whole records by block number.
    static constexpr size_t kCacheBlock = size_t{64} << 10;
    static constexpr size_t kCacheLimit = size_t{64} << 20;
    static constexpr size_t kPassBlocks = 4;    // invariant 8
    static constexpr size_t kSpareBlocks = 16;
    struct Block {
        RecNo first = 0;
        int64_t records = 0;   // whole records held (short at the end of the file)
        bool changed = false;  // holds writes the file has not had yet
        uint64_t lastUse = 0;  // passes let the block used longest ago leave
        std::string bytes;
    };
    Block& cachedBlock(RecNo n);
    void writeBlock(Block& blk);
    void evictForPass();
    void evict(std::unordered_map<int64_t, Block>::iterator it);
    void spare(std::string&& bytes);
    bool readCached(RecNo n, std::string& rec);
    // Reads answered from blocks: under the file lock, exclusive, or during a walk.
    bool keepsBlocks() const { return held_ || !shared_ || walks_ > 0; }
    void updateCachedCopy(RecNo n, const std::string& rec);
    void writeChangedBlocks();
    void dropCache();
    // A block's bytes with the terminator their string adds fit in kCacheBlock: an allocator's
    // 64 KiB class serves them whatever the record length.
    int64_t recordsPerBlock() const { return std::max<int64_t>(1, int64_t(kCacheBlock - 1) / header_.recordLen); }
    std::unordered_map<int64_t, Block> cache_;
    Block* lastBlock_ = nullptr;   // the block last used: runs of reads stay in one block
    size_t cachedBytes_ = 0;
    uint64_t uses_ = 0;            // blocks looked up so far: each block's lastUse
    std::vector<std::string> spare_;   // memory of blocks gone, for the next ones (invariant 8)
    int walks_ = 0;                // walks under way (invariant 6)
    int passes_ = 0;               // passes under way (invariant 8)
    std::function<void()> writeFirst_;   // invariant 7
    bool writingFirst_ = false;          // writeFirst_ running: it may not come back here
};

// Holds one of the table's states (a walk, a pass) for its own life: begun when made, ended when gone.
template <void (TableFile::*Begin)(), void (TableFile::*End)()>
class TableScope {
public:
    explicit TableScope(TableFile& t) : t_(t) { (t_.*Begin)(); }
    ~TableScope() { (t_.*End)(); }
    TableScope(const TableScope&) = delete;
    TableScope& operator=(const TableScope&) = delete;

private:
    TableFile& t_;
};

// The table's reads and writes while it lives are a pass in file order's (invariant 8).
using SequentialPass = TableScope<&TableFile::beginPass, &TableFile::endPass>;
// The table's reads while it lives are a walk's (invariant 6).
using WalkReads = TableScope<&TableFile::beginWalk, &TableFile::endWalk>;

}  // namespace rt::tables
