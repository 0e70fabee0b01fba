// Registration of the functions callable by name: each module lists its functions in one
// table and hands it over whole,
//
//   constexpr rt::NamedFunction kFunctions[] = {
//       {"LEFT", fnLeft},
//       rt::defineProcedure<clearAll>("CLEARALL"),   // a command: runs, answers NIL
//   };
//   rt::defineLibrary(kFunctions);
//
// and the run-time's own modules, below, are registered once when it is first used.
#pragma once

#include <span>
#include <string_view>

#include "runtime/symbols.h"

namespace rt {

// One function callable by name, as a module's table lists it.
struct NamedFunction {
    std::string_view name;
    NativeFn fn;
};

// The run-time's and the libraries' functions: a name the application already bound keeps it.
void defineLibrary(std::span<const NamedFunction> functions);
// The application's functions: they replace any of the same name.
void defineApplication(std::span<const NamedFunction> functions);

// Does nothing and answers NIL: for the names kept only so that old code still finds them.
Value answerNil(Frame&);

namespace detail {
template <auto Command>
Value runCommand(Frame&) {
    Command();
    return Value();
}
}  // namespace detail

// A command that takes no arguments as a function callable by name (or a method): it runs and
// the call answers NIL.
template <auto Command>
constexpr NativeFn procedure = &detail::runCommand<Command>;

// The table entry for such a command.
template <auto Command>
constexpr NamedFunction defineProcedure(std::string_view name) {
    return {name, procedure<Command>};
}

// Called once, by the run-time's first use (Runtime::get); registers every module below.
void registerRuntimeLibrary();

void registerClassEngine();      // classlib.cpp: TObject, ERROR, __OBJSENDMSG, __CLASSNAME, ...
void registerErrorFunctions();   // errorsys.cpp: ERRORBLOCK, BREAK, ERRORNEW, ..., TRACELOG
void registerMemvarFunctions();  // memvarfuncs.cpp: __MVPUBLIC, __MVSAVE, ...
void registerCallFunctions();    // callfuncs.cpp: PCOUNT, EVAL, IIF, PROCNAME, MEMORY, ...
void registerTPublic();          // tpublic.cpp: the class TPublic and its TPUBLIC_... functions
void registerCompatFunctions();  // compat.cpp: OSEND, ASEND, ...; called by registerClassEngine()
void registerFileLibrary();      // lib/filelib.cpp: files, folders, file names, logs, INI, code pages
void registerKeyFunctions();     // lib/keys.cpp: INKEY, LASTKEY, NEXTKEY, KEYBOARD, SETKEY, __WAIT
void registerOutputFunctions();  // lib/console.cpp: QOUT, QQOUT, DEVPOS, DEVOUT, PROW, EJECT, TONE
void registerVarBlockFunctions();  // lib/varblocks.cpp: MEMVARBLOCK, FIELDBLOCK, FIELDWBLOCK
void registerGetClass();         // lib/getclass.cpp: the class Get, GETNEW, __GET
void registerTextLibrary();      // lib/: text, numbers, dates, pictures, SET state (lib/textlib.h)
void registerArrayFunctions();   // lib/arrays.cpp: ARRAY, AADD, ASIZE, ADEL, AINS, ASCAN, AEVAL, ACOPY, ASORT, ...
void registerHashFunctions();    // lib/hashes.cpp: HASH
void registerScreenFunctions();  // lib/screen.cpp: ROW, COL, SETPOS, MAXROW, DISPOUT, DISPBEGIN, ...
void registerTimeTextFunctions();   // lib/timetext.cpp: SECS, TSTRING, DAYS, ELAPTIME, AMPM
void registerBinaryTextFunctions(); // lib/binconv.cpp: I2BIN, BIN2I, W2BIN, BIN2W, L2BIN, BIN2L
void registerSoundexFunction();  // lib/soundex.cpp: SOUNDEX
void registerSystemFunctions();  // lib/system.cpp: OS, VERSION, NETNAME, __RUN
void registerFileCommandFunctions();  // lib/filecommands.cpp: __COPYFILE, __TYPEFILE
void registerRegexFunctions();   // lib/regexlib.cpp: REGEXCOMP, REGEXMATCH, REGEXSEARCH, REGEXREPLACE, REGEXSPLIT
void registerZipFunctions();     // lib/ziplib.cpp: ZIPADDFILE, ZIPCOUNT, ZIPLIST, ZIPEXTRACTALL
void registerTableFunctions();   // tables/tablefuncs.cpp (families in tablefuncs.h): work areas, fields, locks, filters, table commands
namespace tables { void registerOrderFunctions(); }  // tables/orderfuncs.cpp: index bags, seeks, scopes, key numbers
void registerExprFunctions();    // expr/macro.cpp: TYPE
void registerCharacterClasses(); // lib/charclass.cpp: Character, StringOle (attached to the character type)
void registerScriptMathFunctions();  // lib/scriptmath.h: SIN, COS, ..., ASNUMBER, ..., DETMAXVAL, RGB2HSL, COORD
void registerAatFunction();       // lib/aat.cpp: AAT

}  // namespace rt
