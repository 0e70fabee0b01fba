// One open DBF table (tablefile.h).
#include "runtime/tables/tablefile.h"

#include <cstring>
#include <ctime>
#include <filesystem>

#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/tables/counters.h"
#include "runtime/tables/lockproto.h"
#include "runtime/tables/rawio.h"
#include "runtime/tables/tableerrors.h"

namespace rt::tables {

namespace {

void today(int& y, int& m, int& d) {
    std::time_t t = std::time(nullptr);
    std::tm tm {};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    y = tm.tm_year + 1900;
    m = tm.tm_mon + 1;
    d = tm.tm_mday;
}

fileio::Share shareOf(bool shared) { return shared ? fileio::Share::DenyNone : fileio::Share::Exclusive; }

}  // namespace

// Only a dot after the last separator starts an extension: "data/clients.dbf" becomes
// "data/clients.fpt", while "data.v1/clients" keeps its whole name and becomes
// "data.v1/clients.fpt".
std::string TableFile::memoPathFor(const std::string& native) {
    size_t slash = native.find_last_of("/\\");
    size_t dot = native.find_last_of('.');
    std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? native.substr(0, dot) : native;
    std::string memo = base + ".fpt";
#ifndef _WIN32
    // Files copied from Windows often carry ".FPT": the same name without regard to case.
    if (!fileio::exists(memo)) {
        std::error_code ec;
        std::filesystem::path wanted(memo);
        for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path().empty() ? "." : wanted.parent_path(), ec))
            if (paths::sameName(entry.path().filename().string(), wanted.filename().string())) return entry.path().string();
    }
#endif
    return memo;
}

int TableFile::open(const std::string& native, bool shared, bool readOnly, std::unique_ptr<TableFile>& out,
                    std::string& why, std::string& badFile) {
    ++engineCounters().opens;
    std::unique_ptr<TableFile> t(new TableFile());
    int rc = fileio::openFile(native, readOnly ? fileio::Access::Read : fileio::Access::ReadWrite, shareOf(shared), t->file_);
    if (rc != 0) return rc;
    t->path_ = native;
    t->shared_ = shared;
    t->readOnly_ = readOnly;
    badFile = native;

    std::string head(kDbfHeaderSize, '\0');
    int64_t got = rawio::readAt(t->file_.handle(), 0, head.data(), head.size());
    if (got < 0) return fileio::lastSystemError(native);
    head.resize(static_cast<size_t>(got));
    size_t need = 0;
    // The fixed part is read first. When parseHeader asks for more through `need`, that many bytes
    // are read from the start of the file and parsed again; a `need` of 0 ends the open as bad
    // contents.
    if (!parseHeader(head, t->header_, why, &need)) {
        if (need == 0) return -1;
        head.assign(need, '\0');
        got = rawio::readAt(t->file_.handle(), 0, head.data(), need);
        if (got < 0) return fileio::lastSystemError(native);
        head.resize(static_cast<size_t>(got));
        if (!parseHeader(head, t->header_, why)) return -1;
    }
    int64_t size = rawio::fileSize(t->file_.handle());
    // Whole records that fit after the header: with a 97-byte header, 21-byte records and a
    // 300-byte file, (300 - 97) / 21 = 9, so a count of 10 is refused. Extra bytes pass, since an
    // append cut off before its new count leaves some.
    int64_t room = (size - t->header_.headerLen) / t->header_.recordLen;
    if (room < t->header_.recCount) {
        why = rt::uiText<u8"el fichero es más corto que sus "> + std::to_string(t->header_.recCount) + " registros";
        return -1;
    }
    t->count_ = t->header_.recCount;

    if (t->header_.hasMemo()) {
        std::string memoPath = memoPathFor(native);
        rc = MemoFile::open(memoPath, shared, readOnly, t->memo_, why);
        if (rc != 0) {
            badFile = memoPath;
            if (rc == fileio::err::FileNotFound) why = "falta el fichero de memos";
            // A missing memo file becomes -1, since the plain code would read as the table itself
            // not being found.
            return rc == fileio::err::FileNotFound ? -1 : rc;
        }
    }
    out = std::move(t);
    return 0;
}

int TableFile::create(const std::string& native, DbfHeader h, std::string& why) {
    if (!layoutFields(h, why)) return -1;
    today(h.year, h.month, h.day);
    h.recCount = 0;
    std::string bytes = buildHeader(h);
    bytes.push_back(kEofByte);
    // A table some open is using is never replaced under it; the new files appear whole.
    std::string memoPath = memoPathFor(native);
    if (fileio::fileInUse(native) || (h.hasMemo() && fileio::fileInUse(memoPath))) return fileio::err::SharingViolation;
    // The memo file goes first: if the second replacement fails, no new table is left without the
    // memo file it needs.
    if (h.hasMemo()) {
        int rc = fileio::replaceFile(memoPath, MemoFile::emptyImage());
        if (rc != 0) return rc;
    }
    return fileio::replaceFile(native, bytes);
}

TableFile::~TableFile() {
    try {
        close();
    } catch (...) {
        // A failed last write has been reported through the error block already.
    }
}

// With an exclusive open or under the file lock, count_ may be ahead of the header by the buffered
// appends, so re-reading would lose them. Otherwise the count is the four little-endian bytes at
// offset 4.
int64_t TableFile::count() {
    if (!shared_ || held_ || !file_.isOpen()) return count_;
    char buf[4];
    if (rawio::readAt(file_.handle(), 4, buf, 4) != 4) ioFailure(path_, false);
    count_ = getLE32(buf);
    return count_;
}

bool TableFile::read(RecNo n, std::string& rec) {
    if (n < 1 || n > count_) return false;
    // The caller's buffer is reused: it has the record's length after the first read.
    const auto len = static_cast<size_t>(header_.recordLen);
    rec.resize(len);
    // Buffered appends are not in the file yet, so they are answered from pending_: with
    // pendingFirst_ 101 and 50-byte records, record 103 starts at byte 100.
    if (pendingFirst_ > 0 && n >= pendingFirst_) {
        std::memcpy(rec.data(), pending_.data() + static_cast<size_t>(n - pendingFirst_) * len, len);
        return true;
    }
    if (keepsBlocks()) return readCached(n, rec);
    int64_t got = rawio::readAt(file_.handle(), recordOffset(n), rec.data(), rec.size());
    if (got < 0) ioFailure(path_, false);
    if (got != static_cast<int64_t>(rec.size())) corrupt(path_, "registro " + std::to_string(n) + " incompleto");
    return true;
}

// Finds or reads the block holding record n and makes it lastBlock_. Block numbers start at 0:
// with 100-byte records a block takes 65535 / 100 = 655, so record 656 is in block (656 - 1) / 655
// = 1, whose first record is 1 * 655 + 1 = 656. The reference is good until that block is evicted
// or the cache dropped.
TableFile::Block& TableFile::cachedBlock(RecNo n) {
    const int64_t per = recordsPerBlock();
    const int64_t b = (n - 1) / per;
    auto it = cache_.find(b);
    // A kept block can lack n when the table ended inside it as it was read and rows were added
    // since; it is then read again at its new length.
    if (it == cache_.end() || n >= it->second.first + it->second.records) {
        if (cachedBytes_ >= kCacheLimit) {
            writeChangedBlocks();
            dropCache();
            it = cache_.end();
        }
        // A block cut short by the end of the file grows: its writes go out before it is read again.
        if (it != cache_.end() && it->second.changed) writeBlock(it->second);
        if (it == cache_.end() && passes_ > 0 && cache_.size() >= kPassBlocks) evictForPass();
        Block blk;
        if (it != cache_.end()) {
            cachedBytes_ -= it->second.bytes.size();
            blk.bytes = std::move(it->second.bytes);
        } else if (!spare_.empty()) {
            blk.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        blk.first = b * per + 1;
        // Buffered appends are left out, as the file does not have them: with pendingFirst_ 691,
        // the block starting at 656 wants min(655, 690 - 656 + 1) = 35 records.
        const RecNo onDisk = pendingFirst_ > 0 ? pendingFirst_ - 1 : count_;
        const int64_t want = std::min(per, onDisk - blk.first + 1);
        // A lent buffer is overwritten by the read: only bytes past its old size are cleared.
        blk.bytes.resize(static_cast<size_t>(want * header_.recordLen));
        int64_t got = rawio::readAt(file_.handle(), recordOffset(blk.first), blk.bytes.data(), blk.bytes.size());
        if (got < 0) ioFailure(path_, false);
        blk.records = got / header_.recordLen;
        blk.bytes.resize(static_cast<size_t>(blk.records * header_.recordLen));
        if (n >= blk.first + blk.records) corrupt(path_, "registro " + std::to_string(n) + " incompleto");
        cachedBytes_ += blk.bytes.size();
        it = cache_.insert_or_assign(b, std::move(blk)).first;
    }
    it->second.lastUse = ++uses_;
    lastBlock_ = &it->second;
    return it->second;
}

// `changed` is cleared only after the write succeeds, so a block that failed stays due for the
// next flush.
void TableFile::writeBlock(Block& blk) {
    writingRecords();
    if (!rawio::writeAt(file_.handle(), recordOffset(blk.first), blk.bytes)) ioFailure(path_, true);
    blk.changed = false;
}

// Invariant 8: the block used longest ago leaves, its writes first. A pass holds at most
// kPassBlocks (beginPass), so the search is over a few.
void TableFile::evictForPass() {
    auto oldest = cache_.begin();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    evict(oldest);
}

void TableFile::evict(std::unordered_map<int64_t, Block>::iterator it) {
    if (it->second.changed) writeBlock(it->second);
    // Without this, holdsRecord and readCached would follow a pointer to the erased block.
    if (lastBlock_ == &it->second) lastBlock_ = nullptr;
    cachedBytes_ -= it->second.bytes.size();
    spare(std::move(it->second.bytes));
    cache_.erase(it);
}

void TableFile::beginPass() {
    if (passes_ == 0 && cache_.size() > kPassBlocks) {
        // The blocks used last stay; the others leave in block order, their writes first.
        std::vector<uint64_t> uses;
        uses.reserve(cache_.size());
        for (const auto& [b, blk] : cache_) uses.push_back(blk.lastUse);
        // This places the four highest stamps at the end, the lowest of them first, without
        // sorting the rest. With stamps 3, 9, 5, 12, 7, 10, keptFrom is 7 and the blocks stamped 3
        // and 5 leave.
        std::nth_element(uses.begin(), uses.end() - kPassBlocks, uses.end());
        const uint64_t keptFrom = *(uses.end() - kPassBlocks);
        std::vector<int64_t> leaving;
        for (const auto& [b, blk] : cache_)
            if (blk.lastUse < keptFrom) leaving.push_back(b);
        std::sort(leaving.begin(), leaving.end());
        for (int64_t b : leaving) evict(cache_.find(b));
    }
    ++passes_;
}

void TableFile::spare(std::string&& bytes) {
    if (spare_.size() < kSpareBlocks) spare_.push_back(std::move(bytes));
}

bool TableFile::readCached(RecNo n, std::string& rec) {
    const Block* blk = lastBlock_;
    // Runs of reads skip the map lookup here. The block's lastUse is not renewed, and need not be:
    // as the last one stamped it still has the highest value.
    if (!blk || n < blk->first || n >= blk->first + blk->records) blk = &cachedBlock(n);
    std::memcpy(rec.data(), blk->bytes.data() + static_cast<size_t>((n - blk->first) * header_.recordLen), rec.size());
    return true;
}

void TableFile::writeChangedBlocks() {
    for (auto& [b, blk] : cache_)
        if (blk.changed) writeBlock(blk);
}

// Unwritten changes go with the blocks, so whoever needs them calls writeChangedBlocks or flush
// first; abandon relies on the loss.
void TableFile::dropCache() {
    lastBlock_ = nullptr;
    // Buffers are kept for reuse only within a pass; outside one the cache simply lets them go.
    if (passes_ > 0)
        for (auto& [b, blk] : cache_) spare(std::move(blk.bytes));
    cache_.clear();
    cachedBytes_ = 0;
}

// Takes one of three ways: into the append buffer, into a kept block under the file lock, or
// straight to the file. `rec` must have the record's full length, since its own size says how many
// bytes are replaced.
void TableFile::write(RecNo n, const std::string& rec) {
    ++changes_;
    if (pendingFirst_ > 0 && n >= pendingFirst_) {
        pending_.replace(static_cast<size_t>((n - pendingFirst_) * header_.recordLen), rec.size(), rec);
        return;
    }
    if (held_ && n >= 1 && n <= (pendingFirst_ > 0 ? pendingFirst_ - 1 : count_)) {
        Block& blk = cachedBlock(n);
        blk.bytes.replace(static_cast<size_t>((n - blk.first) * header_.recordLen), rec.size(), rec);
        blk.changed = true;
        headerDirty_ = true;
        return;
    }
    if (walks_ > 0) dropCache();   // a walk's blocks would no longer be the file's
    writingRecords();
    if (!rawio::writeAt(file_.handle(), recordOffset(n), rec)) ioFailure(path_, true);
    headerDirty_ = true;
    if (!shared_) updateCachedCopy(n, rec);
}

// Blocks stay for an exclusive open or under the file lock, where nobody else writes the table;
// otherwise another open may change the records at any time after the walk.
void TableFile::endWalk() {
    if (--walks_ == 0 && !held_ && shared_) dropCache();
}

// An exclusive open writes its records through at once, as before; a block holding the record
// keeps answering reads, so it takes the new bytes too.
void TableFile::updateCachedCopy(RecNo n, const std::string& rec) {
    auto it = cache_.find((n - 1) / recordsPerBlock());
    if (it == cache_.end() || n < it->second.first || n >= it->second.first + it->second.records) return;
    it->second.bytes.replace(static_cast<size_t>((n - it->second.first) * header_.recordLen), rec.size(), rec);
}

RecNo TableFile::append(const std::string& rec, bool lockIt) {
    ++changes_;
    if (!shared_ || held_) {
        if (pendingFirst_ == 0) {
            pendingFirst_ = count_ + 1;
            pending_.reserve(kBulkLimit + rec.size() + 1);
        }
        pending_.append(rec);
        ++count_;
        headerDirty_ = true;
        if (pending_.size() >= kBulkLimit) flushPending();
        return count_;
    }
    lockproto::ScopedLock header(file_.handle(), lockproto::kHeaderLock);
    if (!header.held()) ioFailure(path_, true);
    // count() re-reads the header while the header lock is held, and the lock lasts until the new
    // count is written below, so two opens appending this way cannot take the same number.
    RecNo n = count() + 1;
    if (lockIt && !lockRecord(n)) return 0;
    std::string bytes = rec;
    bytes.push_back(kEofByte);
    writingRecords();
    if (!rawio::writeAt(file_.handle(), recordOffset(n), bytes)) {
        if (lockIt) unlockRecord(n);
        ioFailure(path_, true);
    }
    writeCount(n);
    count_ = n;
    return n;
}

// Date and count are neighbours in the header, so one write of seven bytes at offset 1 covers
// both: year less 1900 (2024 gives 124), month, day, then the count at offset 4, where count()
// reads it.
void TableFile::writeCount(int64_t count) {
    char buf[7];
    int y, m, d;
    today(y, m, d);
    buf[0] = static_cast<char>(y - 1900);
    buf[1] = static_cast<char>(m);
    buf[2] = static_cast<char>(d);
    putLE32(buf + 3, static_cast<uint32_t>(count));
    if (!rawio::writeAt(file_.handle(), 1, buf, sizeof buf)) ioFailure(path_, true);
    headerDirty_ = false;
}

// Should writeFirst_ lead back to a write of this table, writingFirst_ makes the inner call return
// at once instead of recursing.
void TableFile::writingRecords() {
    if (!writeFirst_ || writingFirst_) return;
    writingFirst_ = true;
    try {
        writeFirst_();
    } catch (...) {
        writingFirst_ = false;
        throw;   // nothing of this table is written before what it follows
    }
    writingFirst_ = false;
}

void TableFile::flushPending() {
    if (pendingFirst_ == 0) return;
    writingRecords();
    // The buffer was sized for the end-of-file byte, so adding it copies nothing; clearing it
    // keeps its memory for the next run of appends.
    pending_.push_back(kEofByte);
    if (!rawio::writeAt(file_.handle(), recordOffset(pendingFirst_), pending_)) {
        pending_.pop_back();   // kept: a later commit (after space is freed) writes them still
        ioFailure(path_, true);
    }
    pendingFirst_ = 0;
    pending_.clear();
}

void TableFile::flush() {
    if (!file_.isOpen() || readOnly_) return;
    // A failure in either step throws before writeCount, so headerDirty_ stays set and a later
    // flush tries again.
    flushPending();
    writeChangedBlocks();
    if (!headerDirty_) return;
    if (shared_ && !held_) {
        lockproto::ScopedLock header(file_.handle(), lockproto::kHeaderLock);
        // The count is re-read because count_ may predate another open's append; writing the stale
        // number would drop those rows from the header.
        writeCount(count());
    } else {   // exclusive, or under the file lock: nobody else appends
        writeCount(count_);
    }
}

// If flush throws, both files stay open, so the caller can flush again or call abandon.
void TableFile::close() {
    if (!file_.isOpen()) return;
    flush();
    memo_.close();
    file_.close();
}

void TableFile::abandon() {
    pending_.clear();
    pendingFirst_ = 0;
    headerDirty_ = false;
    dropCache();
    memo_.close();
    file_.close();
}

bool TableFile::lockRecord(RecNo n) {
    return lockproto::lock(file_.handle(), lockproto::recordByte(n), 1, lockproto::Mode::Exclusive, lockproto::Wait::No);
}

void TableFile::unlockRecord(RecNo n) { lockproto::unlock(file_.handle(), lockproto::recordByte(n), 1); }

bool TableFile::lockFile() {
    if (!lockproto::lock(file_.handle(), lockproto::kFileLock, lockproto::kFileLockSpan, lockproto::Mode::Exclusive,
                         lockproto::Wait::No))
        return false;
    // The count is read before held_ is set, because from then on count() answers from memory.
    // Blocks kept by a walk may predate the lock, so they are dropped as well.
    count();
    dropCache();
    held_ = true;
    ++changes_;
    return true;
}

// flush runs while held_ is set and the lock is in force, so buffered rows, changed blocks and
// count_ reach the file before another open can append. Releasing first would let it take the same
// record numbers.
void TableFile::unlockFile() {
    flush();
    held_ = false;
    ++changes_;
    if (shared_) dropCache();
    lockproto::unlock(file_.handle(), lockproto::kFileLock, lockproto::kFileLockSpan);
}

void TableFile::rewrite(const std::string& records, int64_t count, bool emptyMemo) {
    ++changes_;
    // Changes still in memory are written first, so the old file is complete if its replacement
    // fails.
    flush();
    dropCache();
    DbfHeader h = header_;
    h.recCount = count;
    today(h.year, h.month, h.day);
    std::string bytes = buildHeader(h);
    bytes += records;
    bytes.push_back(kEofByte);
    bool hadMemo = memo_.isOpen();
    memo_.close();
    file_.close();
    int rc = fileio::replaceFile(path_, bytes);
    // The memo file is emptied only once the new records are in place: had the table's replacement
    // failed, the old records would still need their memos.
    if (rc == 0 && emptyMemo && hadMemo) rc = fileio::replaceFile(memoPathFor(path_), MemoFile::emptyImage(memo_.blockSize()));
    // Reopen as before, whatever happened: the old or the new file is in place.
    std::unique_ptr<TableFile> again;
    std::string why, bad;
    int reopened = open(path_, shared_, readOnly_, again, why, bad);
    if (reopened != 0) {
        ErrorInfo e = tableError(eg::Open, sub::Open, "Error de apertura", path_);
        e.osCode = reopened > 0 ? reopened : 0;
        fail(e);
    }
    file_ = std::move(again->file_);
    memo_ = std::move(again->memo_);
    header_ = again->header_;
    count_ = again->count_;
    headerDirty_ = false;
    // The failed replacement is raised only now, after the reopening, so an error handler finds
    // the table open again.
    if (rc != 0) {
        ErrorInfo e = tableError(eg::Write, sub::Write, "Error de escritura al reconstruir la tabla", path_);
        e.osCode = rc;
        fail(e);
    }
}

}  // namespace rt::tables
