// What runs on the current work area and on all of them: the C++ face of the table functions
// by name (current::), a run in another area (inArea) and the closing of every area at the end.
// The work area and the area registry themselves are declared in areas.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/symbols.h"
#include "runtime/tables/areas.h"
#include "runtime/tables/counters.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/value.h"

namespace rt::tables {

// Closes every open area at the end of a run, while the run-time still stands. Nobody is there
// to answer an error: each is written to "error.log" and the next area is closed all the same.
// False when any close failed (the process then ends with exit code 1).
bool closeAreasAtEnd();

// Runs fn with area n current and selects the previous area again afterwards, also when fn
// throws.
template <class Fn>
auto inArea(int n, Fn&& fn) {
    AreaRegistry& r = areas();
    struct Restore {
        AreaRegistry& r;
        int saved;
        ~Restore() { r.select(saved); }
    } restore{r, r.currentNumber()};
    r.select(n);
    return fn();
}

// The current area for C++ callers (the window library, the grid, the data layer): the answers
// and errors of the table functions by name (RECNO, EOF, DBSKIP, FIELDGET, DBSEEK, ...), which
// are made of these. A reading answers as for no table when the current area holds none (recNo
// 0, eof true, fieldGet nil); a movement or a write raises "no table in use" naming its function
// (currentarea.cpp, orders through the area's OrderSet).
struct Scope;   // scope.h: the record scope of the table commands

namespace current {

// --- selection (SELECT, DBSELECTAREA, ALIAS) ---
int number();                              // SELECT()
int numberOf(std::string_view alias);      // SELECT(cAlias): 0 when no area has that alias
// SELECT(x): for an alias as above; for a number n the area n when it holds a table (0 when it
// does not, the lowest free one for 0); for anything else the current area.
int numberOf(const Value& aliasOrNumber);
// DBSELECTAREA: a number (0: the lowest free) or an alias (a single letter A..K names areas
// 1..11 when no table has it); raises "alias does not exist" otherwise.
// The value an error handler gave in place of the refused selection comes back (nil otherwise).
Value select(const Value& numberOrAlias);
std::string alias(int n = 0);              // ALIAS(n): "" when the area holds no table
std::string driverName();                  // RDDNAME(): "" when no table
std::string defaultDriver();               // RDDSETDEFAULT()
void closeArea();                          // DBCLOSEAREA

// --- opening and creating ---
bool used();                               // USED(): the current area holds a table
// DBUSEAREA: opens the table o names (its path trimmed of trailing blanks) into the lowest free
// area when newArea, the current one otherwise, and selects it. Raises the open error; false
// when its handler took the default (NETERR tells a busy file).
bool use(OpenOptions o, bool newArea = true);
// DBUSEAREA(lNewArea, cDriver, cFile, cAlias, lShared, lReadOnly) with the arguments as a method
// passes them on: an argument error naming DBUSEAREA when the file is not a text (the value its
// handler gave comes back); an alias of another type takes the file's name, a shared flag of
// another type SET EXCLUSIVE's answer, a read-only one .F.
Value use(bool newArea, const Value& driver, const Value& file, const Value& alias, const Value& shared,
          const Value& readOnly);
// DBCREATE(cFile, aStruct): creates the table (".dbf" when it has no extension, a bare name in
// SET DEFAULT) and its memo file; raises the create error naming the file. Answers the path
// the table was created under.
std::string create(std::string_view file, const Value& structure);
// DBCREATE(cFile, aStruct, cDriver) with the arguments as a method passes them on: an argument
// error naming DBCREATE when the file is not a text or the structure not an array (the value
// its handler gave comes back); .T. once created.
Value create(const Value& file, const Value& structure, const Value& driver);

// --- position ---
RecNo recNo();
RecNo recCount();
bool bof();
bool eof();
bool found();
bool deleted();
void goTo(RecNo n);
void goTop();
void goBottom();
void skip(int64_t n = 1);

// --- fields (1-based; out of range: nil, "" or 0 as the functions by name answer) ---
int fieldCount();
int fieldPos(std::string_view name);        // FIELDPOS(cName): 0 when none or no table
Value fieldGet(int64_t pos);
Value fieldPut(int64_t pos, const Value& v);   // the value written, nil when out of range
std::string fieldName(int64_t pos);
std::string fieldType(int64_t pos);
int64_t fieldLen(int64_t pos);
int64_t fieldDec(int64_t pos);
Value structure();                         // DBSTRUCT(): {{name, type, len, dec}, ...}

// --- writes and locks ---
void commit();                             // DBCOMMIT
void append(bool releaseLocks = true);     // DBAPPEND: NETERR tells a refusal
void deleteRecord();                       // DBDELETE
void recall();                             // DBRECALL
void pack();                               // DBPACK
bool lockRecord(RecNo n);                  // DBRLOCK(n): keeps the other locks
bool lockRecord();                         // DBRLOCK(): the current record
bool lockOnly();                           // RLOCK(): the current record, releasing the others
void unlockRecord(RecNo n);                // DBRUNLOCK(n)
void unlockAll();                          // DBRUNLOCK()
std::vector<RecNo> lockedRecords();        // DBRLOCKLIST(): ascending; none without a table

// --- filters ---
// DBSETFILTER(bCondition, cCondition): a condition without a block is compiled from its text;
// an argument error naming DBSETFILTER when there is neither.
void setFilter(const Value& block, std::string_view text);
void setFilter(std::string_view text);
void clearFilter();                        // DBCLEARFILTER

// --- commands over a scope ---
// DBEVAL(bBlock): the block on every record from the top (respecting the filter); a value that
// is not a block does nothing.
void eval(const Value& block);
void eval(const Value& block, const Scope& scope);   // DBEVAL(bBlock, bFor, bWhile, nNext, nRecord, lRest)
// __DBAPP(cFile, aFields): appends the rows of another table (opened shared and read-only
// aside), the fields both have by name (only those named when `fields` is not empty).
void appendFrom(std::string_view file, const std::vector<std::string>& fields = {});
void appendFrom(std::string_view file, const std::vector<std::string>& fields, const Scope& scope);
// __DBCOPY(cFile, aFields, ...): a new table with the fields named (all when empty) and the rows
// of the scope.
void copyTo(std::string_view file, const std::vector<std::string>& fields, const Scope& scope);

// --- orders (0: the controlling order) ---
int orderFocus();                          // INDEXORD()
int orderCount();                          // ORDCOUNT()
std::string orderName(int n = 0);          // ORDNAME(n)
std::string orderKey(int n = 0);           // ORDKEY(n)
std::string orderFor(int n = 0);           // ORDFOR(n)
std::string indexKey(int n = 0);           // INDEXKEY(n): "" when no table
// ORDDESCEND(n): whether order n walks descending in this area (false when no such order);
// ORDDESCEND(n, , lDescending) switches it without rebuilding the tag.
bool orderDescending(int n = 0);
void setOrderDescending(bool descending, int n = 0);
// ORDSETFOCUS(order, bag): the previous order's name ("" when no table); the order a number or
// a tag name (in `bag` when given), nil keeping the focus.
std::string setOrderFocus(const Value& order, const Value& bag = Value());
Value orderKeyValue();                     // ORDKEYVAL(): nil at end of file
int64_t orderKeyNo();                      // ORDKEYNO()
int64_t orderKeyCount();                   // ORDKEYCOUNT()
// What ADSKEYNO and ADSKEYCOUNT count (their third argument): the keys within the filter and
// the scopes, all keys, or within the scopes only (their default).
enum class KeyFilter { FilterAndScopes = 1, None = 2, ScopesOnly = 3 };
int64_t orderKeyCount(KeyFilter which);    // ADSKEYCOUNT(, , n) of the controlling order
bool orderKeyGoTo(int64_t n);              // ORDKEYGOTO(n)
bool seek(const Value& key);               // DBSEEK(key): soft as SET SOFTSEEK says
bool seek(const Value& key, bool softSeek, bool findLast = false);
bool wildSeek(std::string_view pattern);   // ORDWILDSEEK(pattern)

}  // namespace current

}  // namespace rt::tables
