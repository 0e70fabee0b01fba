// Work areas by name: opening, selecting, closing, position and movement.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {

namespace {

constexpr const char* kDefaultDriver = "ADS";

std::string& defaultDriver() { return areas().defaultDriver; }

// DBUSEAREA(lNewArea, cDriver, cName, xcAlias, lShared, lReadOnly): .T. when opened.
Value fnDbUseArea(Frame& f) {
    if (!f.arg(3).isString()) return lib::raiseArgError(f, 1001);
    OpenOptions o;
    o.path = f.arg(3).str();
    if (f.arg(4).isString()) o.alias = f.arg(4).str();
    o.shared = lib::boolOr(f, 5, !runtime().settings.exclusive);
    o.readOnly = lib::boolOr(f, 6, false);
    return Value::logical(current::use(std::move(o), lib::boolOr(f, 1, false)));
}

Value fnDbCloseArea(Frame&) {
    current::closeArea();
    return Value();
}

Value fnDbCloseAll(Frame&) {
    areas().closeAll();
    return Value();
}

Value fnDbCommit(Frame&) {
    current::commit();
    return Value();
}

Value fnDbCommitAll(Frame&) {
    areas().commitAll();
    return Value();
}

// DBSELECTAREA(nArea | cAlias): makes the area current (0: the lowest free one).
Value fnDbSelectArea(Frame& f) { return current::select(f.arg(1)); }

// SELECT([cAlias | nArea]): the number of the area named (0 when none), or the current one.
Value fnSelect(Frame& f) { return Value::integer(current::numberOf(f.arg(1))); }

Value fnUsed(Frame&) { return Value::logical(current::used()); }

// ALIAS([nArea]): the alias of the area, "" when it holds no table.
Value fnAlias(Frame& f) {
    return Value::string(current::alias(f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 0));
}

Value fnDbf(Frame&) {
    WorkArea* wa = currentArea();
    return Value::string(wa ? wa->alias() : std::string());
}

// RDDSETDEFAULT([cDriver]): the previous default driver's name.
Value fnRddSetDefault(Frame& f) {
    std::string previous = defaultDriver();
    if (f.arg(1).isString() && !f.arg(1).str().empty()) defaultDriver() = upperName(f.arg(1).str());
    return Value::string(previous);
}

// RDDNAME(): the driver of the current area, "" when none is open.
Value fnRddName(Frame&) { return Value::string(current::driverName()); }

Value fnRddList(Frame&) { return Value::array({Value::string(kDefaultDriver)}); }

Value fnRecNo(Frame&) { return Value::integer(current::recNo()); }
Value fnRecCount(Frame&) { return Value::integer(current::recCount()); }
Value fnBof(Frame&) { return Value::logical(current::bof()); }
Value fnEof(Frame&) { return Value::logical(current::eof()); }
Value fnFound(Frame&) { return Value::logical(current::found()); }
Value fnDeleted(Frame&) { return Value::logical(current::deleted()); }

Value fnDbGoTo(Frame& f) {
    WorkArea& wa = requireArea("DBGOTO");
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, 1001);
    wa.goTo(f.arg(1).asInt64());
    return Value();
}

Value fnDbGoTop(Frame&) {
    current::goTop();
    return Value();
}

Value fnDbGoBottom(Frame&) {
    current::goBottom();
    return Value();
}

Value fnDbSkip(Frame& f) {
    requireArea("DBSKIP");   // before its argument is read, as always
    current::skip(lib::intOr(f, 1, 1));
    return Value();
}

// DBSKIPPER(n): moves up to n records without leaving the table; the count moved.
Value fnDbSkipper(Frame& f) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::integer(0);
    return Value::integer(wa->skipper(lib::intOr(f, 1, 1)));
}

Value fnHeader(Frame&) {
    WorkArea* wa = currentArea();
    return Value::integer(wa ? wa->table().header().headerLen : 0);
}

Value fnRecSize(Frame&) {
    WorkArea* wa = currentArea();
    return Value::integer(wa ? wa->table().recordLen() : 0);
}

}  // namespace

void registerAreaFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DBUSEAREA", fnDbUseArea}, {"DBCLOSEAREA", fnDbCloseArea}, {"DBCLOSEALL", fnDbCloseAll},
        {"DBCOMMIT", fnDbCommit}, {"DBCOMMITALL", fnDbCommitAll}, {"DBSELECTAREA", fnDbSelectArea},
        {"SELECT", fnSelect}, {"USED", fnUsed}, {"ALIAS", fnAlias}, {"DBF", fnDbf}, {"RDDSETDEFAULT", fnRddSetDefault},
        {"RDDNAME", fnRddName}, {"RDDLIST", fnRddList}, {"RECNO", fnRecNo}, {"RECCOUNT", fnRecCount},
        {"LASTREC", fnRecCount}, {"BOF", fnBof}, {"EOF", fnEof}, {"FOUND", fnFound}, {"DELETED", fnDeleted},
        {"DBGOTO", fnDbGoTo}, {"DBGOTOP", fnDbGoTop}, {"DBGOBOTTOM", fnDbGoBottom}, {"DBSKIP", fnDbSkip},
        {"DBSKIPPER", fnDbSkipper}, {"HEADER", fnHeader}, {"RECSIZE", fnRecSize},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
