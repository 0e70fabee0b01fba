// A work area: the current record, movement, writes and locks over one TableFile.
#include "runtime/tables/workarea.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefile.h"

namespace rt::tables {

namespace {

constexpr size_t kPackedNameMax = 15;

// A name as fieldPos and aliasArea compare it: trimmed of blanks, its ASCII letters in upper case (as
// upperName gives it), its bytes and then its length packed in two words, so that two names
// are equal exactly when their keys are. False for a name longer than kPackedNameMax.
bool packName(std::string_view name, PackedName& key) {
    size_t b = 0, e = name.size();
    while (b < e && name[b] == ' ') ++b;
    while (e > b && name[e - 1] == ' ') --e;
    const size_t n = e - b;
    if (n > kPackedNameMax) return false;
    // The bytes into the two words by whole loads (overlapping ones for the tail), the length
    // into the last byte; names are short and this runs on every field or alias named.
    const char* p = name.data() + b;
    auto load = [p](size_t at, size_t width) {
        uint64_t v = 0;
        std::memcpy(&v, p + at, width);   // little-endian: byte i of the name is byte i of v
        return v;
    };
    key = {0, 0};
    if (n >= 8) {
        key[0] = load(0, 8);
        if (n > 8) key[1] = load(n - 8, 8) >> (8 * (16 - n));
    } else if (n >= 4) {
        key[0] = load(0, 4) | (load(n - 4, 4) >> (8 * (8 - n)) << 32);
    } else {
        for (size_t i = 0; i < n; ++i) key[0] |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    key[1] |= uint64_t{n} << 56;
    // 'a'..'z' to upper case eight bytes at a time; other bytes (those from 0x80 up too) stay.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (uint64_t& w : key) {
        const uint64_t low7 = w & ~kHigh;
        const uint64_t fromA = low7 + kOnes * (0x80 - 'a');      // high bit: byte >= 'a'
        const uint64_t pastZ = low7 + kOnes * (0x80 - 'z' - 1);  // high bit: byte > 'z'
        w ^= (fromA & ~pastZ & ~w & kHigh) >> 2;                  // 0x80 >> 2 is the case bit
    }
    return true;
}

size_t nameSlot(const PackedName& key, size_t mask) {
    uint64_t h = key[0] * 0x9E3779B97F4A7C15ull ^ (key[1] + (key[0] >> 29));
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h >> 32) & mask;
}

}  // namespace

WorkArea::WorkArea(int number, std::string alias, std::unique_ptr<TableFile> table)
    : number_(number), alias_(std::move(alias)), table_(std::move(table)) {
    pendingMemos_.resize(table_->header().fields.size());
    blank_ = makeBlankRecord();
    setPhantom();
}

WorkArea::~WorkArea() {
    try {
        close();
    } catch (...) {
        // Reported through the error block already; the files close regardless.
    }
}

const std::string& WorkArea::path() const { return table_->path(); }
bool WorkArea::shared() const { return table_->shared(); }
bool WorkArea::readOnly() const { return table_->readOnly(); }
const std::vector<FieldDesc>& WorkArea::fields() const { return table_->header().fields; }

void WorkArea::indexFieldNames() const {
    const auto& fs = fields();
    size_t size = 8;
    while (size < 2 * fs.size()) size *= 2;
    fieldKeys_.assign(fs.size(), PackedName{});
    fieldSlots_.assign(size, 0);
    for (size_t i = 0; i < fs.size(); ++i) {
        if (!packName(fs[i].name, fieldKeys_[i])) continue;   // found by the long-name scan
        size_t at = nameSlot(fieldKeys_[i], size - 1);
        bool seen = false;   // a repeated name keeps its first field
        for (; fieldSlots_[at] != 0; at = (at + 1) & (size - 1))
            if (fieldKeys_[fieldSlots_[at] - 1] == fieldKeys_[i]) seen = true;
        if (!seen) fieldSlots_[at] = static_cast<uint16_t>(i + 1);
    }
}

int WorkArea::fieldPos(std::string_view name) const {
    // Formulas name fields on every evaluation: the names are looked up, not scanned.
    if (fieldSlots_.empty()) indexFieldNames();
    PackedName key;
    if (!packName(name, key)) {
        const std::string wanted = upperName(name);
        const auto& fs = fields();
        for (size_t i = 0; i < fs.size(); ++i)
            if (fs[i].name == wanted) return static_cast<int>(i) + 1;
        return 0;
    }
    if (key[1] == 0) return 0;   // blank: no field has an empty name
    const size_t mask = fieldSlots_.size() - 1;
    for (size_t at = nameSlot(key, mask);; at = (at + 1) & mask) {
        const uint16_t pos = fieldSlots_[at];
        if (pos == 0) return 0;
        if (fieldKeys_[pos - 1] == key) return pos;
    }
}

RecNo WorkArea::recCount() {
    RecNo n = table_->count();
    return n;
}

std::string WorkArea::makeBlankRecord() const {
    std::string rec(static_cast<size_t>(table_->recordLen()), ' ');
    for (const FieldDesc& f : fields())
        if (binaryType(f.type))
            rec.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.len), static_cast<size_t>(f.len), '\0');
    return rec;
}

void WorkArea::dropPendingMemos() {
    if (!memosPending_) return;
    for (auto& m : pendingMemos_) m.reset();
    memosPending_ = false;
}

void WorkArea::setPhantom() {
    deferred_ = false;
    // No write reaches a buffer at the end of file: one still at this generation is blank.
    if (phantomAt_ != bufferGeneration_ || !eof_) {
        buffer_ = blank_;
        bufferChanged();
        phantomAt_ = bufferGeneration_;
    }
    recNo_ = table_->knownCount() + 1;
    eof_ = true;
    dirty_ = false;
    newRecord_ = false;
    flagOnly_ = false;
    dropPendingMemos();
}

void WorkArea::load(RecNo n) {
    dropPendingMemos();
    dirty_ = false;
    newRecord_ = false;
    flagOnly_ = false;
    if (n > table_->knownCount()) table_->count();
    if (n < 1 || n > table_->knownCount()) {   // past either end: the phantom, read from nowhere
        setPhantom();
        return;
    }
    bufferChanged();
    if (const uint64_t steady = table_->steadyStamp(); steady != 0 && table_->holdsRecord(n)) {
        deferred_ = true;
        recNo_ = n;
        eof_ = false;
        storedAt_ = steady;
        return;
    }
    deferred_ = false;
    if (table_->read(n, buffer_)) {
        recNo_ = n;
        eof_ = false;
        storedAt_ = table_->steadyStamp();
    } else {
        setPhantom();
    }
}

void WorkArea::materialize() const {
    deferred_ = false;
    // The table holds the record as it was at the move (nothing changed it since); a record
    // gone meanwhile (a rewrite that failed half way) reads as blank.
    if (!table_->read(recNo_, buffer_)) buffer_ = blank_;
}

void WorkArea::refresh() {
    bool wasBof = bof_;
    if (eof_) setPhantom();
    else load(recNo_);
    bof_ = wasBof;
}

void WorkArea::flush() {
    if (!dirty_) return;
    if (deferred_) materialize();
    const auto& fs = fields();
    for (size_t i = 0; memosPending_ && i < fs.size(); ++i) {
        if (!pendingMemos_[i]) continue;
        int64_t block = 0;
        if (!pendingMemos_[i]->empty()) {
            MemoFile* memo = table_->memo();
            if (!memo) corrupt(path(), "falta el fichero de memos");
            block = memo->write(*pendingMemos_[i]);
        }
        encodeMemoBlock(block, buffer_.data() + fs[i].offset);
        bufferChanged();
        pendingMemos_[i].reset();
    }
    memosPending_ = false;
    const bool appended = newRecord_;
    IndexHooks* told = flagOnly_ ? nullptr : hooks_.get();
    // A refusal by the orders (a duplicate key) comes before the table is touched: the record
    // stays as stored, the buffer keeps the changes to be corrected.
    if (told) told->recordWriting(*this, appended);
    try {
        table_->write(recNo_, buffer_);
    } catch (...) {
        if (told) told->recordWriteFailed(*this);
        throw;
    }
    dirty_ = false;
    newRecord_ = false;
    flagOnly_ = false;
    if (told) told->recordWritten(*this, appended);
}

void WorkArea::dropChanges() {
    dropPendingMemos();
    dirty_ = false;
    newRecord_ = false;
    flagOnly_ = false;
}

// --- movement ---------------------------------------------------------------------------

RecNo WorkArea::naturalNext(RecNo from, int dir) {
    RecNo n = from + dir;
    if (n < 1) return 0;
    if (n > table_->knownCount() && n > table_->count()) return 0;
    return n;
}

RecNo WorkArea::stepOnce(int dir) {
    if (hooks_ && hooks_->ordered()) return hooks_->nextRecord(*this, dir);
    return naturalNext(recNo_, dir);
}

bool WorkArea::settleForward() {
    while (!eof_ && !visible()) {
        RecNo r = stepOnce(+1);
        if (r == 0) {
            table_->count();
            setPhantom();
            return false;
        }
        load(r);
    }
    return !eof_;
}

bool WorkArea::settleBackward() {
    while (!eof_ && !visible()) {
        RecNo r = stepOnce(-1);
        if (r == 0) {
            setPhantom();
            return false;
        }
        load(r);
    }
    return !eof_;
}

bool WorkArea::holdsStored(RecNo n) const {
    return n == recNo_ && !eof_ && !dirty_ && storedAt_ != 0 && storedAt_ == table_->steadyStamp();
}

void WorkArea::goTo(RecNo n) {
    flush();
    found_ = false;
    if (!holdsStored(n)) load(n);
    bof_ = eof_ && table_->knownCount() == 0;
    syncRelations();
}

void WorkArea::goTop() {
    flush();
    found_ = false;
    RecNo count = table_->count();
    RecNo r = (hooks_ && hooks_->ordered()) ? hooks_->firstRecord(*this) : (count > 0 ? 1 : 0);
    if (r == 0) setPhantom();
    else load(r);
    if (!eof_) settleForward();
    bof_ = eof_;
    syncRelations();
}

void WorkArea::goBottom() {
    flush();
    found_ = false;
    RecNo count = table_->count();
    RecNo r = (hooks_ && hooks_->ordered()) ? hooks_->lastRecord(*this) : count;
    if (r == 0) setPhantom();
    else load(r);
    if (!eof_) settleBackward();
    bof_ = eof_;
    syncRelations();
}

void WorkArea::skip(int64_t n) {
    flush();
    if (n == 0) {
        refresh();
        syncRelations();
        return;
    }
    bof_ = false;
    if (n > 0) {
        for (int64_t i = 0; i < n && !eof_; ++i) {
            RecNo r = stepOnce(+1);
            if (r == 0) {
                table_->count();
                setPhantom();
                break;
            }
            load(r);
            settleForward();
        }
    } else {
        for (int64_t i = 0; i > n; --i) {
            RecNo here = recNo_;
            bool fromEof = eof_;
            RecNo r = fromEof ? ((hooks_ && hooks_->ordered()) ? hooks_->lastRecord(*this) : table_->count())
                              : stepOnce(-1);
            if (r != 0) {
                load(r);
                if (!visible() && !settleBackward()) r = 0;
            }
            if (r == 0) {
                // Before the first record: stay on the first visible one, BOF set.
                bof_ = true;
                if (fromEof) {
                    setPhantom();
                } else {
                    load(here);
                }
                break;
            }
        }
    }
    syncRelations();
}

int64_t WorkArea::skipper(int64_t n) {
    int64_t moved = 0;
    if (n == 0) {
        skip(0);
    } else if (n > 0) {
        while (moved < n) {
            skip(1);
            if (eof_) {
                skip(-1);
                break;
            }
            ++moved;
        }
    } else {
        while (moved > n) {
            skip(-1);
            if (bof_) break;
            --moved;
        }
    }
    return moved;
}

bool WorkArea::visible() {
    if (eof_) return false;
    if (runtime().settings.deleted && deleted()) return false;
    if (filterBlock_.isBlock()) {
        Value ok = inArea(number_, [&] { return runtime().evalBlock(filterBlock_); });
        if (!ok.asLogical()) return false;
    }
    if (hooks_ && hooks_->ordered() && !hooks_->inScope(*this)) return false;
    return true;
}

void WorkArea::setFilter(Value block, std::string text) {
    filterBlock_ = std::move(block);
    filterText_ = std::move(text);
}

void WorkArea::clearFilter() {
    filterBlock_ = Value();
    filterText_.clear();
}

void WorkArea::moveRelated() {
    for (const Relation& rel : relations_) {
        WorkArea* child = areas().area(rel.child);
        if (!child) continue;
        if (eof_) {
            child->goTo(0);
            continue;
        }
        Value key = inArea(number_, [&] { return runtime().evalBlock(rel.block); });
        IndexHooks* h = child->indexHooks();
        if (h && h->ordered() && rel.scoped) {
            // A scoped relation limits the child's order to the parent's key: it shows only
            // the matching rows, from the first of them.
            child->flush();
            inArea(rel.child, [&] {
                for (int which : {0, 1}) {
                    Value args[] = {Value::integer(which), key};
                    runtime().call("ORDSCOPE", args);
                }
                return 0;
            });
            child->goTop();
        } else if (h && h->ordered()) {
            child->flush();
            h->seek(*child, key, false, false);
        } else {
            child->goTo(key.isNumber() ? key.asInt64() : 0);
        }
    }
}

// --- writes -----------------------------------------------------------------------------

bool WorkArea::requireWritable() {
    if (readOnly()) fail(tableError(eg::ReadOnly, sub::ReadOnly, rt::uiText<u8"Tabla abierta sólo para lectura">, appPath_));
    if (eof_) return false;
    if (shared() && !fileLocked_ && recordLocks_.count(recNo_) == 0)
        fail(tableError(eg::Unlocked, sub::Unlocked, "Registro no bloqueado", appPath_));
    return true;
}

void WorkArea::retakeKeysBeforeChange() {
    if (!dirty_ || newRecord_ || !hooks_) return;
    withStoredRecord(recNo_, [this] { hooks_->recordChanging(*this); });
    flagOnly_ = false;   // the orders know the stored keys now: they are told of the write
}

bool WorkArea::withStoredRecord(RecNo n, const std::function<void()>& fn) {
    if (deferred_) materialize();   // set aside and brought back as bytes
    std::string stored;
    if (!table_->read(n, stored)) return false;
    // The area's own record and changes are set aside meanwhile and come back whatever happens.
    struct SetAside {
        WorkArea& wa;
        std::string buffer;
        RecNo recNo;
        std::vector<std::optional<std::string>> memos;
        bool memosPending = false;
        void swap() {
            wa.buffer_.swap(buffer);
            wa.bufferChanged();
            std::swap(wa.recNo_, recNo);
            wa.pendingMemos_.swap(memos);
            std::swap(wa.memosPending_, memosPending);
        }
        ~SetAside() { swap(); }
    } aside{*this, std::move(stored), n, std::vector<std::optional<std::string>>(pendingMemos_.size())};
    aside.swap();
    fn();
    return true;
}

// Inline in putField: each field written passes here.
[[gnu::always_inline]] inline void WorkArea::markChanging() {
    // After a flag-only change the buffer's keys are still the stored ones: the orders take
    // them now, before the field changes.
    if ((!dirty_ || flagOnly_) && hooks_) hooks_->recordChanging(*this);
    flagOnly_ = false;
    dirty_ = true;
    ++fieldWrites_;
    storedAt_ = 0;   // the fields keep their decoded values: only the changed one is dropped
}

Value WorkArea::getField(int pos) {
    const auto i = static_cast<size_t>(pos - 1);
    const FieldDesc& f = fields().at(i);
    if (f.type == 'M') return Value::memo(memoText(pos));
    if (decodedAt_.size() != fields().size()) {
        decoded_.assign(fields().size(), Value());
        decodedAt_.assign(fields().size(), 0);
    }
    if (decodedAt_[i] != bufferGeneration_) {
        if (deferred_) materialize();
        decoded_[i] = decodeField(f, std::string_view(buffer_).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.len)));
        decodedAt_[i] = bufferGeneration_;
    }
    return decoded_[i];
}

std::string WorkArea::memoText(int pos) {
    const FieldDesc& f = fields().at(static_cast<size_t>(pos - 1));
    if (pendingMemos_[static_cast<size_t>(pos - 1)]) return *pendingMemos_[static_cast<size_t>(pos - 1)];
    int64_t block = memoBlock(std::string_view(buffer()).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.len)));
    if (block < 0) corrupt(appPath_, rt::uiText<u8"puntero de memo no válido en el registro "> + std::to_string(recNo_));
    if (block == 0) return std::string();
    MemoFile* memo = table_->memo();
    if (!memo) return std::string();
    return memo->read(block);
}

void WorkArea::putField(int pos, const Value& v) {
    const FieldDesc& f = fields().at(static_cast<size_t>(pos - 1));
    if (!requireWritable()) return;
    if (deferred_) materialize();
    const Value& val = v.deref();
    if (f.type == 'M') {
        if (!val.isString()) {
            ErrorInfo e = tableError(eg::DataType, sub::DataType, "Tipo de dato incorrecto", appPath_);
            e.operation = f.name;
            e.args.push_back(val);
            fail(e);
        }
        markChanging();
        pendingMemos_[static_cast<size_t>(pos - 1)] = val.str();
        memosPending_ = true;
        return;
    }
    // Encoded aside first: a refused value leaves the record as it was (and not marked as
    // changing). Most fields fit the stack.
    char small[64];
    const auto len = static_cast<size_t>(f.len);
    char* bytes = small;
    if (len > sizeof small) {
        scratch_.assign(len, ' ');
        bytes = scratch_.data();
    } else {
        std::memset(small, ' ', len);   // bytes an encoding leaves alone stay blank
    }
    if (!encodeField(f, val, bytes)) {
        ErrorInfo e = tableError(eg::DataType, sub::DataType, "Tipo de dato incorrecto", appPath_);
        e.operation = f.name;
        e.args.push_back(val);
        fail(e);
    }
    markChanging();
    std::memcpy(buffer_.data() + f.offset, bytes, len);
    // Only this field's bytes changed: the others keep their decoded values.
    if (const auto i = static_cast<size_t>(pos - 1); i < decodedAt_.size()) decodedAt_[i] = 0;
}

void WorkArea::putDeleted(bool del) {
    if (!requireWritable()) return;
    if (deferred_) materialize();
    if (deleted() == del) return;
    // Deleting or recalling moves no key unless an order looks at the flag: the orders would
    // take every key before and after only to find them equal.
    if (!dirty_ && hooks_ && hooks_->deletionMovesNoKey()) {
        dirty_ = true;
        flagOnly_ = true;
        bufferChanged();
    } else {
        markChanging();
    }
    buffer_[0] = del ? kDeletedFlag : kLiveFlag;
}

bool WorkArea::append(bool releaseOtherLocks) {
    if (readOnly()) fail(tableError(eg::ReadOnly, sub::ReadOnly, rt::uiText<u8"Tabla abierta sólo para lectura">, appPath_));
    flush();
    runtime().netErr = false;
    if (shared() && releaseOtherLocks && !fileLocked_) {
        for (RecNo n : recordLocks_) table_->unlockRecord(n);
        recordLocks_.clear();
    }
    for (;;) {
        RecNo n = table_->append(blank_, shared() && !fileLocked_);
        if (n != 0) {
            if (shared() && !fileLocked_) recordLocks_.insert(n);
            dropPendingMemos();
            buffer_ = blank_;
            deferred_ = false;
            bufferChanged();
            recNo_ = n;
            bof_ = eof_ = found_ = false;
            dirty_ = true;
            newRecord_ = true;
            syncRelations();
            return true;
        }
        ErrorInfo e = tableError(eg::AppendLock, sub::AppendLock, rt::uiText<u8"Bloqueo de adición fallido">, appPath_);
        e.canRetry = true;
        e.canDefault = true;
        if (!raiseRetryDefault(newError(e))) {
            runtime().netErr = true;
            return false;
        }
    }
}

// --- locks ------------------------------------------------------------------------------

bool WorkArea::lockRecord(RecNo n, bool releaseOthers) {
    if (!shared() || fileLocked_) return true;
    if (releaseOthers) {
        flush();
        for (RecNo held : recordLocks_)
            if (held != n) table_->unlockRecord(held);
        bool had = recordLocks_.count(n) != 0;
        recordLocks_.clear();
        if (had) recordLocks_.insert(n);
    }
    if (recordLocks_.count(n)) return true;
    if (n < 1 || n > table_->count()) return false;
    if (!table_->lockRecord(n)) return false;
    recordLocks_.insert(n);
    if (n == recNo_ && !dirty_) refresh();   // another terminal may have changed it meanwhile
    return true;
}

void WorkArea::unlockRecord(RecNo n) {
    if (!recordLocks_.count(n)) return;
    if (n == recNo_) flush();
    table_->unlockRecord(n);
    recordLocks_.erase(n);
}

bool WorkArea::lockFile() {
    if (!shared() || fileLocked_) return true;
    flush();
    for (RecNo n : recordLocks_) table_->unlockRecord(n);
    recordLocks_.clear();
    if (!table_->lockFile()) return false;
    fileLocked_ = true;
    if (hooks_) hooks_->fileLockChanged(*this, true);
    if (!dirty_) refresh();
    return true;
}

void WorkArea::unlockAll() {
    flush();
    // Others may write the table once it is unlocked: the record is taken as it stands now.
    if (deferred_) materialize();
    for (RecNo n : recordLocks_) table_->unlockRecord(n);
    recordLocks_.clear();
    if (fileLocked_) {
        // Records first, then the index entries that point at them, then the lock.
        table_->flush();
        if (hooks_) hooks_->fileLockChanged(*this, false);
        table_->unlockFile();
    }
    fileLocked_ = false;
}

void WorkArea::writeAfter(const WorkArea* first) {
    writeFirstArea_ = first ? first->number() : 0;
    writeFirstSerial_ = first ? first->serial() : 0;
    if (!first) {
        table_->writeAfter({});
        return;
    }
    table_->writeAfter([n = writeFirstArea_, serial = writeFirstSerial_] {
        WorkArea* w = areas().area(n);
        if (!w || w->serial() != serial) return;   // closed: its records went to the file then
        w->flush();
        w->table().flush();
    });
}

bool WorkArea::writesAfter(const WorkArea& first) const {
    return table_->writesAfterAnother() && writeFirstArea_ == first.number() && writeFirstSerial_ == first.serial();
}

bool WorkArea::recordLocked(RecNo n) const { return !shared() || fileLocked_ || recordLocks_.count(n) != 0; }

std::vector<RecNo> WorkArea::lockedRecords() const { return {recordLocks_.begin(), recordLocks_.end()}; }

// --- whole table ------------------------------------------------------------------------

void WorkArea::commit() {
    flush();
    table_->flush();
    if (hooks_) hooks_->flush(*this);
}

void WorkArea::requireExclusive(const char* operation) {
    if (!shared()) return;
    ErrorInfo e = tableError(eg::Shared, sub::Exclusive, "Se requiere uso exclusivo de la tabla", appPath_);
    e.operation = operation;
    fail(e);
}

void WorkArea::pack() {
    requireExclusive("DBPACK");
    if (readOnly()) fail(tableError(eg::ReadOnly, sub::ReadOnly, rt::uiText<u8"Tabla abierta sólo para lectura">, appPath_));
    flush();
    std::string kept, rec;
    int64_t count = 0;
    RecNo total = table_->count();
    for (RecNo n = 1; n <= total; ++n) {
        table_->read(n, rec);
        if (rec[0] == kDeletedFlag) continue;
        kept += rec;
        ++count;
    }
    // The rewrite hook may look at the record: it sees the bytes that stood there.
    if (deferred_) materialize();
    table_->rewrite(kept, count, false);
    if (hooks_) hooks_->tableRewritten(*this);
    goTop();
}

void WorkArea::zap() {
    requireExclusive("DBZAP");
    if (readOnly()) fail(tableError(eg::ReadOnly, sub::ReadOnly, rt::uiText<u8"Tabla abierta sólo para lectura">, appPath_));
    flush();
    if (deferred_) materialize();   // the rewrite hook sees the bytes that stood there
    table_->rewrite(std::string(), 0, true);
    if (hooks_) hooks_->tableRewritten(*this);
    goTop();
}

void WorkArea::close() {
    if (!table_) return;
    struct Release {
        WorkArea& wa;
        ~Release() {
            wa.hooks_.reset();
            wa.table_.reset();
        }
    } release{*this};
    // Each step runs whatever the one before did; a step that failed is not tried again (its
    // error went through the error block already).
    std::exception_ptr failure;
    const auto attempt = [&failure](auto&& step) {
        try {
            step();
            return true;
        } catch (...) {
            if (!failure) failure = std::current_exception();
            return false;
        }
    };
    attempt([&] { flush(); });
    dropChanges();
    // Records before the index entries that point at them.
    const bool written = attempt([&] { table_->flush(); });
    if (hooks_) attempt([&] { hooks_->close(*this); });
    if (written) attempt([&] { table_->close(); });
    else table_->abandon();
    if (failure) std::rethrow_exception(failure);
}

// --- the registry -----------------------------------------------------------------------

AreaRegistry::AreaRegistry() : areas_(kMaxAreas + 1), aliasKeys_(kMaxAreas + 1, PackedName{}) {}

AreaRegistry::~AreaRegistry() {
    try {
        closeAll();
    } catch (...) {
    }
}

int AreaRegistry::aliasArea(std::string_view alias) const {
    // Aliases are kept trimmed and in upper case: the name asked for is packed as they are,
    // and compared in two words with each area's.
    PackedName wanted;
    if (packName(alias, wanted)) {
        if (wanted[1] == 0) return 0;   // blank: no alias is empty
        for (int n = 1; n <= highest_; ++n)
            if (aliasKeys_[static_cast<size_t>(n)] == wanted) return n;
        return 0;
    }
    const std::string up = upperName(alias);
    for (int n = 1; n <= highest_; ++n) {
        const auto& a = areas_[static_cast<size_t>(n)];
        if (a && a->alias() == up) return n;
    }
    return 0;
}

int AreaRegistry::lowestFree() const {
    for (int n = 1; n <= kMaxAreas; ++n)
        if (!areas_[static_cast<size_t>(n)]) return n;
    return 0;
}

void AreaRegistry::selectFree() {
    int n = lowestFree();
    if (n == 0) fail(tableError(eg::Limit, sub::BadArea, rt::uiText<u8"No quedan áreas de trabajo libres">));
    current_ = n;
    noteCurrent();
}

WorkArea& AreaRegistry::place(std::unique_ptr<WorkArea> wa) {
    const int n = wa->number();
    wa->setSerial(++placed_);
    PackedName key;
    aliasKeys_[static_cast<size_t>(n)] = packName(wa->alias(), key) ? key : PackedName{};
    areas_[static_cast<size_t>(n)] = std::move(wa);
    highest_ = std::max(highest_, n);
    current_ = n;
    noteCurrent();
    return *areas_[static_cast<size_t>(n)];
}

void AreaRegistry::close(int n) {
    if (n < 1 || n > kMaxAreas) return;
    auto& slot = areas_[static_cast<size_t>(n)];
    if (!slot) return;
    // A pending record goes to the file while the area still answers by its number: its index
    // keys are evaluated with the area selected. A change the orders refuse keeps the area
    // open (to be corrected); one that cannot be written otherwise is dropped and the area
    // closes all the same, its error raised once, at the end.
    std::exception_ptr failure;
    try {
        slot->flush();
    } catch (...) {
        if (slot && slot->changeRefused()) throw;
        failure = std::current_exception();
        if (slot) slot->dropChanges();   // (the error block may have closed it meanwhile)
    }
    if (!slot) {
        if (failure) std::rethrow_exception(failure);
        return;
    }
    std::unique_ptr<WorkArea> gone = std::move(slot);
    aliasKeys_[static_cast<size_t>(n)] = PackedName{};
    noteCurrent();
    // Relations into the closing area end with it.
    for (auto& a : areas_)
        if (a) {
            std::vector<WorkArea::Relation> keep;
            for (const auto& r : a->relations())
                if (r.child != n) keep.push_back(r);
            if (keep.size() != a->relations().size()) {
                a->clearRelations();
                for (auto& r : keep) a->addRelation(std::move(r));
            }
        }
    try {
        gone->close();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void AreaRegistry::closeAll() {
    // One area's failure does not keep the others open; the first is raised at the end.
    std::exception_ptr failure;
    for (int n = 1; n <= kMaxAreas; ++n) {
        try {
            close(n);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    current_ = 1;
    noteCurrent();
    if (failure) std::rethrow_exception(failure);
}

void AreaRegistry::commitAll() {
    for (auto& a : areas_)
        if (a) a->commit();
}

}  // namespace rt::tables
