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

Value noAlias(Frame& f, const Value& which) {
    ErrorInfo e;
    e.genCode = eg::NoAlias;
    e.subCode = 1002;
    e.description = "Alias does not exist";
    e.operation = std::string(f.name);
    e.args.push_back(which);
    return raiseSubst(std::move(e));
}

// DBUSEAREA(lNewArea, cDriver, cName, xcAlias, lShared, lReadOnly): .T. when opened.
Value fnDbUseArea(Frame& f) {
    if (!f.arg(3).isString()) return lib::raiseArgError(f, 1001);
    OpenOptions o;
    o.path = f.arg(3).str();
    while (!o.path.empty() && o.path.back() == ' ') o.path.pop_back();
    if (f.arg(4).isString()) o.alias = f.arg(4).str();
    o.shared = lib::boolOr(f, 5, !runtime().settings.exclusive);
    o.readOnly = lib::boolOr(f, 6, false);
    AreaRegistry& r = areas();
    if (lib::boolOr(f, 1, false)) r.selectFree();
    return Value::logical(r.open(0, o));
}

Value fnDbCloseArea(Frame&) {
    areas().close(areas().currentNumber());
    return Value();
}

Value fnDbCloseAll(Frame&) {
    areas().closeAll();
    return Value();
}

Value fnDbCommit(Frame&) {
    if (WorkArea* wa = currentArea()) wa->commit();
    return Value();
}

Value fnDbCommitAll(Frame&) {
    areas().commitAll();
    return Value();
}

// DBSELECTAREA(nArea | cAlias): makes the area current (0: the lowest free one).
Value fnDbSelectArea(Frame& f) {
    const Value& v = f.arg(1);
    if (v.isNumber()) {
        if (!areas().select(static_cast<int>(v.asInt64()))) return noAlias(f, v);
        return Value();
    }
    if (v.isString()) {
        int n = areas().aliasArea(v.str());
        if (n == 0) {
            // A single letter A..K names areas 1..11 when no table has that alias.
            std::string s = upperName(v.str());
            if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'K') n = s[0] - 'A' + 1;
            else return noAlias(f, v);
        }
        areas().select(n);
    }
    return Value();
}

// SELECT([cAlias | nArea]): the number of the area named (0 when none), or the current one.
Value fnSelect(Frame& f) {
    const Value& v = f.arg(1);
    if (v.isString()) return Value::integer(areas().aliasArea(v.str()));
    if (v.isNumber()) {
        int64_t n = v.asInt64();
        return Value::integer(n == 0 ? areas().lowestFree() : (areas().area(static_cast<int>(n)) ? n : 0));
    }
    return Value::integer(areas().currentNumber());
}

Value fnUsed(Frame&) { return Value::logical(currentArea() != nullptr); }

// ALIAS([nArea]): the alias of the area, "" when it holds no table.
Value fnAlias(Frame& f) {
    int n = f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 0;
    WorkArea* wa = n == 0 ? currentArea() : areas().area(n);
    return Value::string(wa ? wa->alias() : std::string());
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
Value fnRddName(Frame&) { return Value::string(currentArea() ? WorkArea::kDriverName : ""); }

Value fnRddList(Frame&) { return Value::array({Value::string(kDefaultDriver)}); }

Value fnRecNo(Frame&) {
    WorkArea* wa = currentArea();
    return Value::integer(wa ? wa->recNo() : 0);
}

Value fnRecCount(Frame&) {
    WorkArea* wa = currentArea();
    return Value::integer(wa ? wa->recCount() : 0);
}

Value fnBof(Frame&) {
    WorkArea* wa = currentArea();
    return Value::logical(!wa || wa->bof());
}

Value fnEof(Frame&) {
    WorkArea* wa = currentArea();
    return Value::logical(!wa || wa->eof());
}

Value fnFound(Frame&) {
    WorkArea* wa = currentArea();
    return Value::logical(wa && wa->found());
}

Value fnDeleted(Frame&) {
    WorkArea* wa = currentArea();
    return Value::logical(wa && wa->deleted());
}

Value fnDbGoTo(Frame& f) {
    WorkArea& wa = requireArea("DBGOTO");
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, 1001);
    wa.goTo(f.arg(1).asInt64());
    return Value();
}

Value fnDbGoTop(Frame&) {
    requireArea("DBGOTOP").goTop();
    return Value();
}

Value fnDbGoBottom(Frame&) {
    requireArea("DBGOBOTTOM").goBottom();
    return Value();
}

Value fnDbSkip(Frame& f) {
    WorkArea& wa = requireArea("DBSKIP");
    wa.skip(lib::intOr(f, 1, 1));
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
