// The table functions callable by name, module by module, and what they share.
#pragma once

#include <string>

#include "runtime/frame.h"
#include "runtime/tables/workarea.h"

namespace rt::tables {

void registerAreaFunctions();      // areafuncs.cpp: DBUSEAREA, SELECT, ALIAS, DBGOTO, DBSKIP, ...
void registerFieldFunctions();     // fieldfuncs.cpp: FIELDGET, FIELDPUT, DBSTRUCT, DBCREATE, ...
void registerLockFunctions();      // lockfuncs.cpp: DBRLOCK, FLOCK, DBUNLOCK, DBAPPEND, DBPACK, ...
void registerFilterFunctions();    // filterfuncs.cpp: DBSETFILTER, DBSETRELATION, ...
void registerCommandFunctions();   // tablecmds.cpp: DBEVAL, __DBLOCATE, __DBLIST, __DBSORT, ...
void registerTransferFunctions();  // transfer.cpp: __DBCOPY, __DBAPP, __DBSDF, __DBDELIM, ...
// The work areas' fields as FIELDBLOCK and the expression compiler see them.
void registerFieldAccess();

// The current work area, nullptr when it holds no table.
WorkArea* currentArea();
// The current work area; raises "no table in use" (generic 35) for `operation` otherwise.
WorkArea& requireArea(const char* operation);
// The error an operation on an area without an open table raises (DBCMD, "no table").
[[noreturn]] void failNoTable(const char* operation);
// The area an argument names: a number (0: the current one) or an alias. -1 for an alias
// that is not open or a value of another type.
int areaFromArg(const Value& v);

// A structure array ({{name, type, width, decimals}, ...}) as field descriptors; false with
// `why` when a row is malformed.
bool structureFromArray(const Value& aStruct, DbfHeader& h, std::string& why);
// Creates a table (and its memo file); raises the create error (generic 20) naming the file.
void createTable(const std::string& appPath, const Value& aStruct);

}  // namespace rt::tables
