// The messages the extended browse's further sources send from C++ (query objects, recordsets,
// trees, cell ranges, table objects) and those the query and recordset classes send to
// themselves, each resolved once (runtime/selector.h): srcsel::RecordCount(rs) sends,
// srcsel::assign_cFile(q, {v}) assigns. The browse's own messages are in xbrwsel.h.
#pragma once

#include "runtime/selector.h"

// One row a message: the C++ name, then the text sent. An assignment is the message with "_" in
// front, so its row is named assign_ plus the member, and a member both read and written needs two
// rows. AtEof is not called EOF because the C library defines that as a macro; AtBof follows it. A
// C++ name may appear once only, since each row defines a variable. Every row but the last ends in
// a backslash, and a // comment inside the list would swallow the rows after it.
#define XBRW_SOURCE_SELECTORS(X) \
    X(assign_aBitmaps, "_aBitmaps") \
    X(AbsolutePosition, "AbsolutePosition") \
    X(assign_AbsolutePosition, "_AbsolutePosition") \
    X(Adjust, "Adjust") \
    X(aStruct, "aStruct") \
    X(aStructure, "aStructure") \
    X(assign_bIndent, "_bIndent") \
    X(AtBof, "BOF") \
    X(Bookmark, "Bookmark") \
    X(assign_Bookmark, "_Bookmark") \
    X(Cargo, "Cargo") \
    X(Cells, "Cells") \
    X(assign_cError, "_cError") \
    X(cFile, "cFile") \
    X(assign_cFile, "_cFile") \
    X(Columns, "Columns") \
    X(cOrderBy, "cOrderBy") \
    X(assign_cOrderBy, "_cOrderBy") \
    X(Count, "Count") \
    X(cPrompt, "cPrompt") \
    X(cSortText, "cSortText") \
    X(assign_cSortText, "_cSortText") \
    X(cTable, "cTable") \
    X(assign_cTable, "_cTable") \
    X(cWhere, "cWhere") \
    X(assign_cWhere, "_cWhere") \
    X(DefinedSize, "DefinedSize") \
    X(AtEof, "EOF") \
    X(FieldDec, "FieldDec") \
    X(FieldGet, "FieldGet") \
    X(FieldLen, "FieldLen") \
    X(FieldName, "FieldName") \
    X(FieldPos, "FieldPos") \
    X(Fields, "Fields") \
    X(FieldType, "FieldType") \
    X(Find, "Find") \
    X(GetLast, "GetLast") \
    X(GetNext, "GetNext") \
    X(GetPrev, "GetPrev") \
    X(hTable, "hTable") \
    X(assign_hTable, "_hTable") \
    X(InsCol, "InsCol") \
    X(Item, "Item") \
    X(LastRec, "LastRec") \
    X(lBof, "lBof") \
    X(assign_lBof, "_lBof") \
    X(lEof, "lEof") \
    X(assign_lEof, "_lEof") \
    X(LockType, "LockType") \
    X(lOpened, "lOpened") \
    X(Move, "Move") \
    X(MoveFirst, "MoveFirst") \
    X(MoveLast, "MoveLast") \
    X(Name, "Name") \
    X(nCurrentPage, "nCurrentPage") \
    X(assign_nCurrentPage, "_nCurrentPage") \
    X(NextPage, "NextPage") \
    X(nIndex, "nIndex") \
    X(assign_nIndex, "_nIndex") \
    X(nLevel, "nLevel") \
    X(nMaxPages, "nMaxPages") \
    X(assign_nMaxPages, "_nMaxPages") \
    X(nPageStep, "nPageStep") \
    X(assign_nPageStep, "_nPageStep") \
    X(NumericScale, "NumericScale") \
    X(oFirst, "oFirst") \
    X(oMysql, "oMysql") \
    X(assign_oMysql, "_oMysql") \
    X(OnEdit, "OnEdit") \
    X(oRs, "oRs") \
    X(assign_oRs, "_oRs") \
    X(oTree, "oTree") \
    X(assign_oTree, "_oTree") \
    X(oTreeItem, "oTreeItem") \
    X(assign_oTreeItem, "_oTreeItem") \
    X(Precision, "Precision") \
    X(PrevPage, "PrevPage") \
    X(RecordCount, "RecordCount") \
    X(Rows, "Rows") \
    X(SetAdo, "SetAdo") \
    X(SetColFromADO, "SetColFromADO") \
    X(SetColFromMySQL, "SetColFromMySQL") \
    X(SetDolphin, "SetDolphin") \
    X(SetExcelRange, "SetExcelRange") \
    X(SetMySql, "SetMySql") \
    X(SetTree, "SetTree") \
    X(Skip, "Skip") \
    X(Sort, "Sort") \
    X(Toggle, "Toggle") \
    X(Type, "Type") \
    X(Update, "Update") \
    X(UpdateBatch, "UpdateBatch") \
    X(assign_Value, "_Value")

namespace data::srcsel {

// Turns a row into a variable: X(cFile, "cFile") becomes inline const rt::Selector cFile{"cFile"};
// with the semicolon supplied here, which is why the rows have none. Being inline, each selector
// is a single object for the whole program, however many sources include this header.
#define XBRW_SOURCE_SELECTOR_(ident, text) inline const rt::Selector ident{text};
// Expanded inside the namespace, so common names such as Count, Find, Move or Type do not clash
// with others. The row macro is dropped afterwards, while the list itself stays defined.
XBRW_SOURCE_SELECTORS(XBRW_SOURCE_SELECTOR_)
#undef XBRW_SOURCE_SELECTOR_

}  // namespace data::srcsel
