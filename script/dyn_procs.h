// Script procedures bound to function names, and the bindings undone again.
//
// Binding a procedure remembers what its name pointed to; releasing restores that, from the
// last binding down, unless somebody rebound the name meanwhile: then the name is left alone
// and a line goes to "ppgendyn.log".
#pragma once

#include <string>
#include <vector>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace script {

struct DynBinding {
    std::string name;
    rt::Ref<rt::Procedure> bound;   // what the name points to while bound
    rt::Binding previous;
};

struct DynList {
    std::vector<DynBinding> records;
};

// Binds one procedure: `entry` is the procedure entry {name, code, ...} handed to
// PCODEPROLOG and PCODEEPILOG; `statics` its static values. Raises "Invalid executable code"
// for code that cannot run.
void bindScriptProcedure(DynList& list, const std::string& name, const std::string& code,
                         const rt::Value& entry, const std::vector<rt::Value>& statics);

// Binds the entries aProcs[from..] (1-based; 0 means 1). Returns the 1-based index in the
// list of the first new record, 0 when there is nothing new.
size_t bindProcedureEntries(DynList& list, const rt::Value& procs, size_t from);

// Undoes the records from the last down to index `keep` + 1, leaving `keep` records.
void releaseProcedures(DynList& list, size_t keep);

// Log of bindings that could not be undone.
inline constexpr const char* kDynLogFile = "ppgendyn.log";

}  // namespace script
