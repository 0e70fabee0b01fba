// Registers the run-time's own functions callable by name.
#include "runtime/library.h"

#include "runtime/lib/textscreen.h"
#include "runtime/runtime.h"

namespace rt {

// Enters native functions in the runtime's symbol table, with separate calls for library and
// application functions, and runs the registrars of the built-in groups in turn; answerNil ignores
// its frame and returns a default Value.
Value answerNil(Frame&) { return Value(); }

// Passes on name and function pair by pair, in span order; an empty span adds nothing.
void defineLibrary(std::span<const NamedFunction> functions) {
    SymbolTable& s = runtime().symbols;
    for (const NamedFunction& f : functions) s.defineLibrary(f.name, f.fn);
}

void defineApplication(std::span<const NamedFunction> functions) {
    SymbolTable& s = runtime().symbols;
    for (const NamedFunction& f : functions) s.defineApplication(f.name, f.fn);
}

// The calls run unconditionally in the order written. registerOrderFunctions belongs to the nested
// namespace tables, hence its qualified name.
void registerRuntimeLibrary() {
    registerClassEngine();
    registerErrorFunctions();
    registerMemvarFunctions();
    registerCallFunctions();
    registerTPublic();
    registerFileLibrary();
    registerKeyFunctions();
    registerOutputFunctions();
    registerVarBlockFunctions();
    registerGetClass();
    registerTextLibrary();
    registerArrayFunctions();
    registerHashFunctions();
    registerScreenFunctions();
    registerTimeTextFunctions();
    registerBinaryTextFunctions();
    registerSoundexFunction();
    registerSystemFunctions();
    registerFileCommandFunctions();
    registerRegexFunctions();
    registerZipFunctions();
    registerTableFunctions();
    tables::registerOrderFunctions();
    registerExprFunctions();
    registerCharacterClasses();
    registerScriptMathFunctions();
    registerAatFunction();
    registerTextScreenFunctions();
    registerReadFunctions();
}

}  // namespace rt
