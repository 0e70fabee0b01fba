// Registration of the table functions and the helpers they share (tablefuncs.h).
#include "runtime/tables/tablefuncs.h"

#include "runtime/lib/fieldaccess.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/tableerrors.h"

namespace rt {

void registerTableFunctions() {
    tables::registerAreaFunctions();
    tables::registerFieldFunctions();
    tables::registerLockFunctions();
    tables::registerFilterFunctions();
    tables::registerCommandFunctions();
    tables::registerTransferFunctions();
    tables::registerFieldAccess();
}

}  // namespace rt

namespace rt::tables {

WorkArea* currentArea() { return areas().current(); }

void failNoTable(const char* operation) {
    ErrorInfo e = tableError(eg::NoTable, sub::NoTable, rt::uiText<u8"Área de trabajo sin tabla abierta">);
    e.subsystem = "DBCMD";
    e.operation = operation;
    fail(e);
}

WorkArea& requireArea(const char* operation) {
    WorkArea* wa = currentArea();
    if (!wa) failNoTable(operation);
    return *wa;
}

int areaFromArg(const Value& arg) {
    const Value& v = arg.deref();
    if (v.isNumber()) {
        int64_t n = v.asInt64();
        if (n == 0) return areas().currentNumber();
        return (n >= 1 && n <= AreaRegistry::kMaxAreas) ? static_cast<int>(n) : -1;
    }
    if (v.isString()) {
        int n = areas().aliasArea(v.str());
        return n == 0 ? -1 : n;
    }
    return -1;
}

void registerFieldAccess() {
    FieldAccess& fa = fieldAccess();
    fa.position = [](int area, std::string_view name) -> int {
        WorkArea* wa = area == 0 ? areas().current() : areas().area(area);
        if (!wa) return -1;
        return wa->fieldPos(name);
    };
    fa.get = [](int area, int pos) -> Value {
        WorkArea* wa = area == 0 ? areas().current() : areas().area(area);
        if (!wa || pos < 1 || pos > wa->fieldCount()) return Value();
        return wa->getField(pos);
    };
    fa.put = [](int area, int pos, const Value& v) {
        WorkArea* wa = area == 0 ? areas().current() : areas().area(area);
        if (!wa || pos < 1 || pos > wa->fieldCount()) return;
        wa->putField(pos, v);
    };
    fa.areaOf = [](std::string_view alias) -> int { return areas().aliasArea(alias); };
    fa.layout = [](int area) -> uint64_t {
        WorkArea* wa = area == 0 ? areas().current() : areas().area(area);
        return wa ? wa->serial() : 0;
    };
    fa.inArea = [](int area, const std::function<Value()>& fn) -> Value { return tables::inArea(area, fn); };
}

}  // namespace rt::tables
