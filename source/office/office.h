// Office automation: TOleAuto over a dispatch interface, and the spreadsheet and word-processor
// classes built on it (TExcelScript, TWord).
//
// Owns: the conversion of run-time values to VARIANTs and back (olevalues.h: a dispatch
// interface coming back becomes a TOleAuto holding its own reference), the automation functions
// callable by name (OLEGETPROPERTY, OLESETPROPERTY, OLEINVOKE) and the spreadsheet's and word
// processor's small functions.
//
//   CreateObject(ProgID) ──> TOleAuto holds the interface ──Get/Set/Invoke by member name──>
//       the server answers through IDispatch ──End──> released
//
// Members of the other server's objects (Cells, Paste, ActiveSheet, ...) are named as that
// server names them: it answers them by name.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerOleFunctions();           // olefuncs.cpp: OLEGETPROPERTY, OLESETPROPERTY, OLEINVOKE
void registerTOleAuto();               // toleauto.cpp: TOleAuto
void registerTExcelScript();            // texcelscript.cpp (+ _cells, _sheets): TExcelScript
void registerExcelFunctions();          // excelfuncs.cpp: CMAKERANGE, CLETTER2COLUMN, NUMGETDECIMALS
void registerTWord();                   // tword.cpp: TWord
void registerWordFunctions();           // wordfuncs.cpp: DELLASTWORD

}  // namespace win
