// The company's user tables: the catalogue NMHTABLA (code, description, file name), the field
// list NMRTABLA (code, field, type "C", "N" or "F", width of at least 4) and one data file per
// table (usertablenames.h). The screens: NOM0310 (the catalogue), NEWMODTBL (define, redefine
// or delete a table, its fields edited in this terminal's buffer BUFTAB<G_ID><terminal>.DBF),
// ADDCMPTB (one field), EDITABLA / MIBROWSE1 (the rows of a table).
//
// Writing a table (RPLTA1) never loses its rows. With the field list's file lock held (bounded:
// refused after a few tries, the entry kept):
//   1. the new data file is built beside as NMV<code>.TMP from the old code's file (columns
//      matched by name, the count checked), then renamed NMV<code>.NEW;
//   2. the field list and the catalogue take the new definition (written at once);
//   3. NMV<code>.NEW replaces NMV<code>.TBL in one rename; after a code change the old code's
//      file goes (its rows moved).
// A process that ends between steps leaves a .NEW whose structure either matches the field list
// (step 2 was done: it is put in place) or does not (it is dropped): the next rewrite, and the
// catalogue screen, complete or drop it, so the table is the old one whole or the new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/shell/usertablesform.h"
#include "runtime/value.h"

namespace app {

inline constexpr int kMinFieldWidth = 4;
inline constexpr size_t kCodeWidth = 5;   // CODTABLA

// The points of a rewrite a test may stop at.
enum class RewriteStep { Built, Defined, Swapped };
using RewriteHook = std::function<void(RewriteStep)>;

// This terminal's buffer of fields: G_CAMINO + "BUFTAB" + G_ID + the terminal key + ".DBF".
std::string fieldBufferFile();

// NOM0310.
void userTablesScreen();
// NEWMODTBL on the catalogue's current record; true when something was written.
bool defineUserTable(char mode);
// ADDCMPTB on the buffer's current record for the table `code`.
bool editBufferField(char mode, const std::string& code);
// VALIDXLONG: a width of at least 4, else the beep and the message.
bool widthIsValid(int64_t width);
// RPLTA1: writes the definition in `table` (its fields from the buffer) and the data file;
// `catalogueRecord` the record changed ('M'). False, with the reason shown, when nothing was
// written (or, past step 2, when the new file waits to be put in place).
bool writeUserTable(const UserTableDefinition& table, int64_t catalogueRecord, const RewriteHook& afterStep = {});
// Completes or drops the rewrites cut short in the company folder (the field list's file lock
// held by the caller, or taken here when `lockHere`). False when the lock was not granted.
bool completeUserTableRewrites(bool lockHere);
// ELITA1: deletes the catalogue's current definition and its fields; the data file stays.
bool deleteUserTableDefinition();
// EDITABLA: picks a table and edits its rows.
void editUserTableRows();
// MIBROWSE1: the row editor over the current area.
void browseTableRows(const std::string& title);
// RECDELETE: asks, deletes the current row; packs only a table open exclusively.
bool deleteTableRow();
// The row editor's actions on its grid object. RECMODIFY: the row's fields edited in turn from
// the cell that has the focus (the grid's Enter). EDITCELL: the cell of `column` edited in place.
// KEYDOWN: Insert appends a blank row, Delete runs RECDELETE, Enter RECMODIFY; true when it took
// the key. KEYCHAR: a typed character opens the cell's editor with it.
void modifyRow(const rt::Value& grid);
void editCell(const rt::Value& grid, int64_t column);
bool rowEditorKey(int64_t key, const rt::Value& grid);
void rowEditorChar(int64_t key, const rt::Value& grid);

void registerUserTableScreenFunctions();
void registerUserTableRowFunctions();   // EDITABLA, MIBROWSE1, RECDELETE

}  // namespace app
