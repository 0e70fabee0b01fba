// The extended browse's window-free part: its columns (TXBrwColumn), its row buffer
// (TXbrRow), and the browse's data sources, navigation, column arrangement, selection,
// totals and saved layout, as methods any browse class takes (xbrw*.cpp). Data are reached by
// name: the window class lays them out after its control's data, a test class after none.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/classes.h"
#include "runtime/frame.h"
#include "runtime/runtime.h"
#include "source/data/guarded.h"
#include "source/data/xbrwsel.h"

namespace data {
struct FooterTotal;
}

namespace data::xbrw {

using rt::Frame;
using rt::Value;

// The browse's nDataType bits: what its rows come from.
inline constexpr int64_t kTable = 1, kArray = 2, kRecordset = 4, kTableObject = 16, kTree = 32, kQuery = 64;

// Data through their selectors (xbrwsel.h): dget(brw, xsel::nRowSel), dset(brw, xsel::set_nRowSel, v).
inline Value dget(const Value& obj, const rt::Selector& data) { return data(obj); }
inline void dset(const Value& obj, const rt::Selector& assign, Value v) { assign(obj, {std::move(v)}); }
inline int64_t nget(const Value& obj, const rt::Selector& data) { return data(obj).asInt64(); }
inline bool lget(const Value& obj, const rt::Selector& data) { return data(obj).asLogical(); }
// Data named at run time (a saved layout's names, a column list's data name).
inline Value dget(const Value& obj, std::string_view name) { return rt::send(obj, name); }
inline void dset(const Value& obj, std::string_view name, Value v) { rt::send(obj, "_" + std::string(name), {std::move(v)}); }
inline int64_t nget(const Value& obj, std::string_view name) { return dget(obj, name).asInt64(); }
inline bool lget(const Value& obj, std::string_view name) { return dget(obj, name).asLogical(); }
Value evalIf(const Value& block, std::initializer_list<Value> args = {});
// A block that sends `msg` (a selector of xbrwsel.h, which lives as long as the program) to
// `obj` with the block's arguments.
Value sendBlock(const Value& obj, const rt::Selector& msg);
// A block that reads the object's data NAME, or with a value assigns it (names known at run
// time: a table object's fields, an object's data).
Value dataBlock(const Value& obj, const std::string& name);

// The browse's columns in creation order (aCols), always an array.
rt::ArrayData& columns(const Value& brw);
// The column at display position n (clamped to 1..count; nil when none is displayed).
Value colAtPos(const Value& brw, int64_t n);
// How many columns the browse shows (its aDisplay list).
inline int64_t displayCount(const Value& brw) {
    rt::ArrayData* d = dget(brw, xsel::aDisplay).arr();
    return d ? static_cast<int64_t>(d->size()) : 0;
}
// Whether display position p is in view (`complete`: wholly, its right edge included).
bool posVisible(const Value& brw, int64_t p, bool complete);   // xbrw_hmoves.cpp

// TXBrwColumn and TXbrRow (parents TObject); the browse's own data and methods go into the
// window class's builder (`withOwnCargo`: declare Cargo and bChange too, for a class with no
// control below it).
void registerColumnClasses();
void declareBrowse(rt::ClassBuilder& b, bool withOwnCargo);
void registerSourceFunctions();   // xbrw_source.cpp: XBRWSETDATASOURCE

void declareBrowseState(rt::ClassBuilder& b);   // xbrw_state.cpp
void declareBrowseMoves(rt::ClassBuilder& b);   // xbrw_moves.cpp
void declareBrowseKeys(rt::ClassBuilder& b);    // xbrw_keys.cpp
void declareBrowseColumnMoves(rt::ClassBuilder& b);   // xbrw_hmoves.cpp
void declareColumnMerge(rt::ClassBuilder& b);   // xbrw_merge.cpp (the column class)
// The run of equal values around the current row of a vertically merged column (its aMerge
// from WorkMergeData): how many rows above and below hold the same value; none when the
// column is not merged or its data do not hold the row.
struct MergeRun {
    int64_t above = 0, below = 0;
};
std::optional<MergeRun> mergeRun(const Value& col);
// Whether a column belongs to a group: a group-header text (compared without regard to case;
// an empty one names no group) or a list of columns (objects, names or creation orders).
bool inColumnGroup(const Value& col, const Value& group);
void declareColumnSpecials(rt::ClassBuilder& b);   // xbrw_special.cpp (the column class)
void declareColumnWindowMessages(rt::ClassBuilder& b);   // xbrw_windowmessages.cpp (the column class)
void declareBrowseGroups(rt::ClassBuilder& b);     // xbrw_special.cpp: SetGroupHeader
void declareBrowseNextCell(rt::ClassBuilder& b, bool withOwnCargo);   // xbrw_nextcell.cpp
void declareBrowseExport(rt::ClassBuilder& b);   // xbrw_export.cpp: ToExcel, ToCalc
void declareColumnExport(rt::ClassBuilder& b);   // xbrw_export.cpp: ClpText (the column class)
void declareArraySort(rt::ClassBuilder& b);      // xbrw_arraysort.cpp: SortArrayData
// An array browse sorted by the column's array column (xbrw_arraysort.cpp); false when the
// browse holds no array or `col` is no column.
bool sortArrayData(const Value& brw, const Value& col);
void declareAddColumn(rt::ClassBuilder& b);      // xbrw_addcolumn.cpp: AddColumn

// KeyChar(nKey, nFlags): Enter and typed keys that start an edit open `edit` over the
// selected column: the window's cell editor. Without a window there is none (null): Enter
// moves on and typed keys seek, whatever the column's edit type.
using CellEditor = bool (*)(const Value& col, int64_t key);
Value keyChar(Frame& f, CellEditor edit);

// DelRepos: a table browse whose current record was deleted or filtered out meanwhile leaves it
// through its skip block for the next row shown (at the same screen row), or at the end for its
// last row (one screen row higher); the bar follows. True when it moved (xbrw_moves.cpp).
bool delRepos(const Value& brw);

// Leaving a row that was edited (lEdited): the mark is cleared and bOnRowLeave(browse) runs, so
// a source that keeps its edits in a buffer (a table object) saves them (xbrw_moves.cpp).
void leaveEditedRow(const Value& brw);

// SetOrder over a recordset or a query object (xbrw_sortsources.cpp): the order toggled
// between `field` and `field` DESC; nullopt for other sources.
std::optional<bool> sortOutsideSource(const Value& brw, const Value& col, const std::string& field);

// Browse methods shared by the files (xbrw_browse.cpp).
Value getDisplayCols(const Value& brw);
void makeTotals(const Value& brw, const Value& cols);
// A column's aggregate into its nTotal, nCount and nTotalSq.
void storeTotal(const Value& col, const FooterTotal& t);

// A member of a spreadsheet application's automation object, and a property put: the other
// server names its members, and its object answers them by name (through its dispatch).
inline rt::Value ole(const rt::Value& o, const std::string& member, std::initializer_list<rt::Value> args = {}) {
    return rt::send(o, member, args);
}
inline void olePut(const rt::Value& o, const std::string& member, const rt::Value& v) { rt::send(o, "_" + member, {v}); }

// Bare TXBrwColumn and TXbrRow objects (New not run), of the class each name has when called.
rt::Value newTXBrwColumn();   // xbrw_column.cpp
rt::Value newTXbrRow();

}  // namespace data::xbrw
