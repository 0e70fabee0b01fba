// P-code bound to function names: script procedures become callable like the program's own
// functions (ordinary calls, macro calls, EVAL of a name).
#pragma once

#include <string>
#include <string_view>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace rt::expr {

// Binds `code` (compiled pieces chained, ending with ENDPROC) to `name` and returns what the
// name had, for SymbolTable::restore. `entry` is what PROLOG and EPILOG hand to PCODEPROLOG
// and PCODEEPILOG (the procedure's entry). Code that is not a sequence of whole instructions
// raises "Invalid executable code" and binds nothing.
Binding bindProcedure(std::string_view name, std::string code, Value entry = Value());

// Runs code once in a frame of its own named `name` (what PROCNAME shows).
Value runCode(std::string_view name, std::string code);

}  // namespace rt::expr
