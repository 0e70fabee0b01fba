/*
 * Points function names at script procedures and later puts the former bindings back. Each binding
 * appends a record to the caller's DynList, and releasing pops records from the end, so a name
 * bound twice passes through its middle binding before reaching the first one.
 */
#include "script/dyn_procs.h"

#include <fstream>

#include "runtime/expr/procedures.h"
#include "runtime/expr/vm.h"
#include "runtime/runtime.h"

namespace script {

namespace {

void logMismatch(size_t index, const std::string& name) {
    std::ofstream log(kDynLogFile, std::ios::binary | std::ios::app);
    log << "*** FUNCTION MISMATCH (" << index << ") '" << name << "' ***\r\n";
}

}  // namespace

void bindScriptProcedure(DynList& list, const std::string& name, const std::string& code,
                         const rt::Value& entry, const std::vector<rt::Value>& statics) {
    auto& symbols = rt::runtime().symbols;
    rt::Binding previous = rt::expr::bindProcedure(name, code, entry);
    // Read back from the symbol table after binding, because releaseProcedures compares this
    // pointer with the name's current one.
    rt::Ref<rt::Procedure> bound = symbols.current(name).proc;
    if (auto* p = dynamic_cast<rt::expr::PcodeProcedure*>(bound.get())) p->statics = statics;
    list.records.push_back(DynBinding{rt::upperName(name), std::move(bound), std::move(previous)});
}

size_t bindProcedureEntries(DynList& list, const rt::Value& procs, size_t from) {
    if (!procs.isArray()) return 0;
    if (from == 0) from = 1;
    const auto& items = procs.arr()->items;
    if (from > items.size()) return 0;
    // Taken before the loop. If every entry is skipped as malformed, the list has not grown and
    // the result is 0.
    size_t first = list.records.size() + 1;
    for (size_t i = from; i <= items.size(); ++i) {
        const rt::Value& e = items[i - 1];
        if (!e.isArray() || e.arr()->size() < 2) continue;
        const auto& f = e.arr()->items;
        std::vector<rt::Value> statics;
        // Slot 6 of an entry holds the statics; a shorter entry binds with none.
        if (f.size() >= 7 && f[6].isArray()) statics = f[6].arr()->items;
        bindScriptProcedure(list, f[0].str(), f[1].str(), e, statics);
    }
    return list.records.size() >= first ? first : 0;
}

void releaseProcedures(DynList& list, size_t keep) {
    auto& symbols = rt::runtime().symbols;
    while (list.records.size() > keep) {
        DynBinding& r = list.records.back();
        if (symbols.current(r.name).proc.get() == r.bound.get()) symbols.restore(r.name, r.previous);
        else logMismatch(list.records.size(), r.name);
        list.records.pop_back();
    }
}

}  // namespace script
