// The order functions callable by name: index bags and tags, seeks, scopes, key numbers and
// counts, relative key positions, rebuilding.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {
namespace {

// The filter options of the key number and count functions.
constexpr int kRespectFilters = 1, kIgnoreFilters = 2, kRespectScopes = 3;

OrderSet& ordersOf(const char* operation) { return OrderSet::of(requireArea(operation)); }


// An order argument: a number, a tag name (optionally in bag `bagArg`), or nil for the
// controlling order. -1 when it names no order.
int orderArg(OrderSet& s, const Frame& f, int i, int bagArg = 0) {
    const Value& v = f.arg(i);
    if (v.isNumber()) {
        const auto n = static_cast<int>(v.asInt64());
        return n >= 0 && n <= s.count() ? n : -1;
    }
    if (v.isString() && !v.str().empty()) {
        const int n = s.find(v.str(), bagArg ? lib::textOr(f, bagArg) : std::string());
        return n ? n : -1;
    }
    return s.focus();
}

Value orderText(const Frame& f, const char* op, std::string (*pick)(Order&)) {
    OrderSet& s = ordersOf(op);
    const int n = orderArg(s, f, 1, 2);
    Order* o = s.order(n);
    return Value::string(o ? pick(*o) : std::string());
}

Value fnOrdListAdd(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, 1001);
    OrderSet& s = ordersOf("ORDLISTADD");
    s.addBag(f.arg(1).str());
    if (f.arg(2).isString() && !f.arg(2).str().empty()) {
        if (int n = s.find(f.arg(2).str())) s.setFocus(n);
    }
    return Value();
}

Value fnOrdListClear(Frame&) {
    if (WorkArea* wa = currentArea()) OrderSet::of(*wa).clear();
    return Value();
}

Value fnOrdSetFocus(Frame& f) { return Value::string(current::setOrderFocus(f.arg(1), f.arg(2))); }

Value fnDbSetOrder(Frame& f) {
    OrderSet& s = ordersOf("DBSETORDER");
    const int n = static_cast<int>(lib::intOr(f, 1, 0));
    s.setFocus(n >= 0 && n <= s.count() ? n : 0);
    return Value();
}

Value fnIndexOrd(Frame&) { return Value::integer(current::orderFocus()); }

Value fnOrdNumber(Frame& f) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::integer(0);
    OrderSet& s = OrderSet::of(*wa);
    if (f.arg(1).isNil()) return Value::integer(s.focus());
    return Value::integer(std::max(0, orderArg(s, f, 1, 2)));
}

Value fnOrdCount(Frame&) { return Value::integer(current::orderCount()); }

Value fnOrdName(Frame& f) {
    return orderText(f, "ORDNAME", [](Order& o) { return o.def.name; });
}
Value fnOrdKey(Frame& f) {
    return orderText(f, "ORDKEY", [](Order& o) { return o.def.keyExpr; });
}
Value fnOrdFor(Frame& f) {
    return orderText(f, "ORDFOR", [](Order& o) { return o.def.forExpr; });
}

Value fnOrdBagName(Frame& f) {
    OrderSet& s = ordersOf("ORDBAGNAME");
    const int n = orderArg(s, f, 1);
    return Value::string(s.bagFileName(n));
}

Value fnOrdBagExt(Frame&) { return Value::string(".cdx"); }

Value fnIndexKey(Frame& f) {
    const bool numbered = f.arg(1).isNumber() && f.arg(1).asInt64() > 0;
    return Value::string(current::indexKey(numbered ? static_cast<int>(f.arg(1).asInt64()) : 0));
}

// ORDDESCEND(order, bag, lDescending): whether the order walks descending; a logical third
// argument switches it for this area (the tag is not rebuilt) and the answer is the state
// before the switch.
Value fnOrdDescend(Frame& f) {
    OrderSet& s = ordersOf("ORDDESCEND");
    const int n = orderArg(s, f, 1, 2);
    Order* o = s.order(n);
    const bool before = o && o->descending();
    if (o && f.arg(3).isLogical()) s.setDescending(n, f.arg(3).asLogical());
    return Value::logical(before);
}

Value fnOrdIsUnique(Frame& f) {
    OrderSet& s = ordersOf("ORDISUNIQUE");
    Order* o = s.order(orderArg(s, f, 1, 2));
    return Value::logical(o && (o->def.unique || o->def.candidate));
}

Value fnOrdKeyVal(Frame&) { return current::orderKeyValue(); }

// ORDCONDSET(cFor, bFor, lAll, bWhile, bEval, nInterval, nStart, nNext, nRecord, lRest,
// lDescend, nScope, lAdditive, lCurrent, lCustom, lNoOptimize, lTemporary): the conditions of
// the next ORDCREATE of the area.
Value fnOrdCondSet(Frame& f) {
    OrderConditions& c = ordersOf("ORDCONDSET").conditions();
    c = OrderConditions{};
    c.forText = lib::textOr(f, 1);
    c.descending = lib::boolOr(f, 11, false);
    c.additive = lib::boolOr(f, 13, true);
    c.temporary = lib::boolOr(f, 17, false);
    return Value::logical(true);
}

// ORDCREATE(cBag, cTag, cKey, bKey, lUnique)
Value fnOrdCreate(Frame& f) {
    if (!f.arg(3).isString() || f.arg(3).str().empty()) return lib::raiseArgError(f, 1006);
    OrderSet& s = ordersOf("ORDCREATE");
    s.create(lib::textOr(f, 1), lib::textOr(f, 2), f.arg(3).str(), lib::boolOr(f, 5, false));
    return Value();
}

Value fnOrdDestroy(Frame& f) {
    OrderSet& s = ordersOf("ORDDESTROY");
    const int n = orderArg(s, f, 1, 2);
    Order* o = s.order(n);
    if (!o || n == 0) return Value();
    const std::string bagPath = o->bag->path();
    try {
        o->bag->removeTag(o->def.name);
    } catch (const CdxError& e) {
        raiseIndexError(e);
    }
    s.setFocus(0);
    s.addBag(bagPath);   // the bag is open already: this reloads the order list
    return Value();
}

Value fnDbReindex(Frame&) {
    ordersOf("DBREINDEX").reindex();
    return Value();
}

// DBSEEK(xKey, lSoftSeek = SET SOFTSEEK, lFindLast = .F.)
Value fnDbSeek(Frame& f) {
    OrderSet& s = ordersOf("DBSEEK");
    const bool soft = lib::boolOr(f, 2, runtime().settings.softSeek);
    return Value::logical(s.seekKey(f.arg(1), soft, lib::boolOr(f, 3, false)));
}

// ORDSCOPE(nWhich 0 top / 1 bottom, xValue): the previous value; a nil value (given) clears.
Value fnOrdScope(Frame& f) {
    OrderSet& s = ordersOf("ORDSCOPE");
    const int which = static_cast<int>(lib::intOr(f, 1, 0)) == 1 ? 1 : 0;
    Value previous = s.scopeValue(which);
    if (f.count() >= 2) s.setScope(which, f.arg(2));
    return previous;
}

// The key number (or, with `count`, the key count) of the order named by arguments 1 and 2.
Value keyFigure(const Frame& f, bool count, bool scope, bool filter) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::integer(0);
    OrderSet& s = OrderSet::of(*wa);
    const int n = orderArg(s, f, 1, 2);
    if (n < 0) return Value::integer(0);
    return Value::integer(static_cast<int64_t>(count ? s.keyCount(n, scope, filter) : s.keyNo(n, scope, filter)));
}

Value fnOrdKeyNo(Frame& f) { return keyFigure(f, false, true, true); }
Value fnOrdKeyCount(Frame& f) { return keyFigure(f, true, true, true); }

Value fnOrdKeyGoTo(Frame& f) {
    if (!f.arg(1).isNumber()) return Value::logical(false);
    return Value::logical(ordersOf("ORDKEYGOTO").goKeyNo(static_cast<uint64_t>(std::max<int64_t>(0, f.arg(1).asInt64()))));
}

// ADSKEYNO / ADSKEYCOUNT(xTag, cBag, nFilterOption): option 1 respects filters and scopes,
// 2 ignores both, 3 (the default) respects scopes only.
void filterOption(const Frame& f, bool& scope, bool& filter) {
    const int64_t opt = lib::intOr(f, 3, kRespectScopes);
    scope = opt != kIgnoreFilters;
    filter = opt == kRespectFilters;
}

Value fnAdsKeyNo(Frame& f) {
    bool scope, filter;
    filterOption(f, scope, filter);
    return keyFigure(f, false, scope, filter);
}

Value fnAdsKeyCount(Frame& f) {
    bool scope, filter;
    filterOption(f, scope, filter);
    return keyFigure(f, true, scope, filter);
}

Value fnAdsGetRelKeyPos(Frame&) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::number(0, 4);
    return Value::number(OrderSet::of(*wa).relPos(), 4);
}

Value fnAdsSetRelKeyPos(Frame& f) {
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, 1001);
    OrderSet::of(requireArea("ADSSETRELKEYPOS")).setRelPos(f.arg(1).asDouble());
    return Value();
}

// ORDWILDSEEK(cPattern, lContinue = .F., lBackward = .F.): found.
Value fnOrdWildSeek(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, 1001);
    OrderSet& s = ordersOf("ORDWILDSEEK");
    return Value::logical(s.wildSeek(f.arg(1).str(), lib::boolOr(f, 2, false), lib::boolOr(f, 3, false)));
}

}  // namespace

void registerOrderFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ORDLISTADD", fnOrdListAdd}, {"DBSETINDEX", fnOrdListAdd}, {"ORDLISTCLEAR", fnOrdListClear},
        {"DBCLEARINDEX", fnOrdListClear}, {"ORDSETFOCUS", fnOrdSetFocus}, {"DBSETORDER", fnDbSetOrder},
        {"INDEXORD", fnIndexOrd}, {"ORDNUMBER", fnOrdNumber}, {"ORDCOUNT", fnOrdCount}, {"ORDNAME", fnOrdName},
        {"ORDKEY", fnOrdKey}, {"ORDFOR", fnOrdFor}, {"ORDBAGNAME", fnOrdBagName}, {"ORDBAGEXT", fnOrdBagExt},
        {"INDEXKEY", fnIndexKey}, {"ORDDESCEND", fnOrdDescend}, {"ORDISUNIQUE", fnOrdIsUnique},
        {"ORDKEYVAL", fnOrdKeyVal}, {"ORDCONDSET", fnOrdCondSet}, {"ORDCREATE", fnOrdCreate},
        {"ORDDESTROY", fnOrdDestroy}, {"DBREINDEX", fnDbReindex}, {"ORDLISTREBUILD", fnDbReindex}, {"DBSEEK", fnDbSeek},
        {"ORDSCOPE", fnOrdScope}, {"ORDKEYNO", fnOrdKeyNo}, {"ORDKEYCOUNT", fnOrdKeyCount},
        {"ORDKEYGOTO", fnOrdKeyGoTo}, {"ADSKEYNO", fnAdsKeyNo}, {"ADSKEYCOUNT", fnAdsKeyCount},
        {"ADSGETRELKEYPOS", fnAdsGetRelKeyPos}, {"ADSSETRELKEYPOS", fnAdsSetRelKeyPos},
        {"ORDWILDSEEK", fnOrdWildSeek},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
