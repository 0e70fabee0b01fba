// TDataBase: the record buffer, field access under automatic record locks, deleting and
// recalling, locks, seeks and moves. Moves act on the object's own area, so the buffer always
// holds the record of that area; a save to the record the buffer was loaded from writes only
// the entries changed since the load, so other terminals' changes to other fields stay.
#include "runtime/classes.h"
#include "runtime/deepclone.h"
#include "runtime/lib/strings.h"
#include "runtime/lib/values.h"
#include "runtime/error.h"
#include "runtime/lib/argcheck.h"
#include "runtime/ops.h"
#include "runtime/tables/workarea.h"
#include "source/data/tdatabase.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data {

namespace tb = rt::tables;

namespace {

using rt::lib::text;

tb::WorkArea* areaOfObject(const Value& self) {
    const int n = areaOf(self);
    return n > 0 ? tb::areas().area(n) : nullptr;
}

// Both values of one type and equal as "==" compares them.
bool sameValue(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    if (a.isNil()) return true;
    if (a.isArray() || a.isHash() || a.isObject() || a.isBlock()) return a.identical(b);
    return rt::opExactEqual(a, b).asLogical();
}

Value converted(const Value& v, const char* fn) {
    return v.isString() ? rt::runtime().call(fn, {v}) : v;
}

ArrayData& buffer(const Value& self) {
    Value b = get(self, D::aBuffer);
    if (!b.isArray()) {
        b = Value::array();
        set(self, D::aBuffer, b);
    }
    return *b.arr();
}

bool atEof(const Value& self) { return inAreaOf(self, [] { return db::eof(); }); }
Value recNo(const Value& self) { return Value::integer(inAreaOf(self, [] { return db::recNo(); })); }

// The record is locked by this object's area (or its file is).
bool recordHeld(const Value& self, int64_t rec) {
    tb::WorkArea* wa = areaOfObject(self);
    return wa && (wa->fileLocked() || wa->recordLocked(rec));
}

// Runs `write` under the current record's lock: taken here when needed, then committed and
// released. A refused lock answers `refused()`. Exclusive tables are written directly.
template <class Write, class Refused>
Value underRecordLock(const Value& self, Write write, Refused refused) {
    if (!isOn(self, D::lShared)) return write();
    const int64_t rec = recNo(self).asInt64();
    bool taken = false;
    if (!recordHeld(self, rec)) {
        if (!inAreaOf(self, [rec] { return db::lockRecord(rec); })) return refused();
        taken = true;
    }
    Value r = write();
    if (taken) {
        inAreaOf(self, [rec] {
            db::commit();
            db::unlockRecord(rec);
        });
    }
    return r;
}

// The real fields of the buffer to the record: all of them, or those changed since the load.
void writeBuffer(const Value& self, bool onlyChanged) {
    ArrayData& buf = buffer(self);
    Value loaded = get(self, D::aLoaded);
    ArrayData* old = loaded.arr();
    const bool oem = isOn(self, D::lOemAnsi);
    const int count = std::min<int>(static_cast<int>(buf.size()), columnCount(self));
    for (int col = 1; col <= count; ++col) {
        if (isComputed(self, col)) continue;
        const Value& v = buf.items[static_cast<size_t>(col - 1)];
        if (onlyChanged && old && static_cast<size_t>(col) <= old->size() &&
            sameValue(v, old->items[static_cast<size_t>(col - 1)]))
            continue;
        const Value written = oem ? converted(v, "ANSITOOEM") : v;
        inAreaOf(self, [&] { return db::fieldPut(col, written); });
    }
    set(self, D::aLoaded, rt::deepCloneArray(get(self, D::aBuffer)));
    set(self, D::nBufRec, recNo(self));
    set(self, D::lAppended, Value::logical(false));
}

// Saving to the record the buffer came from, that this object did not append: changed only.
bool saveChangesOnly(const Value& self) {
    return !isOn(self, D::lAppended) && get(self, D::nBufRec).asInt64() == recNo(self).asInt64();
}

Value blankOf(const Value& row) {
    ArrayData* r = row.arr();
    const std::string type = r && r->size() >= 2 ? r->items[1].str() : "C";
    const int64_t len = r && r->size() >= 3 ? r->items[2].asInt64() : 0;
    switch (type.empty() ? 'C' : type[0]) {
    case 'N': case 'I': case 'B': case 'Y': case 'F': return Value::integer(0);
    case 'D': return Value::date(0);
    case 'L': return Value::logical(false);
    case 'C': return Value::string(std::string(static_cast<size_t>(std::max<int64_t>(len, 0)), ' '));
    default: return Value::string("");
    }
}

// --- methods ---

Value dbLoad(Frame& f) {
    loadBuffer(f.self());
    return Value();
}

Value dbSave(Frame& f) {
    const Value self = f.self();
    if (!isOn(self, D::lBuffer) || isOn(self, D::lReadOnly) || atEof(self)) return Value::logical(false);
    const bool onlyChanged = saveChangesOnly(self);
    return underRecordLock(
        self,
        [&] {
            writeBuffer(self, onlyChanged);
            return Value::logical(true);
        },
        [&] {
            if (get(self, D::bNetError).isBlock()) return netError(self);
            // Absent: the window library's message box; absent where the data layer runs alone (native tests).
            callIfDefined("MSGALERT", {text("Record in use"), text("Please, retry")});
            return Value::logical(false);
        });
}

// SaveBuff: the buffer to the record as it stands (no lock of its own).
Value dbSaveBuff(Frame& f) {
    const Value self = f.self();
    writeBuffer(self, saveChangesOnly(self));
    return Value();
}

Value dbRollBack(Frame& f) {
    const Value self = f.self();
    if (tb::WorkArea* wa = areaOfObject(self); wa && wa->dirty()) wa->dropChanges();
    loadBuffer(self);
    return Value();
}

Value dbBlank(Frame& f) {
    const Value self = f.self();
    ArrayData& buf = buffer(self);
    const int count = columnCount(self);
    buf.items.resize(static_cast<size_t>(count));
    for (int col = 1; col <= count; ++col) buf.items[static_cast<size_t>(col - 1)] = blankOf(structRow(self, col));
    return Value::logical(false);
}

bool modified(const Value& self) {
    if (!isOn(self, D::lBuffer)) return false;
    ArrayData& buf = buffer(self);
    const int count = std::min<int>(static_cast<int>(buf.size()), columnCount(self));
    for (int col = 1; col <= count; ++col) {
        if (isComputed(self, col)) continue;
        Value stored = inAreaOf(self, [col] { return db::fieldGet(col); });
        if (isOn(self, D::lOemAnsi)) stored = converted(stored, "OEMTOANSI");
        if (!sameValue(stored, buf.items[static_cast<size_t>(col - 1)])) return true;
    }
    return false;
}

Value dbModified(Frame& f) { return Value::logical(modified(f.self())); }

Value dbUpdated(Frame& f) {
    tb::WorkArea* wa = areaOfObject(f.self());
    return Value::logical((wa && wa->dirty()) || modified(f.self()));
}

Value dbSetBuffer(Frame& f) {
    const Value self = f.self();
    const bool on = rt::lib::boolOr(f, 1, true);
    set(self, D::lBuffer, Value::logical(on));
    if (on) loadBuffer(self);
    return Value::logical(on);
}

template <bool ToAnsi>
Value convertBuffer(Frame& f) {
    for (Value& v : buffer(f.self()).items) v = converted(v, ToAnsi ? "OEMTOANSI" : "ANSITOOEM");
    return Value();
}

// Delete and ReCall: a record that exists, in a writable table, in the other state.
template <bool Delete>
Value deleteOrRecall(Frame& f) {
    const Value self = f.self();
    if (isOn(self, D::lReadOnly) || atEof(self)) return Value::logical(false);
    if (inAreaOf(self, [] { return db::deleted(); }) == Delete) return Value::logical(false);
    Value done = underRecordLock(
        self,
        [&] {
            inAreaOf(self, [] {
                if (Delete) db::deleteRecord();
                else db::recall();
            });
            return Value::logical(true);
        },
        [&] {
            // Absent: the window library's message box; absent where the data layer runs alone (native tests).
            callIfDefined("MSGALERT", {text("DataBase in use"), text("Please try again")});
            return Value::logical(false);
        });
    if (Delete && done.asLogical() && !isOn(self, D::lShared) && rt::runtime().settings.deleted) {
        inAreaOf(self, [] { db::skip(1); });
        if (atEof(self)) inAreaOf(self, [] { db::goBottom(); });
    }
    loadBuffer(self);
    return done;
}

Value dbRecLock(Frame& f) {
    const Value self = f.self();
    return callInArea(self, "DBRLOCK", {f.arg(1).isNumber() ? f.arg(1) : recNo(self)});
}

Value dbIsRecLocked(Frame& f) {
    const Value self = f.self();
    return Value::logical(recordHeld(self, f.arg(1).isNumber() ? f.arg(1).asInt64() : recNo(self).asInt64()));
}

Value dbRecUnLock(Frame& f) {
    return callInArea(f.self(), "DBRUNLOCK", {f.arg(1).isNumber() ? f.arg(1) : Value()});
}

// Seek(uKey, lSoft, lWild, lNext): texts upper-cased for an UPPER(...) order; a wild text seek
// matches the order's keys against "*" and "?".
Value dbSeek(Frame& f) {
    const Value self = f.self();
    Value key = f.arg(1);
    if (key.isString()) {
        const std::string orderKey = rt::upperName(inAreaOf(self, [] { return db::indexKey(); }));
        if (orderKey.rfind("UPPER", 0) == 0) key = Value::string(rt::lib::upperCased(key.str()));
    }
    Value found;
    if (rt::lib::boolOr(f, 3, false) && key.isString())
        found = callInArea(self, "ORDWILDSEEK", {key, Value::logical(rt::lib::boolOr(f, 4, false))});
    else
        found = callInArea(self, "DBSEEK", {key, Value::logical(rt::lib::boolOr(f, 2, rt::runtime().settings.softSeek))});
    loadBuffer(self);
    return Value::logical(found.asLogical());
}

Value dbSkip(Frame& f) {
    const Value self = f.self();
    callInArea(self, "DBSKIP", {Value::integer(rt::lib::intOr(f, 1, 1))});
    loadBuffer(self);
    if (atEof(self) && get(self, D::bEoF).isBlock()) rt::runtime().evalBlock(get(self, D::bEoF), {self});
    if (inAreaOf(self, [] { return db::bof(); }) && get(self, D::bBoF).isBlock())
        rt::runtime().evalBlock(get(self, D::bBoF), {self});
    return Value();
}

Value dbSkipper(Frame& f) {
    const Value self = f.self();
    Value moved = callInArea(self, "DBSKIPPER", {Value::integer(rt::lib::intOr(f, 1, 1))});
    loadBuffer(self);
    return moved;
}

// Eval(bBlock, bFor, bWhile, nNext, nRecord, lRest): over the object's area, unbuffered
// meanwhile so the blocks read the records themselves.
Value dbEval(Frame& f) {
    const Value self = f.self();
    const Value was = get(self, D::lBuffer);
    set(self, D::lBuffer, Value::logical(false));
    struct Restore {
        Value self, was;
        ~Restore() {
            set(self, D::lBuffer, was);
            loadBuffer(self);
        }
    } restore{self, was};
    return callInArea(self, "DBEVAL", {f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5), f.arg(6)});
}

Value dbSetRelation(Frame& f) {
    const Value self = f.self();
    const Value& child = f.arg(1);
    Value childArea = child.isObject() ? get(child, D::nArea) : child;
    const std::string expr = f.arg(2).str();
    return callInArea(self, "DBSETRELATION", {childArea, Value(), text(expr),
                                              Value::logical(rt::lib::boolOr(f, 3, false))});
}

Value dbSetFilter(Frame& f) {
    const Value self = f.self();
    if (!f.arg(1).isString() || f.arg(1).str().empty()) return callInArea(self, "DBCLEARFILTER");
    return callInArea(self, "DBSETFILTER", {Value(), f.arg(1)});
}

Value dbOrdScope(Frame& f) {
    if (f.count() >= 2) return callInArea(f.self(), "ORDSCOPE", {f.arg(1), f.arg(2)});
    return callInArea(f.self(), "ORDSCOPE", {f.arg(1)});
}

Value dbFieldGet(Frame& f) { return fieldGet(f.self(), static_cast<int>(rt::lib::intOr(f, 1, 0))); }
Value dbFieldPut(Frame& f) { return fieldPut(f.self(), static_cast<int>(rt::lib::intOr(f, 1, 0)), f.arg(2)); }

constexpr MethodEntry kRecordMethods[] = {
    {"Load", dbLoad}, {"Save", dbSave}, {"SaveBuff", dbSaveBuff}, {"RollBack", dbRollBack}, {"Blank", dbBlank},
    {"Modified", dbModified}, {"Updated", dbUpdated}, {"SetBuffer", dbSetBuffer},
    {"AnsiToOem", convertBuffer<false>}, {"OemToAnsi", convertBuffer<true>}, {"Delete", deleteOrRecall<true>},
    {"ReCall", deleteOrRecall<false>}, {"RecLock", dbRecLock}, {"IsRecLocked", dbIsRecLocked},
    {"RecUnLock", dbRecUnLock}, {"Seek", dbSeek}, {"Skip", dbSkip}, {"Skipper", dbSkipper}, {"Eval", dbEval},
    {"SetRelation", dbSetRelation}, {"SetFilter", dbSetFilter}, {"ordScope", dbOrdScope},
    {"FieldGet", dbFieldGet}, {"FieldPut", dbFieldPut},
};

}  // namespace

void loadBuffer(const Value& self) {
    if (!isOn(self, D::lBuffer) || areaOfObject(self) == nullptr) return;
    ArrayData& buf = buffer(self);
    const int count = columnCount(self);
    buf.items.resize(static_cast<size_t>(count));
    const bool oem = isOn(self, D::lOemAnsi);
    for (int col = 1; col <= count; ++col) {
        Value v;
        if (!isComputed(self, col)) {
            v = inAreaOf(self, [col] { return db::fieldGet(col); });
            if (oem) v = converted(v, "OEMTOANSI");
        }
        buf.items[static_cast<size_t>(col - 1)] = v;
    }
    set(self, D::aLoaded, rt::deepCloneArray(get(self, D::aBuffer)));
    set(self, D::nBufRec, recNo(self));
    set(self, D::lAppended, Value::logical(false));
}

Value recordInUse() {
    // Absent: the window library's message box; absent where the data layer runs alone (native tests).
    callIfDefined("MSGSTOP", {text("Record in use"), text("Please, retry")});
    return Value::logical(false);
}

Value netError(const Value& self) {
    const Value block = get(self, D::bNetError);
    if (block.isBlock()) return rt::runtime().evalBlock(block, {self});
    return recordInUse();
}

Value fieldGet(const Value& self, int col) {
    if (col < 1 || col > columnCount(self)) return Value();
    if (isComputed(self, col)) return rt::runtime().evalBlock(structRow(self, col).arr()->items[kStructBlock - 1], {self});
    if (isOn(self, D::lBuffer)) {
        ArrayData& buf = buffer(self);
        return static_cast<size_t>(col) <= buf.size() ? buf.items[static_cast<size_t>(col - 1)] : Value();
    }
    return inAreaOf(self, [col] { return db::fieldGet(col); });
}

// Buffered: the buffer entry (a computed column's block with the value). Unbuffered: written
// at once, under the record's lock on a shared table.
Value fieldPut(const Value& self, int col, const Value& v) {
    if (col < 1 || col > columnCount(self)) return Value();
    const bool computed = isComputed(self, col);
    auto write = [&] {
        if (computed) rt::runtime().evalBlock(structRow(self, col).arr()->items[kStructBlock - 1], {self, v});
        else inAreaOf(self, [&] { return db::fieldPut(col, v); });
        return fieldGet(self, col);
    };
    if (isOn(self, D::lBuffer)) {
        if (computed) return write();
        ArrayData& buf = buffer(self);
        if (static_cast<size_t>(col) > buf.size()) buf.items.resize(static_cast<size_t>(col));
        buf.items[static_cast<size_t>(col - 1)] = v;
        return v;
    }
    if (isOn(self, D::lReadOnly)) return fieldGet(self, col);
    return underRecordLock(self, write, [&] { return netError(self); });
}

void registerDataBaseRecord(rt::ClassBuilder& b) { addMethods(b, kRecordMethods); }

}  // namespace data
