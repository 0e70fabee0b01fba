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

namespace {

// Area `area`, or the current one for 0. The registry is made on its first use, not here at
// registration: the field access needs no context of its own.
WorkArea* areaOrCurrent(int area) {
    AreaRegistry& r = areas();
    return r.area(area == 0 ? r.currentNumber() : area);
}

// FieldAccess::readFn past its quickest answer, apart so that answer saves no registers. The
// name comes as pointer and length: passed on as a view, Windows would copy it through memory
// with a reload of the caller's two stores as one, which stalls every read.
[[gnu::noinline]] int readNamedField(int area, const char* nameChars, size_t size, uint64_t& layout, int& pos, Value& out) {
    WorkArea* wa = areaOrCurrent(area);
    if (!wa) return -1;
    if (const uint64_t serial = wa->serial(); serial != layout) {
        if (serial == 0) return -1;
        pos = wa->fieldPos(std::string_view(nameChars, size));
        layout = serial;
    }
    if (pos < 1 || pos > wa->fieldCount()) return 0;
    out = wa->getField(pos);
    return 1;
}

}  // namespace

void registerFieldAccess() {
    FieldAccess& fa = fieldAccess();
    fa.positionFn = [](void*, int area, std::string_view name) -> int {
        WorkArea* wa = areaOrCurrent(area);
        if (!wa) return -1;
        return wa->fieldPos(name);
    };
    fa.putFn = [](void*, int area, int pos, const Value& v) {
        WorkArea* wa = areaOrCurrent(area);
        if (!wa || pos < 1 || pos > wa->fieldCount()) return;
        wa->putField(pos, v);
    };
    fa.areaOfFn = [](void*, std::string_view alias) -> int { return areas().aliasArea(alias); };
    fa.layoutFn = [](void*, int area) -> uint64_t {
        WorkArea* wa = areaOrCurrent(area);
        return wa ? wa->serial() : 0;
    };
    fa.readFn = [](void*, int area, std::string_view name, uint64_t& layout, int& pos, Value& out) -> int {
        // Most names a formula reads are variables, known not to be fields of the current area
        // while its fields stay the same: that answer is given here without a call.
        if (area == 0 && pos <= 0) {
            if (AreaRegistry* r = runtime().workAreas.get()) {
                const WorkArea* wa = r->area(r->currentNumber());
                if (wa && wa->serial() == layout) return 0;
            }
        }
        return readNamedField(area, name.data(), name.size(), layout, pos, out);
    };
    // The positions this reader keeps are keyed by the area's serial, which the registry's
    // current serial (published when the registry is made) answers for the current area.
    fa.currentLayoutReader = fa.readFn;
    fa.inAreaFn = [](void*, int area, const std::function<Value()>& fn) -> Value { return tables::inArea(area, fn); };
}

}  // namespace rt::tables
