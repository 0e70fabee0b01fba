// Appends, deletion, locks and the exclusive rewrites (pack, zap) by name.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {

namespace {

// DBAPPEND(lReleaseLocks = .T.): appends a blank record, locked. NETERR tells a refusal.
Value fnDbAppend(Frame& f) {
    requireArea("DBAPPEND");   // before its argument is read, as always
    current::append(lib::boolOr(f, 1, true));
    return Value();
}

Value fnDbDelete(Frame&) {
    current::deleteRecord();
    return Value();
}

Value fnDbRecall(Frame&) {
    current::recall();
    return Value();
}

// DBRLOCK([nRecord]): adds a record lock (the current record when none is named), keeping
// the others.
Value fnDbRLock(Frame& f) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::logical(false);
    RecNo n = f.arg(1).isNumber() ? f.arg(1).asInt64() : wa->recNo();
    return Value::logical(wa->lockRecord(n, false));
}

// RLOCK(): locks the current record, releasing every other lock of the area.
Value fnRLock(Frame&) { return Value::logical(current::lockOnly()); }

// DBRUNLOCK([nRecord]): releases one record lock, or every lock without an argument.
Value fnDbRUnlock(Frame& f) {
    WorkArea* wa = currentArea();
    if (!wa) return Value();
    if (f.arg(1).isNumber()) wa->unlockRecord(f.arg(1).asInt64());
    else wa->unlockAll();
    return Value();
}

Value fnDbRLockList(Frame&) {
    std::vector<Value> list;
    for (RecNo n : current::lockedRecords()) list.push_back(Value::integer(n));
    return Value::array(std::move(list));
}

Value fnFLock(Frame&) {
    WorkArea* wa = currentArea();
    return Value::logical(wa && wa->lockFile());
}

Value fnDbUnlock(Frame&) {
    if (WorkArea* wa = currentArea()) wa->unlockAll();
    return Value();
}

Value fnDbUnlockAll(Frame&) {
    AreaRegistry& r = areas();
    for (int n = 1; n <= AreaRegistry::kMaxAreas; ++n)
        if (WorkArea* wa = r.area(n)) wa->unlockAll();
    return Value();
}

Value fnDbPack(Frame&) {
    requireArea("DBPACK").pack();
    return Value();
}

Value fnDbZap(Frame&) {
    requireArea("DBZAP").zap();
    return Value();
}

}  // namespace

void registerLockFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DBAPPEND", fnDbAppend}, {"DBDELETE", fnDbDelete}, {"DBRECALL", fnDbRecall}, {"DBRLOCK", fnDbRLock},
        {"RLOCK", fnRLock}, {"DBRUNLOCK", fnDbRUnlock}, {"DBRLOCKLIST", fnDbRLockList}, {"FLOCK", fnFLock},
        {"DBUNLOCK", fnDbUnlock}, {"DBUNLOCKALL", fnDbUnlockAll}, {"DBPACK", fnDbPack}, {"__DBPACK", fnDbPack},
        {"DBZAP", fnDbZap}, {"__DBZAP", fnDbZap},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
