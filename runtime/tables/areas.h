// Work areas: one open table each, numbered 1..255, under an alias; one of them is current.
//
// A work area holds the current record in a buffer. Field writes change the buffer and mark it
// dirty; the buffer goes to the file before any movement, on commit, on unlock and on close.
// A shared table refuses a write unless the record (or the file) is locked by this area or the
// record is the one this area just appended.
//
// Movement reads from the file every time on a shared table: one process sees another's
// committed rows at its next movement. An exclusive table may keep its appends in a buffer
// that goes to the file at commit (tablefile.h).
//
// States of a work area:
//   unused --open()--> positioned (record n, or the phantom record at end of file)
//   positioned --putField()--> dirty --flush() (movement, commit, unlock, close, ORDLISTCLEAR)--> positioned
//   positioned --lockRecord()/lockFile()--> locked (any of the above, plus writes allowed)
//   any --close()--> unused
//
// Orders plug in through IndexHooks: the area asks the hooks for the next record while an
// order has focus, tells them when a record is about to change and when it was written, and
// asks whether the current record lies within the order's scope.
//
// This header holds the work area and the registry of areas alone, what the inline per-record
// wrappers of other layers need; workarea.h adds what runs on the current area.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/counters.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/value.h"

namespace rt::tables {

class TableFile;
class WorkArea;

using RecNo = int64_t;   // 1-based; 0 means none

// A short name (field or alias) trimmed, in upper case and packed with its length in two
// words, so that names are compared in two steps (workarea.cpp).
using PackedName = std::array<uint64_t, 2>;

// What the order layer provides to a work area. Every method runs with the area positioned
// as stated; record numbers returned must exist (0 = none).
class IndexHooks {
public:
    virtual ~IndexHooks() = default;

    // --- movement, asked only while ordered() ---
    // True while an order has focus: movement follows it.
    virtual bool ordered() const = 0;
    // First and last record of the controlling order within its scope.
    virtual RecNo firstRecord(WorkArea& wa) = 0;
    virtual RecNo lastRecord(WorkArea& wa) = 0;
    // The record after (dir > 0) or before (dir < 0) the current one in the controlling order,
    // within its scope; 0 past either end. The current record's buffer is flushed first.
    virtual RecNo nextRecord(WorkArea& wa, int dir) = 0;
    // Whether the current record lies within the controlling order's scope and FOR condition.
    virtual bool inScope(WorkArea& wa) { (void)wa; return true; }
    // Positions the area (through WorkArea::goTo) on the first record whose key in the
    // controlling order equals `key` (the last one with findLast; the next greater key with
    // softSeek when none equals); returns whether it was found. Relations use it to move a
    // child area.
    virtual bool seek(WorkArea& wa, const Value& key, bool softSeek, bool findLast) = 0;

    // --- key maintenance ---
    // The current record is about to change for the first time since it was read: its
    // buffer still holds the stored values (remember the old keys).
    virtual void recordChanging(WorkArea& wa) = 0;
    // Whether a change of the deletion flag alone leaves every key and FOR result as it
    // was (no order looks at the flag): such a change is then written without telling the
    // orders at all.
    virtual bool deletionMovesNoKey() { return false; }
    // The current record's buffer is about to be written to the table (appended: a new
    // record). An error raised here refuses the write before anything changed; when the
    // table write itself fails, recordWriteFailed follows instead of recordWritten.
    virtual void recordWriting(WorkArea& wa, bool appended) { (void)wa; (void)appended; }
    virtual void recordWriteFailed(WorkArea& wa) { (void)wa; }
    // Whether the last recordWriting refused the record's keys (a key a candidate tag holds
    // already): nothing changed and the change waits in the buffer to be corrected.
    virtual bool refusedLastWrite() const { return false; }
    // The current record's buffer was just written to the table (appended: a new record).
    virtual void recordWritten(WorkArea& wa, bool appended) = 0;
    // The table was rewritten whole (pack, zap): every key must be rebuilt.
    virtual void tableRewritten(WorkArea& wa) = 0;

    // --- life ---
    virtual void flush(WorkArea& wa) = 0;   // commit: buffered pages to the file
    // The area took (true) or is about to release (false) the table's file lock; on release
    // the table's own buffers are already in the file.
    virtual void fileLockChanged(WorkArea& wa, bool held) { (void)wa; (void)held; }
    virtual void close(WorkArea& wa) = 0;   // the area is closing
};

// How a table is opened.
struct OpenOptions {
    std::string path;        // application path as given (extension included when any)
    std::string alias;       // empty: the file's base name
    bool shared = true;
    bool readOnly = false;
};

class WorkArea {
public:
    WorkArea(int number, std::string alias, std::unique_ptr<TableFile> table);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    // --- identity ---
    int number() const { return number_; }
    // Unique among the work areas the process ever opened: an area's fields never change, so
    // a field position found in the area of this serial holds while the serial is the same.
    uint64_t serial() const { return serial_; }
    // Given by the registry when it places the area (AreaRegistry::place).
    void setSerial(uint64_t serial) { serial_ = serial; }
    const std::string& alias() const { return alias_; }
    const std::string& path() const;          // native path of the table file
    const std::string& appPath() const { return appPath_; }   // the name as opened
    void setAppPath(std::string p) { appPath_ = std::move(p); }
    static constexpr const char* kDriverName = "ADSDBFCDX";
    bool shared() const;
    bool readOnly() const;
    TableFile& table() { return *table_; }

    // --- structure ---
    const std::vector<FieldDesc>& fields() const;
    int fieldCount() const { return static_cast<int>(fields().size()); }
    int fieldPos(std::string_view name) const;   // 1-based; 0 when none

    // --- position ---
    RecNo recNo() const { return recNo_; }
    RecNo recCount();            // records in the table now (re-read when shared)
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool found() const { return found_; }
    void setFound(bool f) { found_ = f; }
    bool deleted() const {
        const std::string& b = buffer();
        return !b.empty() && b[0] == kDeletedFlag;
    }

    // Movement. Each flushes a dirty buffer first and re-reads the record it lands on.
    // no filter or scope applied; n out of range: end of file. A move to the record stood on
    // re-reads nothing while this area is the only writer (exclusive or file-locked).
    void goTo(RecNo n);
    void goTop();
    void goBottom();
    void skip(int64_t n);
    // Moves like skip(n) and returns the records actually moved (the grid's skipper).
    int64_t skipper(int64_t n);
    // Re-reads the current record from the file (drops unflushed changes).
    void refresh();

    // --- current record ---
    // Flag byte + fields.
    const std::string& buffer() const {
        if (deferred_) materialize();
        return buffer_;
    }
    Value getField(int pos);                                // 1-based
    // Writes the buffer; raises the table's error when refused (no lock, read-only, type).
    void putField(int pos, const Value& v);
    void putDeleted(bool del);
    bool dirty() const { return dirty_; }
    // Moves on with every change of the current record as the area holds it (a move, a
    // re-read, a field written): what was made from the record stands while it is the same.
    uint64_t recordStamp() const { return bufferGeneration_ + fieldWrites_; }
    void flush();                 // buffer to the file when dirty
    // The buffer holds a change the orders refused to write (IndexHooks::refusedLastWrite).
    bool changeRefused() const { return dirty_ && hooks_ && hooks_->refusedLastWrite(); }
    // Forgets the current record's unwritten changes after a write that failed (and was
    // reported): the record stays as stored, an appended one as it was appended.
    void dropChanges();
    // The order list changed while a stored record holds unwritten changes: the hooks are
    // told again that it is changing (recordChanging), with the record as stored standing in
    // the buffer meanwhile, so that orders attached since take as keys before the change the
    // entries their bags hold. Nothing happens unless a stored record is dirty.
    void retakeKeysBeforeChange();
    // Runs fn with record n as stored standing in the buffer (and as the current record
    // number), without moving the area: keys of other records are taken so. False (fn not
    // run) when there is no record n.
    bool withStoredRecord(RecNo n, const std::function<void()>& fn);

    // Appends a blank record and makes it current, locked (shared tables). False when the
    // append lock was refused and the error block took the default (NETERR set). The record
    // counts as written (recordWritten(appended = true)) at its first flush.
    bool append(bool releaseOtherLocks = true);

    // --- locks ---
    bool lockRecord(RecNo n, bool releaseOthers);   // false when refused
    void unlockRecord(RecNo n);
    bool lockFile();
    void unlockAll();
    bool fileLocked() const { return fileLocked_; }
    // Write-back order (tablefile.h, 7): none of this table's records reach its file before
    // the records of `first` (another open area, the journal of this one's before-images) are
    // in its own. nullptr ends the order; it also ends when `first` closes.
    void writeAfter(const WorkArea* first);
    bool writesAfter(const WorkArea& first) const;
    bool recordLocked(RecNo n) const;
    std::vector<RecNo> lockedRecords() const;

    // --- filter, relations, visibility ---
    void setFilter(Value block, std::string text);
    void clearFilter();
    const Value& filterBlock() const { return filterBlock_; }
    const std::string& filterText() const { return filterText_; }
    // The current record passes SET DELETED, the filter and the order's scope.
    bool visible();

    struct Relation {
        int child = 0;        // area number
        Value block;
        std::string text;
        bool scoped = false;  // the child's order is scoped to the key (ORDSCOPE), not just sought
    };
    void addRelation(Relation r) { relations_.push_back(std::move(r)); }
    void clearRelations() { relations_.clear(); }
    const std::vector<Relation>& relations() const { return relations_; }

    // LOCATE's conditions, kept for CONTINUE.
    struct Locate {
        Value forBlock;
        Value whileBlock;
    };
    Locate locate;

    // --- orders ---
    void setIndexHooks(std::unique_ptr<IndexHooks> hooks) { hooks_ = std::move(hooks); }
    IndexHooks* indexHooks() { return hooks_.get(); }

    // --- whole-table operations ---
    void commit();                // flush buffers of table, memo and orders
    void pack();                  // exclusive only; rewrites through a temporary file
    void zap();                   // exclusive only
    // Writes what is pending and closes the files. The area is released whatever fails: a
    // change that cannot be written is dropped, the rest still goes to the files, and the
    // first failure is raised again at the end (each one reported once).
    void close();

    // Memo text of a memo field of the current record.
    std::string memoText(int pos);

private:
    void load(RecNo n);           // reads record n (or the phantom) into the buffer
    void setPhantom();
    void dropPendingMemos();
    std::string makeBlankRecord() const;
    void markChanging();
    // Moves the related areas after a movement of this one (none: nothing to do).
    void syncRelations() {
        if (!relations_.empty()) moveRelated();
    }
    void moveRelated();
    // Whether the buffer holds record n as the file has it, so that a move to it reads nothing.
    // That holds while this area is the only writer (opened exclusive or with the file locked):
    // the steady stamp moves with any write another could make.
    bool holdsStored(RecNo n) const;
    RecNo naturalNext(RecNo from, int dir);
    RecNo stepOnce(int dir);      // next record in the active order or natural order
    bool settleForward();         // skips invisible records forward; false at end of file
    bool settleBackward();
    bool requireWritable();      // false: at end of file, nothing to write
    void requireExclusive(const char* operation);

    int number_;
    uint64_t serial_ = 0;
    std::string alias_;
    std::string appPath_;
    std::unique_ptr<TableFile> table_;
    std::unique_ptr<IndexHooks> hooks_;
    // The current record's bytes. A move on a table nobody else writes, to a record the table
    // holds in memory, leaves them there until first looked at (deferred_): most moves of a
    // loop that stands on a record read none of it. Until then the table cannot change under
    // it (the steady stamp stays: this area's writes and lock changes bring the bytes first).
    mutable std::string buffer_;
    mutable bool deferred_ = false;
    void materialize() const;
    // Each field's value as decoded from buffer_, kept while buffer_ stays as it was: the
    // formulas read the same fields of a record many times. A field's value stands while its
    // decodedAt_ entry equals bufferGeneration_, which every change of buffer_ moves on.
    std::vector<Value> decoded_;
    std::vector<uint64_t> decodedAt_;
    uint64_t bufferGeneration_ = 1;
    uint64_t fieldWrites_ = 0;         // markChanging's count: putField keeps bufferGeneration_
    // Every change of buffer_ goes through here (or markChanging): the buffer no longer stands
    // for the stored record.
    void bufferChanged() {
        ++bufferGeneration_;
        storedAt_ = 0;
    }
    // The table's steady stamp (TableFile::steadyStamp) when the buffer was read as record
    // recNo_, kept while the buffer stays as read; 0 when it may differ from the file (changed,
    // or read while others may write the table).
    uint64_t storedAt_ = 0;
    // The buffer generation at which the buffer was last made the blank record: the phantom
    // reached again (failed lookup after failed lookup) copies nothing.
    uint64_t phantomAt_ = 0;
    std::string blank_;                // a blank record: the phantom and every append
    std::string scratch_;              // one field's bytes being encoded
    // fieldPos's index, made on first use: each field's name packed in two words (see
    // workarea.cpp), and an open-addressed table of positions (0: empty slot) over them.
    void indexFieldNames() const;
    mutable std::vector<PackedName> fieldKeys_;
    mutable std::vector<uint16_t> fieldSlots_;
    RecNo recNo_ = 0;
    bool bof_ = false, eof_ = true, found_ = false;
    bool dirty_ = false;
    bool newRecord_ = false;           // appended and not yet flushed: keys still to add
    // The deletion flag is the record's only change and the orders said it moves no key:
    // they were not told of it (see putDeleted).
    bool flagOnly_ = false;
    std::vector<std::optional<std::string>> pendingMemos_;   // per field, set by putField
    bool memosPending_ = false;        // some pendingMemos_ entry is set
    std::set<RecNo> recordLocks_;
    bool fileLocked_ = false;
    int writeFirstArea_ = 0;           // writeAfter's area and its serial
    uint64_t writeFirstSerial_ = 0;
    Value filterBlock_;
    std::string filterText_;
    std::vector<Relation> relations_;
};

// The work areas of the process (held by the run-time, rt::runtime().workAreas).
class AreaRegistry {
public:
    static constexpr int kMaxAreas = 255;

    AreaRegistry();
    ~AreaRegistry();

    std::string defaultDriver = "ADS";           // RDDSETDEFAULT
    EngineCounters counters;

    // nullptr when unused or out of range. Inline: every field, movement and table wrapper
    // passes through here.
    WorkArea* area(int n) {
        return static_cast<unsigned>(n - 1) < unsigned{kMaxAreas} ? areas_[static_cast<size_t>(n)].get() : nullptr;
    }
    WorkArea* current() { return area(current_); }
    int currentNumber() const { return current_; }
    // The current area's serial, 0 when no table is open in it: kept with every selection,
    // open and close, so that a formula's name is known not to be a field with one look.
    const uint64_t& currentSerial() const { return currentSerial_; }
    // Selects an area (1..255, 0: the lowest free one); false when out of range.
    bool select(int n) {
        if (n == current_) return true;   // most selections: the area already current
        if (n == 0) n = lowestFree();
        if (static_cast<unsigned>(n - 1) >= unsigned{kMaxAreas}) return false;
        current_ = n;
        noteCurrent();
        return true;
    }
    int aliasArea(std::string_view alias) const; // 0 when no area has that alias
    int lowestFree() const;                      // 0 when all are in use
    // Selects the lowest free area; raises the limit error when all 255 are in use (a new
    // table must never take the place of an open one).
    void selectFree();

    // Opens a table into area `n` (0: the current area) and selects it. Raises the open
    // error (generic 21, default allowed) on failure; false when the default was taken.
    bool open(int n, const OpenOptions& o);
    // Puts an opened area in its place (its number) and selects it.
    WorkArea& place(std::unique_ptr<WorkArea> wa);
    // Closes area n. A change the orders refuse keeps the area open to be corrected; when
    // the close fails otherwise the change is dropped and the area is free all the same.
    void close(int n);
    void closeAll();   // every area, also past one whose close raised (the first is raised again)
    void commitAll();

private:
    std::vector<std::unique_ptr<WorkArea>> areas_;   // index 0 unused
    // Each area's alias packed, side by side for aliasArea's scan ({0, 0}: no area, or an alias
    // too long to pack); kept with areas_ by place() and close().
    std::vector<PackedName> aliasKeys_;
    int highest_ = 0;   // no area above it was ever opened: searches by alias stop there
    int current_ = 1;
    uint64_t currentSerial_ = 0;
    uint64_t placed_ = 0;   // areas placed so far: the next one's serial follows
    void noteCurrent() {
        const WorkArea* wa = areas_[static_cast<size_t>(current_)].get();
        currentSerial_ = wa ? wa->serial() : 0;
    }
};

// Makes the run-time's registry when it has none yet (areaopen.cpp); areas() asks once.
AreaRegistry& makeAreas();

// The run-time makes its registry once and keeps it for the life of the process, so where it
// lies is found once: every field, alias and movement passes through here.
[[gnu::always_inline]] inline AreaRegistry& areas() {
    static AreaRegistry& registry = makeAreas();
    return registry;
}

}  // namespace rt::tables
