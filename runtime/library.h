// Registration of the run-time's functions callable by name, module by module.
#pragma once

namespace rt {

// Called once when the run-time is first used; registers every module below.
void registerRuntimeLibrary();

void registerClassEngine();      // classes.cpp: TObject, ERROR, class functions
void registerErrorFunctions();   // error.cpp: ERRORBLOCK, BREAK, ERRORNEW, ...
void registerMemvarFunctions();  // memvars.cpp / memfile.cpp: __MVPUBLIC, __MVSAVE, ...
void registerCallFunctions();    // callfuncs.cpp: PCOUNT, EVAL, PROCNAME, MEMORY, ...
void registerTPublic();          // tpublic.cpp
void registerCompatFunctions();  // compat.cpp: OSEND, ASEND, ...; called by registerClassEngine()
void registerFileLibrary();      // runtime/lib/filelib.cpp: files, folders, file names, logs, INI, code pages
void registerKeyFunctions();     // lib/keys.cpp: INKEY, LASTKEY, NEXTKEY, KEYBOARD, SETKEY, __WAIT
void registerOutputFunctions();  // lib/console.cpp: QOUT, QQOUT, DEVPOS, DEVOUT, PROW, EJECT, TONE
void registerVarBlockFunctions();  // lib/varblocks.cpp: MEMVARBLOCK, FIELDBLOCK, FIELDWBLOCK
void registerGetClass();         // lib/getclass.cpp: the class Get, GETNEW, __GET
void registerTextLibrary();      // lib/: text, numbers, dates, pictures, SET state (lib/textlib.h)
void registerTableFunctions();   // tables/tablefuncs.h: work areas, fields, locks, filters, table commands
namespace tables { void registerOrderFunctions(); }  // tables/orderfuncs.cpp: index bags, seeks, scopes, key numbers
void registerExprFunctions();    // expr/macro.cpp: TYPE

}  // namespace rt
