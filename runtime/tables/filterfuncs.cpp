// Filters and relations by name. A filter is evaluated in the engine on every movement,
// together with SET DELETED, so a filtered area never shows a row outside it.
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {

namespace {

std::string textOf(const Value& v) { return v.isString() ? v.str() : std::string(); }

// DBSETFILTER(bCondition, cCondition): either may be missing; a text alone is compiled.
Value fnDbSetFilter(Frame& f) {
    requireArea("DBSETFILTER");   // before its arguments are read, as always
    const std::string text = textOf(f.arg(2));
    if (!f.arg(1).isBlock() && text.empty()) return lib::raiseArgError(f, 1001);
    current::setFilter(f.arg(1), text);
    return Value();
}

Value fnDbClearFilter(Frame&) {
    current::clearFilter();
    return Value();
}

Value fnDbFilter(Frame&) {
    WorkArea* wa = currentArea();
    return Value::string(wa ? wa->filterText() : std::string());
}

// DBSETRELATION(nArea | cAlias, bKey, cKey, lScoped): the child follows this area's moves.
Value fnDbSetRelation(Frame& f) {
    WorkArea& wa = requireArea("DBSETRELATION");
    int child = areaFromArg(f.arg(1));
    if (child < 1 || !areas().area(child) || child == wa.number()) return lib::raiseArgError(f, 1001);
    WorkArea::Relation r;
    r.child = child;
    r.text = textOf(f.arg(3));
    r.block = f.arg(2).isBlock() ? f.arg(2) : (r.text.empty() ? Value() : compileBlock(r.text));
    if (!r.block.isBlock()) return lib::raiseArgError(f, 1001);
    r.scoped = lib::boolOr(f, 4, false);
    wa.addRelation(std::move(r));
    wa.skip(0);   // the child follows at once
    return Value();
}

Value fnDbClearRelation(Frame&) {
    if (WorkArea* wa = currentArea()) wa->clearRelations();
    return Value();
}

const WorkArea::Relation* relationArg(Frame& f) {
    WorkArea* wa = currentArea();
    int64_t n = lib::intOr(f, 1, 1);
    if (!wa || n < 1 || n > static_cast<int64_t>(wa->relations().size())) return nullptr;
    return &wa->relations()[static_cast<size_t>(n - 1)];
}

Value fnDbRelation(Frame& f) {
    const WorkArea::Relation* r = relationArg(f);
    return Value::string(r ? r->text : std::string());
}

Value fnDbRSelect(Frame& f) {
    const WorkArea::Relation* r = relationArg(f);
    return Value::integer(r ? r->child : 0);
}

}  // namespace

void registerFilterFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DBSETFILTER", fnDbSetFilter}, {"DBCLEARFILTER", fnDbClearFilter}, {"DBFILTER", fnDbFilter},
        {"DBSETRELATION", fnDbSetRelation}, {"DBCLEARRELATION", fnDbClearRelation}, {"DBRELATION", fnDbRelation},
        {"DBRSELECT", fnDbRSelect},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
