// TExcelScript: drives the spreadsheet application ("Excel.Application") through TOleAuto
// objects for scripts and formats. Its data, and the helpers its files share
// (texcelscript.cpp: making, books and files; texcelscript_cells.cpp: cells and exports;
// texcelscript_sheets.cpp: sheets, pages, searches, pivots, mail and Eval).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "source/data/guarded.h"
#include "source/base/prelude.h"

namespace win {

// The class's data in declaration order; lStarted (last) remembers that the object started the
// application itself, so End quits only an application it started.
#define TEXCELSCRIPT_DATA(X)                                                                                       \
    X(oExcel, any) X(oWorkBooks, any) X(oBook, any) X(oSheet, any) X(oShape, any) X(oCell, any) X(oFind, any)       \
    X(cFile, any) X(oPivot, any) X(cFont, any) X(nSize, any) X(lBold, any) X(lItalic, any) X(lUnderLine, any)      \
    X(nAlign, any) X(lOpen, logicalFalse) X(lDefault, logicalTrue) X(aExcelCols, any) X(aData, any) X(cAlias, any)  \
    X(nAt, zero) X(nFormat, any) X(lExcel, logicalFalse) X(oClip, any) X(aSheets, any) X(nSheets, zero)            \
    X(nBooks, zero) X(aBooks, any) X(lStarted, logicalFalse)
RT_DATA_LIST(ExcelScriptData, "TExcelScript", 0, TEXCELSCRIPT_DATA)

namespace excel {

using X = ExcelScriptData;

// A member of an automation object: read or called (get), or a property put (put).
Value get(const Value& object, const char* member, std::initializer_list<Value> args = {});
void put(const Value& object, const char* member, const Value& value);
// The same on the object's data: the sheet, the book, the application.
inline Value sheetGet(const Value& self, const char* member, std::initializer_list<Value> args = {}) {
    return get(getData(self, X::oSheet), member, args);
}
// The cell (row, col) of the active sheet.
Value cell(const Value& self, const Value& row, const Value& col);
// The range of the active sheet at an address.
Value range(const Value& self, const Value& address);
// Reads the application's active cell into oCell.
void readActiveCell(const Value& self);

using data::succeeds;   // automation calls that may fail, run with their errors caught

// The run-time's own functions called by name (message boxes).
Value callFunction(const char* name, std::initializer_list<Value> args);

void registerCellMethods(rt::ClassBuilder& b);
void registerSheetMethods(rt::ClassBuilder& b);

}  // namespace excel

}  // namespace win
